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
    const std::string& getString() const { return text_; }
    Texture2D* getTexture() const { return texture_; }
    int getItemWidth() const { return itemWidth_; }
    int getItemHeight() const { return itemHeight_; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

private:
    void layoutCells();

    std::string text_;
    Texture2D* texture_ = nullptr;        // retained; null when the glyph image is missing
    int itemWidth_ = 0, itemHeight_ = 0;  // cell size, pixels of the glyph image
    int startChar_ = 0;
    // Per character: the cell's corner UVs (BL, BR, TL, TR), or none (blank).
    std::vector<std::array<float, 8>> cells_;
    std::vector<bool> cellVisible_;
};

}  // namespace engine
