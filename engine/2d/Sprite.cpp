// Sprite: texture/frame placement and its one quad.
#include "engine/2d/Sprite.h"

#include <SDL.h>

#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/Texture2D.h"
#include "engine/2d/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/renderer/DrawHelpers.h"

namespace engine {

// Builds sprites from files, textures or cached frames and draws each as a single quad. The create
// functions hand back an autoreleased sprite even when its init method reports failure, so callers
// get an empty sprite, not null. Picture changes all end in applyFrame, which sets texture, rect,
// rotation, offset, content size and texture coordinates together, and draw works from that state
// plus the flip flags, colour and blend mode. setSpriteFrame also remembers the frame object,
// which getSpriteFrame returns for as long as it matches what is shown.
Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    sprite->init();
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::create(const std::string& filename) {
    auto* sprite = new Sprite();
    sprite->initWithFile(filename);
    sprite->autorelease();
    return sprite;
}

// The rect is in atlas pixels. When the file cannot be loaded, a plain init still gives the sprite
// its centred anchor and empty state.
Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    auto* sprite = new Sprite();
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (texture) {
        sprite->initWithTexture(texture, rect);
    } else {
        sprite->init();
    }
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    auto* sprite = new Sprite();
    sprite->initWithTexture(texture);
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    auto* sprite = new Sprite();
    sprite->initWithTexture(texture, rect, rotated);
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* sprite = new Sprite();
    sprite->initWithSpriteFrame(frame);
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    auto* sprite = new Sprite();
    sprite->initWithSpriteFrameName(name);
    sprite->autorelease();
    return sprite;
}

// Gives back the references the sprite holds on its texture and on the remembered frame; either
// may be null.
Sprite::~Sprite() {
    if (m_texture) {
        m_texture->release();
    }
    if (m_frame) {
        m_frame->release();
    }
}

bool Sprite::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    applyFrame(nullptr, Rect(0, 0, 0, 0), false, Vec2(0, 0), Size(0, 0));
    return true;
}

// init runs before the load, so a failed load leaves an empty sprite with a centred anchor and not
// a half-built one.
bool Sprite::initWithFile(const std::string& filename) {
    init();
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        return false;  // the cache logged it; the sprite stays empty
    }
    setTexture(texture);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    init();
    if (!texture) {
        return false;
    }
    setTexture(texture);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    init();
    if (!texture) {
        return false;
    }
    // Passing the rect's own size as the original size with no offset makes the quad fill the
    // content exactly.
    applyFrame(texture, rect, rotated, Vec2(0, 0), rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    init();
    if (!frame) {
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    init();
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        ENGINE_LOG_WARN("sprite", "no sprite frame named %s", name.c_str());
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTexture(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    setTexture(texture);
}

void Sprite::setTexture(Texture2D* texture) {
    if (!texture) {
        applyFrame(nullptr, Rect(0, 0, 0, 0), false, Vec2(0, 0), Size(0, 0));
        return;
    }
    Size size = texture->getContentSize();
    applyFrame(texture, Rect(0, 0, size.width, size.height), false, Vec2(0, 0), size);
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

// Keeps the current texture. The offset is zero, so the rect is centred in the untrimmed size: a
// 40x20 rect in 100x60 starts at (30, 20).
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    applyFrame(m_texture, rect, rotated, Vec2(0, 0), untrimmedSize);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        return;
    }
    // Retained before the old frame is released, so setting the frame already held cannot destroy
    // it in between.
    frame->retain();
    if (m_frame) {
        m_frame->release();
    }
    m_frame = frame;
    applyFrame(frame->getTexture(), frame->getRect(), frame->isRotated(), frame->getOffset(),
               frame->getOriginalSize());
}

// An unknown name leaves the current picture in place, whereas initWithSpriteFrameName ends up
// with an empty sprite.
void Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        ENGINE_LOG_WARN("sprite", "no sprite frame named %s", frameName.c_str());
        return;
    }
    setSpriteFrame(frame);
}

SpriteFrame* Sprite::getSpriteFrame() const {
    // The remembered frame may be out of date after setTexture or setTextureRect, so it is reused
    // only if its texture and rect are still the ones shown.
    if (m_frame && m_frame->getTexture() == m_texture && m_frame->getRect().equals(m_rect)) {
        return m_frame;
    }
    if (!m_texture) {
        return nullptr;
    }
    SpriteFrame* frame = SpriteFrame::createWithTexture(m_texture, m_rect, m_rotated, m_frameOffset,
                                                        getContentSize());
    // createWithTexture returns an autoreleased frame, so the sprite takes its own reference
    // before storing it. The member is mutable because this getter is const.
    frame->retain();
    if (m_frame) {
        m_frame->release();
    }
    m_frame = frame;
    return m_frame;
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getTexture() == m_texture && frame->getRect().equals(m_rect);
}

// Works out where the trimmed quad sits in the original size. With an original of 100x60, a rect
// of 40x20 and an offset of (5, -3), the bottom-left is (30 + 5, 20 - 3) = (35, 17). updateUVs
// comes last because it reads the texture, rect and rotation stored here.
void Sprite::applyFrame(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                        const Size& originalSize) {
    Texture2D::holdForUse(m_texture, texture);
    m_rect = rect;
    m_rotated = rotated;
    m_frameOffset = offset;
    setContentSize(originalSize);
    // The trimmed picture's bottom-left inside the original, y up.
    m_offsetPosition = Vec2((originalSize.width - rect.size.width) / 2 + offset.x,
                            (originalSize.height - rect.size.height) / 2 + offset.y);
    updateUVs();
}

void Sprite::updateUVs() {
    // Without a texture the old coordinates stay as they are; draw returns before using them.
    if (!m_texture) {
        return;
    }
    SpriteFrame::cornerUVs(m_texture, m_rect, m_rotated, m_uv);
}

void Sprite::draw(Renderer* renderer, const AffineTransform& transform, uint32_t) {
    if (!m_texture || m_rect.size.width <= 0 || m_rect.size.height <= 0) {
        return;
    }
    const Size& size = getContentSize();
    float x0 = m_offsetPosition.x, y0 = m_offsetPosition.y;
    float x1 = x0 + m_rect.size.width, y1 = y0 + m_rect.size.height;
    // Mirrors about the middle of the content, not of the quad, so a trimmed picture's margins
    // swap sides too. With width 100 and a quad from 35 to 75, a is 25 and b is 65, and the quad
    // then runs from x0 = 65 to x1 = 25. The texture coordinates stay unchanged; the reversed
    // edges do the mirroring.
    if (m_flippedX) {
        float a = size.width - x1, b = size.width - x0;
        x0 = b;  // mirrored: the left texels end up on the right
        x1 = a;
    }
    if (m_flippedY) {
        float a = size.height - y1, b = size.height - y0;
        y0 = b;
        y1 = a;
    }
    Color3B color = getDisplayedColor();
    const uint8_t rgba[4] = {color.r, color.g, color.b, getDisplayedOpacity()};
    emitRect(renderer, transform, m_texture, x0, y0, x1, y1, m_uv, rgba, m_blend);
}

}  // namespace engine
