// The char-map label: text drawn from one glyph image cut into fixed cells,
// read row by row; the first cell shows `startCharMap`, the next cell the
// following character code, and so on. Characters without a cell leave a
// blank cell. Anchor (0.5, 0.5); content size = cells x text length.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/renderer/Renderer.h"

namespace engine {

class Texture2D;

class LabelAtlas : public Node {
public:
    // `startCharMap` is the character code of the first cell (e.g. '0').
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile,
                              int itemWidth, int itemHeight, int startCharMap);
    static LabelAtlas* create();

    ~LabelAtlas() override;
    bool init() override;
    bool initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                        int itemHeight, int startCharMap);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    Texture2D* getTexture() const { return m_texture; }
    int getItemWidth() const { return m_itemWidth; }
    int getItemHeight() const { return m_itemHeight; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

private:
    void layoutCells();

    std::string m_text;
    Texture2D* m_texture = nullptr;         // retained; null when the glyph image is missing
    int m_itemWidth = 0, m_itemHeight = 0;  // cell size, pixels of the glyph image
    int m_startChar = 0;
    // Per character: the cell's corner UVs (BL, BR, TL, TR), or none (blank).
    std::vector<std::array<float, 8>> m_cells;
    std::vector<bool> m_cellVisible;
};

}  // namespace engine
