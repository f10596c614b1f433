// SpriteFrame: atlas placement and the texture coordinates of its corners.
#include "engine/2d/SpriteFrame.h"

#include "engine/2d/Texture2D.h"
#include "engine/2d/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2(0, 0), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    if (!texture) {
        return nullptr;
    }
    auto* frame = new SpriteFrame();
    frame->initWithTexture(texture, rect, rotated, offset, originalSize);
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    return createWithTexture(TextureCache::getInstance()->addImage(filename), rect);
}

SpriteFrame::~SpriteFrame() {
    if (m_texture) {
        m_texture->release();
    }
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                  const Vec2& offset, const Size& originalSize) {
    setTexture(texture);
    m_rect = rect;
    m_rotated = rotated;
    m_offset = offset;
    m_originalSize = originalSize;
    return true;
}

void SpriteFrame::setTexture(Texture2D* texture) {
    Texture2D::holdForUse(m_texture, texture);
}

void SpriteFrame::cornerUVs(const Texture2D* texture, const Rect& rect, bool rotated, float uv[8]) {
    float tw = texture ? static_cast<float>(texture->getPixelsWide()) : 1.0f;
    float th = texture ? static_cast<float>(texture->getPixelsHigh()) : 1.0f;
    if (tw <= 0) {
        tw = 1;
    }
    if (th <= 0) {
        th = 1;
    }
    float x = rect.origin.x, y = rect.origin.y;
    float w = rect.size.width, h = rect.size.height;
    // Corner order: BL, BR, TL, TR (u, v pairs; v grows downwards).
    if (!rotated) {
        const float c[8] = {x, y + h, x + w, y + h, x, y, x + w, y};
        for (int i = 0; i < 8; i += 2) {
            uv[i] = c[i] / tw;
            uv[i + 1] = c[i + 1] / th;
        }
    } else {
        // Stored turned clockwise in atlas pixels (x, y, h, w):
        // TL -> (x+h, y), TR -> (x+h, y+w), BR -> (x, y+w), BL -> (x, y).
        const float c[8] = {x, y, x, y + w, x + h, y, x + h, y + w};
        for (int i = 0; i < 8; i += 2) {
            uv[i] = c[i] / tw;
            uv[i + 1] = c[i + 1] / th;
        }
    }
}

}  // namespace engine
