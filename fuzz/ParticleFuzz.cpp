// Fuzz target "particle": a particle property list (with its embedded,
// compressed picture) read into a particle system that emits, moves and
// draws for a few frames.
#include <cstddef>
#include <cstdint>

#include "engine/2d/ParticleSystem.h"
#include "engine/2d/TextureCache.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& app = fuzz::app();
    fuzz::writeResource("fuzz/effect.plist", fuzz::text(data, size));
    auto* scene = engine::Scene::create();
    app.runScene(scene);
    if (auto* system = engine::ParticleSystemQuad::create("fuzz/effect.plist")) {
        scene->addChild(system);
        for (int frame = 0; frame < 4; ++frame) {
            app.step(1, 0.25f);
            app.drawFrame();
        }
    }
    scene->removeAllChildren();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    fuzz::endFrame();
    return 0;
}
