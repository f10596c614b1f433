// LabelAtlas: cell lookup per character and one quad per visible cell.
#include "engine/2d/LabelAtlas.h"

#include <SDL.h>

#include "engine/2d/SpriteFrame.h"
#include "engine/2d/Texture2D.h"
#include "engine/2d/TextureCache.h"
#include "engine/renderer/DrawHelpers.h"

namespace engine {

// The result of initWithString is not checked, so a label comes back even when the glyph image
// can't be loaded. Such a label keeps its text and size but draws nothing. Layout happens once
// here and again on each text change; draw only replays the stored cells.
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
    if (m_texture) {
        m_texture->release();
    }
}

bool LabelAtlas::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile,
                                int itemWidth, int itemHeight, int startCharMap) {
    init();
    // Negative sizes become 0 because layoutCells multiplies the width by an unsigned length,
    // where a negative value would wrap to a huge one.
    m_itemWidth = std::max(0, itemWidth);
    m_itemHeight = std::max(0, itemHeight);
    m_startChar = startCharMap;
    Texture2D* texture = TextureCache::getInstance()->addImage(charMapFile);
    Texture2D::holdForUse(m_texture, texture);
    m_text = text;
    layoutCells();
    return m_texture != nullptr;
}

void LabelAtlas::setString(const std::string& text) {
    // The same text would give the same cells, so the layout is kept.
    if (text == m_text) {
        return;
    }
    m_text = text;
    layoutCells();
}

void LabelAtlas::layoutCells() {
    // Both arrays restart blank at the text's length, so the early returns below leave every
    // character invisible rather than showing old cells.
    m_cells.assign(m_text.size(), {});
    m_cellVisible.assign(m_text.size(), false);
    setContentSize(Size(static_cast<float>(m_itemWidth * m_text.size()),
                        static_cast<float>(m_text.empty() ? 0 : m_itemHeight)));
    if (!m_texture || m_itemWidth <= 0 || m_itemHeight <= 0) {
        return;
    }
    // Integer division drops a partial cell at the edge: a 165-pixel-wide image with 16-pixel
    // cells has 10 columns.
    int columns = m_texture->getPixelsWide() / m_itemWidth;
    int rows = m_texture->getPixelsHigh() / m_itemHeight;
    if (columns <= 0 || rows <= 0) {
        return;
    }
    for (size_t i = 0; i < m_text.size(); ++i) {
        // The cast keeps bytes above 127 positive where char is signed. With start '0' (48), 'A'
        // (65) gives index 17; at 10 columns that is column 7, row 1.
        int index = static_cast<unsigned char>(m_text[i]) - m_startChar;
        if (index < 0 || index >= columns * rows) {
            continue;  // no cell: blank
        }
        const int column = index % columns;
        const int row = index / columns;
        Rect cell(static_cast<float>(column * m_itemWidth), static_cast<float>(row * m_itemHeight),
                  static_cast<float>(m_itemWidth), static_cast<float>(m_itemHeight));
        SpriteFrame::cornerUVs(m_texture, cell, false, m_cells[i].data());
        m_cellVisible[i] = true;
    }
}

void LabelAtlas::draw(Renderer* renderer, const AffineTransform& transform, uint32_t) {
    if (!m_texture) {
        return;
    }
    Color3B color = getDisplayedColor();
    const uint8_t rgba[4] = {color.r, color.g, color.b, getDisplayedOpacity()};
    float w = static_cast<float>(m_itemWidth), h = static_cast<float>(m_itemHeight);
    for (size_t i = 0; i < m_cells.size(); ++i) {
        if (!m_cellVisible[i]) {
            continue;
        }
        // The position uses the character's index, not a count of drawn quads, so blanks keep
        // their width: with 16-pixel cells the third character starts at 32.
        float x = w * i;
        emitRect(renderer, transform, m_texture, x, 0, x + w, h, m_cells[i].data(), rgba);
    }
}

}  // namespace engine
