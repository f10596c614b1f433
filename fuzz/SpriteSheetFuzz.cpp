// Fuzz target "sprite_sheet": a sprite-sheet property list parsed, then
// added to the frame cache over the packaged tile picture and drawn.
#include <cstddef>
#include <cstdint>

#include "engine/2d/SpriteFrameCache.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& app = fuzz::app();
    const std::string xml = fuzz::text(data, size);
    engine::SheetDescription sheet;
    std::string error;
    engine::parseSpriteSheet(xml, sheet, error);
    fuzz::writeResource("fuzz/sheet.plist", xml);
    auto* cache = engine::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("fuzz/sheet.plist", "img/block.png");
    auto* scene = engine::Scene::create();
    app.runScene(scene);
    int shown = 0;
    for (const auto& frame : sheet.frames) {
        if (++shown > 16) break;
        if (auto* sprite = engine::Sprite::createWithSpriteFrameName(frame.name)) {
            scene->addChild(sprite);
        }
    }
    app.step(1);
    app.drawFrame();
    cache->removeSpriteFramesFromFile("fuzz/sheet.plist");
    scene->removeAllChildren();
    fuzz::endFrame();
    return 0;
}
