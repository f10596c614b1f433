// Costs of one frame's engine work at game-like sizes: a scene of nodes
// visited, timers and actions advanced, and a touch dispatched to many
// scene-graph listeners (which walks the scene for its draw order).
#include <benchmark/benchmark.h>

#include "engine/testing/TestApp.h"

using namespace engine;

namespace {

// A renderer that only counts frames, so visit() runs without pixels.
class CountingRenderer : public Renderer {
public:
    void beginFrame() override { ++frames; }
    void endFrame() override {}
    int frames = 0;
};

// rows x cols nodes under rows parents, like a tile field of rows.
Scene* makeField(int rows, int cols) {
    Scene* scene = Scene::create();
    for (int r = 0; r < rows; ++r) {
        Node* row = Node::create();
        row->setPosition(0, static_cast<float>(r * 40));
        scene->addChild(row, r % 3);
        for (int c = 0; c < cols; ++c) {
            Node* tile = Node::create();
            tile->setContentSize(Size(90, 40));
            tile->setPosition(static_cast<float>(c * 90), 0);
            row->addChild(tile);
        }
    }
    return scene;
}

void BM_VisitScene(benchmark::State& state) {
    engine::testing::TestApp app;
    CountingRenderer renderer;
    app.setRenderer(&renderer);
    app.runScene(makeField(static_cast<int>(state.range(0)), 4));
    app.step(1);
    for (auto _ : state) {
        app.step(1);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 5);
}
BENCHMARK(BM_VisitScene)->Arg(50)->Arg(250);

void BM_TimersAndActions(benchmark::State& state) {
    engine::testing::TestApp app;
    Scene* scene = makeField(static_cast<int>(state.range(0)), 4);
    app.runScene(scene);
    app.step(1);
    for (Node* row : scene->getChildren()) {
        row->schedule([](float) {}, 0.1f, "tick");
        row->runAction(RepeatForever::create(Sequence::create(
            MoveBy::create(0.5f, Vec2(0, -10)), MoveBy::create(0.5f, Vec2(0, 10)), nullptr)));
    }
    for (auto _ : state) {
        app.step(1);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TimersAndActions)->Arg(50)->Arg(250);

void BM_TouchDispatch(benchmark::State& state) {
    engine::testing::TestApp app;
    Scene* scene = makeField(static_cast<int>(state.range(0)), 4);
    app.runScene(scene);
    app.step(1);
    EventDispatcher* d = Director::getInstance()->getEventDispatcher();
    for (Node* row : scene->getChildren()) {
        for (Node* tile : row->getChildren()) {
            auto* l = EventListenerTouchOneByOne::create();
            l->onTouchBegan = [tile](Touch* t, Event*) {
                return tile->getBoundingBox().containsPoint(
                    tile->getParent()->convertToNodeSpace(t->getLocation()));
            };
            d->addEventListenerWithSceneGraphPriority(l, tile);
        }
    }
    for (auto _ : state) {
        app.touchDown(0, Vec2(45, 20));
        app.touchUp(0, Vec2(45, 20));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TouchDispatch)->Arg(10)->Arg(50);

}  // namespace

namespace {

// One settings write (its own transaction, synced) in a temporary folder.
void BM_SettingsWrite(benchmark::State& state) {
    engine::testing::TestApp app;
    UserDefault* ud = UserDefault::getInstance();
    int n = 0;
    for (auto _ : state) {
        ud->setIntegerForKey("gold", ++n);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SettingsWrite);

void BM_SettingsRead(benchmark::State& state) {
    engine::testing::TestApp app;
    UserDefault* ud = UserDefault::getInstance();
    ud->setIntegerForKey("gold", 5);
    const std::string key = "gold";
    for (auto _ : state) {
        benchmark::DoNotOptimize(ud->getIntegerForKey(key, 0));
    }
}
BENCHMARK(BM_SettingsRead);

}  // namespace
