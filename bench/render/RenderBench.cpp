// What a frame of drawing costs: 200 sprites (from three pictures, some
// turned and faded) and 20 labels in a 720 x 1280 scene, drawn by the
// offscreen software renderer; and the same scene's visit, transforms and
// batching with a renderer that has no pixels behind it.
#include <benchmark/benchmark.h>

#include "../BenchResources.h"
#include "engine/testing/TestApp.h"

using namespace engine;

namespace {

Texture2D* solid(const std::string& key, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
    auto* t = new Texture2D();
    t->initWithSurface(s);
    TextureCache::getInstance()->addTexture(t, key);
    t->release();
    return t;
}

Scene* makeScene() {
    Texture2D* textures[3] = {solid("bench:tile", 180, 320, 27, 27, 34),
                              solid("bench:icon", 64, 64, 245, 183, 0),
                              solid("bench:spot", 40, 40, 94, 200, 245)};
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(214, 238, 250, 255)));
    for (int i = 0; i < 200; ++i) {
        auto* sprite = Sprite::createWithTexture(textures[i % 3]);
        sprite->setPosition(static_cast<float>((i * 37) % 720),
                            static_cast<float>((i * 91) % 1280));
        if (i % 5 == 0) {
            sprite->setRotation(static_cast<float>(i));
        }
        if (i % 7 == 0) {
            sprite->setOpacity(160);
        }
        sprite->setScale(i % 3 == 0 ? 0.5f : 1.0f);
        scene->addChild(sprite, i % 4);
    }
    for (int i = 0; i < 20; ++i) {
        auto* label =
            Label::createWithTTF("Score " + std::to_string(i * 1234), "fonts/arial.ttf", 36);
        label->setPosition(360, 60.0f + i * 60);
        scene->addChild(label, 5);
    }
    return scene;
}

engine::testing::TestApp::Options options(bool draw) {
    engine::testing::TestApp::Options o;
    o.frameSize = Size(720, 1280);
    o.designSize = Size(720, 1280);
    o.drawFrames = draw;
    o.resourceRoot = bench::resourceRoot();  // checked by main()
    return o;
}

void BM_DrawSpritesAndLabelsOffscreen(benchmark::State& state) {
    engine::testing::TestApp app(options(true));
    app.runScene(makeScene());
    app.step(2);
    for (auto _ : state) {
        app.step(1);
    }
    Renderer* r = app.offscreenView()->getRenderer();
    state.counters["draw_calls"] = r->getLastDrawCalls();
    state.counters["triangles"] = r->getLastTriangles();
}
BENCHMARK(BM_DrawSpritesAndLabelsOffscreen)->Unit(benchmark::kMillisecond);

void BM_VisitAndTransformsOnly(benchmark::State& state) {
    engine::testing::TestApp app(options(false));
    Renderer walker;  // no SDL renderer: emission and batching without pixels
    walker.setFit(720, 1280, 720, 1280);
    app.setRenderer(&walker);
    Scene* scene = makeScene();
    app.runScene(scene);
    app.step(2);
    int i = 0;
    for (auto _ : state) {
        // Move one sprite a frame so transforms are recomputed as in play.
        static_cast<Node*>(scene->getChildren().at(1 + (i++ % 200)))
            ->setPositionX(static_cast<float>(i % 720));
        app.step(1);
    }
    state.counters["draw_calls"] = walker.getLastDrawCalls();
}
BENCHMARK(BM_VisitAndTransformsOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The labels need the packaged font; without it they would time a fallback.
    bench::requireResources("bench_render", {"fonts/arial.ttf"});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
