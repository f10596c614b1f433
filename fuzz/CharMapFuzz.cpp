// Fuzz target "char_map": a char-map atlas (glyph picture) with cell sizes,
// first character and text taken from the input, laid out and drawn.
#include <cstddef>
#include <cstdint>

#include "engine/2d/LabelAtlas.h"
#include "engine/2d/TextureCache.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8) return 0;
    auto& app = fuzz::app();
    // Bytes 0-1 cell width, 2-3 cell height (signed), 4 first character,
    // 5 text length; then the text, then the picture.
    const int itemWidth = static_cast<int16_t>(data[0] | (data[1] << 8));
    const int itemHeight = static_cast<int16_t>(data[2] | (data[3] << 8));
    const int startChar = data[4];
    const size_t textLength = std::min<size_t>(data[5], size - 6);
    const std::string text = fuzz::text(data + 6, textLength);
    const std::string picture = fuzz::text(data + 6 + textLength, size - 6 - textLength);
    fuzz::writeResource("fuzz/charmap.png", picture);
    auto* cache = engine::TextureCache::getInstance();
    cache->removeTextureForKey("fuzz/charmap.png");
    auto* scene = engine::Scene::create();
    app.runScene(scene);
    if (auto* label = engine::LabelAtlas::create(text, "fuzz/charmap.png", itemWidth, itemHeight,
                                                 startChar)) {
        scene->addChild(label);
        label->setString(text + text);
        app.step(1);
        app.drawFrame();
    }
    scene->removeAllChildren();
    fuzz::endFrame();
    cache->removeTextureForKey("fuzz/charmap.png");
    return 0;
}
