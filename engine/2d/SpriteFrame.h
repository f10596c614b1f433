// One picture inside a texture: the atlas rect it occupies, whether it is
// stored rotated, and how the trimmed image sits inside its original
// (untrimmed) size. Sprites draw frames; a whole-texture frame is the
// simple case.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"

namespace engine {

class Texture2D;

class SpriteFrame : public Ref {
public:
    // The whole texture (or `rect` of it) as a frame; null without a texture.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize);
    // A frame of a picture file loaded through the texture cache; null when
    // the picture cannot be loaded.
    static SpriteFrame* create(const std::string& filename, const Rect& rect);

    ~SpriteFrame() override;
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize);

    Texture2D* getTexture() const { return m_texture; }
    void setTexture(Texture2D* texture);
    // Atlas pixels, y down from the top; size in the unrotated orientation.
    const Rect& getRect() const { return m_rect; }
    void setRect(const Rect& rect) { m_rect = rect; }
    const Rect& getRectInPixels() const { return m_rect; }
    // True: stored turned 90 degrees clockwise, filling (x, y, h, w) of the atlas.
    bool isRotated() const { return m_rotated; }
    void setRotated(bool rotated) { m_rotated = rotated; }
    // Centre of the trimmed rect minus centre of the original, y up (points).
    const Vec2& getOffset() const { return m_offset; }
    void setOffset(const Vec2& offset) { m_offset = offset; }
    const Vec2& getOffsetInPixels() const { return m_offset; }
    // The untrimmed size (points); the content size of a sprite showing it.
    const Size& getOriginalSize() const { return m_originalSize; }
    void setOriginalSize(const Size& size) { m_originalSize = size; }
    const Size& getOriginalSizeInPixels() const { return m_originalSize; }

    // Texture coordinates (0-1) of the frame's four corners as drawn,
    // bottom-left, bottom-right, top-left, top-right; rotation included.
    void getCornerUVs(float uv[8]) const { cornerUVs(m_texture, m_rect, m_rotated, uv); }
    // The same for any rect of a texture.
    static void cornerUVs(const Texture2D* texture, const Rect& rect, bool rotated, float uv[8]);

private:
    Texture2D* m_texture = nullptr;  // retained; may be null for a blank frame
    Rect m_rect;
    bool m_rotated = false;
    Vec2 m_offset;
    Size m_originalSize;
};

}  // namespace engine
