// Scale9Sprite: the nine cells, each one textured quad.
#include "engine/ui/Scale9Sprite.h"

#include <SDL.h>

#include <algorithm>

#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/Texture2D.h"
#include "engine/2d/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/renderer/DrawHelpers.h"

namespace engine {
namespace ui {

namespace {
// The callable runs after init() and its outcome is not checked, so a failed load still gives the
// caller a non-null node, just one without a frame. The node is handed over autoreleased: a caller
// that wants to keep it must add it to a parent or retain it.
template <typename Init>
Scale9Sprite* make(Init init) {
    auto* s = new Scale9Sprite();
    s->init();
    init(s);
    s->autorelease();
    return s;
}
}  // namespace

Scale9Sprite* Scale9Sprite::create() {
    return make([](Scale9Sprite*) {});
}

Scale9Sprite* Scale9Sprite::create(const std::string& file) {
    return make([&](Scale9Sprite* s) { s->initWithFile(file); });
}

// A rect without a positive width and height means the whole texture. If the texture cannot be
// loaded, the lambda returns early and neither the frame nor the insets are set.
Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect,
                                   const Rect& capInsets) {
    return make([&](Scale9Sprite* s) {
        Texture2D* texture = TextureCache::getInstance()->addImage(file);
        if (!texture) {
            return;
        }
        Rect r =
            rect.size.width > 0 && rect.size.height > 0
                ? rect
                : Rect(0, 0, texture->getContentSize().width, texture->getContentSize().height);
        s->setSpriteFrame(SpriteFrame::createWithTexture(texture, r));
        s->setCapInsets(capInsets);
    });
}

Scale9Sprite* Scale9Sprite::create(const Rect& capInsets, const std::string& file) {
    return make([&](Scale9Sprite* s) {
        s->initWithFile(file);
        s->setCapInsets(capInsets);
    });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return make([&](Scale9Sprite* s) { s->initWithSpriteFrame(frame); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    return make([&](Scale9Sprite* s) {
        s->initWithSpriteFrame(frame);
        s->setCapInsets(capInsets);
    });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name) {
    // An all-zero inset rect is what caps() takes as "no insets", so this cuts the picture into
    // thirds.
    return createWithSpriteFrameName(name, Rect(0, 0, 0, 0));
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name,
                                                      const Rect& capInsets) {
    return make([&](Scale9Sprite* s) {
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        if (!frame) {
            ENGINE_LOG_WARN("nine-slice", "no sprite frame named %s", name.c_str());
            return;
        }
        s->initWithSpriteFrame(frame);
        s->setCapInsets(capInsets);
    });
}

// Gives back the reference taken in setSpriteFrame().
Scale9Sprite::~Scale9Sprite() {
    if (m_frame) {
        m_frame->release();
    }
}

bool Scale9Sprite::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

// On failure the frame already shown, its size and the insets stay as they were.
bool Scale9Sprite::initWithFile(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) {
        return false;
    }
    Size size = texture->getContentSize();
    setSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(0, 0, size.width, size.height)));
    return true;
}

// Null is refused here and the current frame kept, whereas setSpriteFrame(nullptr) empties the
// nine-slice.
bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

// A new frame resets the content size to the picture's own size, so a preferred size has to be set
// after it. The cap insets are kept and from then on are measured against the new original size.
// Setting the same frame again returns early and leaves a stretched size alone.
void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (frame == m_frame) {
        return;
    }
    if (frame) {
        frame->retain();
    }
    if (m_frame) {
        m_frame->release();
    }
    m_frame = frame;
    m_originalSize = m_frame ? m_frame->getOriginalSize() : Size(0, 0);
    // A frame that carries no usable original size counts as untrimmed, and its rect size is used
    // instead.
    if (m_frame && (m_originalSize.width <= 0 || m_originalSize.height <= 0)) {
        m_originalSize = m_frame->getRect().size;
    }
    setContentSize(m_originalSize);
}

// Moves the left cut while the right cap keeps its width. With a 30 wide picture and insets x 10,
// width 10, the right cap is 10; setInsetLeft(5) gives x 5, width 15, and the right cap is still
// 10. The frame must be set first, because the right cap is worked out from the original size.
void Scale9Sprite::setInsetLeft(float v) {
    float right = m_originalSize.width - m_capInsets.origin.x - m_capInsets.size.width;
    m_capInsets.origin.x = v;
    m_capInsets.size.width = m_originalSize.width - v - right;
}

void Scale9Sprite::setInsetTop(float v) {
    float bottom = m_originalSize.height - m_capInsets.origin.y - m_capInsets.size.height;
    m_capInsets.origin.y = v;
    m_capInsets.size.height = m_originalSize.height - v - bottom;
}

// The right cap is not stored: it is what the centre width leaves over, so changing it resizes the
// centre and leaves the left cut in place.
void Scale9Sprite::setInsetRight(float v) {
    m_capInsets.size.width = m_originalSize.width - m_capInsets.origin.x - v;
}

void Scale9Sprite::setInsetBottom(float v) {
    m_capInsets.size.height = m_originalSize.height - m_capInsets.origin.y - v;
}

// Turns the stored centre rect into four cap widths, with l + r <= w and t + b <= h, so the centre
// never has a negative size.
void Scale9Sprite::caps(float& l, float& t, float& r, float& b) const {
    float w = m_originalSize.width, h = m_originalSize.height;
    if (m_capInsets.size.width <= 0 && m_capInsets.size.height <= 0 && m_capInsets.origin.x <= 0 &&
        m_capInsets.origin.y <= 0) {
        l = r = w / 3;
        t = b = h / 3;
        return;
    }
    l = std::clamp(m_capInsets.origin.x, 0.0f, w);
    t = std::clamp(m_capInsets.origin.y, 0.0f, h);
    // The upper bound is what the left cap left over. For a 30 wide picture with x 40, l is
    // clamped to 30 and r to 0.
    r = std::clamp(w - m_capInsets.origin.x - m_capInsets.size.width, 0.0f, w - l);
    b = std::clamp(h - m_capInsets.origin.y - m_capInsets.size.height, 0.0f, h - t);
}

// Needs a frame with a texture, which draw() checks before calling. The max with 1 keeps the
// divisions below from dividing by zero.
void Scale9Sprite::uvOf(float sx, float sy, float& u, float& v) const {
    Texture2D* texture = m_frame->getTexture();
    float tw = std::max(1, texture->getPixelsWide()), th = std::max(1, texture->getPixelsHigh());
    const Rect& r = m_frame->getRect();
    float ax = r.origin.x + sx, ay = r.origin.y + sy;
    if (m_frame->isRotated()) {
        // Stored turned clockwise: picture (sx, sy) sits at (x + h - sy, y + sx).
        ax = r.origin.x + r.size.height - sy;
        // The rect size stays that of the upright picture. For a 40 x 20 picture stored at (100,
        // 50), its top-left corner maps to (120, 50) and its bottom-left to (100, 50).
        ay = r.origin.y + sx;
    }
    u = ax / tw;
    v = ay / th;
}

void Scale9Sprite::draw(Renderer* renderer, const AffineTransform& transform, uint32_t) {
    if (!renderer || !m_frame || !m_frame->getTexture()) {
        return;
    }
    const Size& size = getContentSize();
    if (size.width <= 0 || size.height <= 0) {
        return;
    }
    float l, t, r, b;
    caps(l, t, r, b);
    float w = m_originalSize.width, h = m_originalSize.height;
    // Where a trimmed picture's pixels sit inside the original (y down).
    const Rect& rect = m_frame->getRect();
    // A picture 100 wide trimmed to 80 with offset x 5 has its pixels from 15 to 95. The y offset
    // is subtracted because it points up while these rows count down.
    float tx = (w - rect.size.width) / 2 + m_frame->getOffset().x;
    float ty = (h - rect.size.height) / 2 - m_frame->getOffset().y;
    float tx1 = tx + rect.size.width, ty1 = ty + rect.size.height;
    // Source columns/rows in picture pixels (y down) ...
    const float sx[4] = {0, l, w - r, w};
    const float sy[4] = {0, t, h - b, h};
    // ... and where they go, in local points (y up); caps shrink to fit.
    float kx = l + r > size.width && l + r > 0 ? size.width / (l + r) : 1;
    // Each axis shrinks on its own. Caps of 20 + 20 in a width of 30 give kx 0.75, so both become
    // 15 and the centre column has no width left.
    float ky = t + b > size.height && t + b > 0 ? size.height / (t + b) : 1;
    const float dx[4] = {0, l * kx, size.width - r * kx, size.width};
    // Runs from top to bottom to match sy, so the values fall and a cell's height is dy[row] -
    // dy[row + 1].
    const float dy[4] = {size.height, size.height - t * ky, b * ky, 0};
    Color3B color = getDisplayedColor();
    const uint8_t rgba[4] = {color.r, color.g, color.b, getDisplayedOpacity()};
    Texture2D* texture = m_frame->getTexture();
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (dx[col + 1] - dx[col] <= 0 || dy[row] - dy[row + 1] <= 0) {
                continue;
            }
            // Besides skipping empty cells, this keeps the divisions for fx and fy below from
            // dividing by zero.
            if (sx[col + 1] - sx[col] <= 0 || sy[row + 1] - sy[row] <= 0) {
                continue;
            }
            // The part of this cell that has pixels (all of it unless trimmed).
            float ax = std::max(sx[col], tx), bx = std::min(sx[col + 1], tx1);
            float ay = std::max(sy[row], ty), by = std::min(sy[row + 1], ty1);
            if (bx <= ax || by <= ay) {
                continue;
            }
            // Points per picture pixel in this cell. The trimmed margin is scaled by it too: with
            // source 20 to 80 drawn at 20 to 140, fx is 2, and pixels starting at 25 are drawn
            // from 30.
            float fx = (dx[col + 1] - dx[col]) / (sx[col + 1] - sx[col]);
            float fy = (dy[row] - dy[row + 1]) / (sy[row + 1] - sy[row]);
            float x0 = dx[col] + (ax - sx[col]) * fx, x1 = dx[col] + (bx - sx[col]) * fx;
            float y1 = dy[row] - (ay - sy[row]) * fy, y0 = dy[row] - (by - sy[row]) * fy;
            float uv[8];
            // uvOf() counts from the stored picture's corner, so the trim offset is taken off.
            // Bottom corners use by, as source rows count down.
            uvOf(ax - tx, by - ty, uv[0], uv[1]);  // bottom-left
            uvOf(bx - tx, by - ty, uv[2], uv[3]);  // bottom-right
            uvOf(ax - tx, ay - ty, uv[4], uv[5]);  // top-left
            uvOf(bx - tx, ay - ty, uv[6], uv[7]);  // top-right
            emitRect(renderer, transform, texture, x0, y0, x1, y1, uv, rgba);
        }
    }
}

}  // namespace ui
}  // namespace engine
