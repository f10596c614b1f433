// LabelAtlas: cell lookup per character and one quad per visible cell.
#include "engine/2d/LabelAtlas.h"

#include <SDL.h>

#include "engine/2d/SpriteFrame.h"
#include "engine/2d/Texture2D.h"
#include "engine/2d/TextureCache.h"
#include "engine/renderer/DrawHelpers.h"

namespace engine {

// Draws text out of a single glyph image cut into equal cells. initWithString loads the image and
// stores the cell size, then layoutCells works out the texture corners for each character. draw
// only reads those stored corners, so setString has to redo the layout when the text changes. The
// label is returned even if the image cannot be loaded; it then keeps its size and draws nothing.
LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile,
                               int itemWidth, int itemHeight, int startCharMap) {
    auto* label = new LabelAtlas();
    label->initWithString(text, charMapFile, itemWidth, itemHeight, startCharMap);
    label->autorelease();
    return label;
}

LabelAtlas* LabelAtlas::create() {
    auto* label = new LabelAtlas();
    label->init();
    label->autorelease();
    return label;
}

LabelAtlas::~LabelAtlas() {
    if (texture_) texture_->release();
}

bool LabelAtlas::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile,
                                int itemWidth, int itemHeight, int startCharMap) {
    init();
    itemWidth_ = std::max(0, itemWidth);
    itemHeight_ = std::max(0, itemHeight);
    startChar_ = startCharMap;
    Texture2D* texture = TextureCache::getInstance()->addImage(charMapFile);
    // Retained before the old texture is released: both may be the same object, which a release
    // first could destroy.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    text_ = text;
    layoutCells();
    return texture_ != nullptr;
}

void LabelAtlas::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layoutCells();
}

void LabelAtlas::layoutCells() {
    // The text is handled byte by byte, so a UTF-8 character of two bytes takes up two cells.
    cells_.assign(text_.size(), {});
    cellVisible_.assign(text_.size(), false);
    // Set before the early returns below, so the label takes up its space even without an image: 3
    // characters in 16 x 20 cells give 48 x 20.
    setContentSize(Size(static_cast<float>(itemWidth_ * text_.size()),
                        static_cast<float>(text_.empty() ? 0 : itemHeight_)));
    if (!texture_ || itemWidth_ <= 0 || itemHeight_ <= 0) return;
    int columns = texture_->getPixelsWide() / itemWidth_;
    int rows = texture_->getPixelsHigh() / itemHeight_;
    if (columns <= 0 || rows <= 0) return;
    for (size_t i = 0; i < text_.size(); ++i) {
        // With startChar_ 48, the character '7' (code 55) gives index 7; in an image 5 cells wide
        // that is column 2, row 1. The unsigned cast keeps bytes above 127 from turning negative.
        int index = static_cast<unsigned char>(text_[i]) - startChar_;
        if (index < 0 || index >= columns * rows) continue;  // no cell: blank
        Rect cell(static_cast<float>((index % columns) * itemWidth_),
                  static_cast<float>((index / columns) * itemHeight_),
                  static_cast<float>(itemWidth_), static_cast<float>(itemHeight_));
        SpriteFrame::cornerUVs(texture_, cell, false, cells_[i].data());
        cellVisible_[i] = true;
    }
}

void LabelAtlas::draw(Renderer* renderer, const AffineTransform& transform, uint32_t) {
    if (!texture_) return;
    Color3B color = getDisplayedColor();
    const uint8_t rgba[4] = {color.r, color.g, color.b, getDisplayedOpacity()};
    float w = static_cast<float>(itemWidth_), h = static_cast<float>(itemHeight_);
    for (size_t i = 0; i < cells_.size(); ++i) {
        if (!cellVisible_[i]) continue;
        // The position comes from the index in the text, so a blank cell still leaves its gap.
        float x = w * i;
        emitRect(renderer, transform, texture_, x, 0, x + w, h, cells_[i].data(), rgba);
    }
}

}  // namespace engine
