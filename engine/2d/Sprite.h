// A picture in the scene: a texture, or one frame of a sprite sheet, drawn
// as one quad in its node colour and opacity. Trimmed frames keep their
// original size as the content size and sit at their offset inside it;
// rotated frames are turned back when drawn. A sprite whose picture is
// missing is empty: it has no texture, a zero size and draws nothing.
#pragma once

#include <string>

#include "engine/2d/Node.h"
#include "engine/renderer/Renderer.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    // An empty sprite.
    static Sprite* create();
    // From a picture file; an empty sprite (and one log line) when the file
    // is missing or is not a picture.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // From a cached sheet frame; an empty sprite (and one log line) when no
    // frame has that name.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    ~Sprite() override;
    bool init() override;
    bool initWithFile(const std::string& filename);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& name);

    // Shows the whole of another picture (the content size follows it).
    void setTexture(const std::string& filename);
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return m_texture; }
    // Shows a rect of the texture (atlas pixels, y down).
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rotated; }

    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    // The frame shown now (made on demand for plain textures).
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlippedX(bool flipped) { m_flippedX = flipped; }
    void setFlippedY(bool flipped) { m_flippedY = flipped; }
    bool isFlippedX() const { return m_flippedX; }
    bool isFlippedY() const { return m_flippedY; }

    void setBlendMode(BlendMode blend) { m_blend = blend; }
    BlendMode getBlendMode() const { return m_blend; }
    // Where the trimmed picture sits inside the content size (points, y up).
    const Vec2& getOffsetPosition() const { return m_offsetPosition; }
    // Texture coordinates of the drawn quad's corners (BL, BR, TL, TR).
    const float* getQuadUVs() const { return m_uv; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

private:
    void applyFrame(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                    const Size& originalSize);
    void updateUVs();

    Texture2D* m_texture = nullptr;  // retained; null for an empty sprite
    Rect m_rect;                     // atlas pixels, y down, unrotated size
    bool m_rotated = false;
    Vec2 m_frameOffset;                        // centre offset of the trimmed rect, y up
    Vec2 m_offsetPosition;                     // bottom-left of the trimmed quad in the content
    float m_uv[8] = {0, 1, 1, 1, 0, 0, 1, 0};  // BL, BR, TL, TR
    bool m_flippedX = false, m_flippedY = false;
    BlendMode m_blend = BlendMode::Normal;
    mutable SpriteFrame* m_frame = nullptr;  // retained; the frame last shown, if any
};

}  // namespace engine
