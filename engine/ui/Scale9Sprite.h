// A nine-slice picture: the cap insets cut the picture into a 3 x 3 grid;
// the corners keep their size, the edges stretch along one axis and the
// centre along both when the content size changes. When the size is
// smaller than the two caps together, the caps shrink in proportion.
// Without insets the picture is cut into thirds. Anchor (0.5, 0.5).
#pragma once

#include <string>

#include "engine/2d/Node.h"
#include "engine/renderer/Renderer.h"

namespace engine {

class SpriteFrame;
class Texture2D;

namespace ui {

class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create();
    // A missing picture gives an empty nine-slice (and one log line).
    static Scale9Sprite* create(const std::string& file);
    static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* create(const Rect& capInsets, const std::string& file);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets);

    ~Scale9Sprite() override;
    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithSpriteFrame(SpriteFrame* frame);

    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return m_frame; }
    // In the picture's pixels, y down from its top-left.
    void setCapInsets(const Rect& insets) { m_capInsets = insets; }
    const Rect& getCapInsets() const { return m_capInsets; }
    void setInsetLeft(float v);
    void setInsetTop(float v);
    void setInsetRight(float v);
    void setInsetBottom(float v);
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    // The picture's own (untrimmed) size; cap insets are measured in it.
    const Size& getOriginalSize() const { return m_originalSize; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

private:
    // Caps (left, top, right, bottom) in picture pixels.
    void caps(float& l, float& t, float& r, float& b) const;
    // Texture coordinates of a position in the stored (trimmed) picture, y down.
    void uvOf(float sx, float sy, float& u, float& v) const;

    SpriteFrame* m_frame = nullptr;  // retained; null = empty
    Rect m_capInsets;
    Size m_originalSize;
};

}  // namespace ui
}  // namespace engine
