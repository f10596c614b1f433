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

    Texture2D* getTexture() const { return texture_; }
    void setTexture(Texture2D* texture);
    // Atlas pixels, y down from the top; size in the unrotated orientation.
    const Rect& getRect() const { return rect_; }
    void setRect(const Rect& rect) { rect_ = rect; }
    const Rect& getRectInPixels() const { return rect_; }
    // True: stored turned 90 degrees clockwise, filling (x, y, h, w) of the atlas.
    bool isRotated() const { return rotated_; }
    void setRotated(bool rotated) { rotated_ = rotated; }
    // Centre of the trimmed rect minus centre of the original, y up (points).
    const Vec2& getOffset() const { return offset_; }
    void setOffset(const Vec2& offset) { offset_ = offset; }
    const Vec2& getOffsetInPixels() const { return offset_; }
    // The untrimmed size (points); the content size of a sprite showing it.
    const Size& getOriginalSize() const { return originalSize_; }
    void setOriginalSize(const Size& size) { originalSize_ = size; }
    const Size& getOriginalSizeInPixels() const { return originalSize_; }

    // Texture coordinates (0-1) of the frame's four corners as drawn,
    // bottom-left, bottom-right, top-left, top-right; rotation included.
    void getCornerUVs(float uv[8]) const { cornerUVs(texture_, rect_, rotated_, uv); }
    // The same for any rect of a texture.
    static void cornerUVs(const Texture2D* texture, const Rect& rect, bool rotated, float uv[8]);

private:
    Texture2D* texture_ = nullptr;  // retained; may be null for a blank frame
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace engine
