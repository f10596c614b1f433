// ProgressTimer geometry (a triangle fan for radial, a sub-rect for bar)
// and the two percentage actions.
#include "engine/2d/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/Sprite.h"
#include "engine/2d/Texture2D.h"
#include "engine/renderer/DrawHelpers.h"

namespace engine {

namespace {
constexpr float kTwoPi = 6.28318530718f;
}

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    if (!sprite) {
        return nullptr;
    }
    auto* timer = new ProgressTimer();
    timer->initWithSprite(sprite);
    timer->autorelease();
    return timer;
}

ProgressTimer::~ProgressTimer() {
    if (m_sprite) {
        m_sprite->release();
    }
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(sprite);
    return true;
}

// The new sprite is retained before the old one is released, in case the old one holds the last
// reference to it. The content size is copied here, so a later change to the sprite's size is not
// picked up.
void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == m_sprite) {
        return;
    }
    if (sprite) {
        sprite->retain();
    }
    if (m_sprite) {
        m_sprite->release();
    }
    m_sprite = sprite;
    setContentSize(m_sprite ? m_sprite->getContentSize() : Size(0, 0));
}

// The clamp also absorbs actions that overshoot, for example when update is given a time above 1.
void ProgressTimer::setPercentage(float percentage) {
    m_percentage = std::clamp(percentage, 0.0f, 100.0f);
}

// The midpoint is a fraction of the picture's rect. Keeping it within 0 to 1 keeps the radial
// centre inside the rect, which the ray distances in drawRadial depend on.
void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    m_midpoint = Vec2(std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f));
}

// Per axis, 1 makes the bar's extent follow the percentage fully and 0 keeps it at full size.
void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    m_barChangeRate = Vec2(std::clamp(rate.x, 0.0f, 1.0f), std::clamp(rate.y, 0.0f, 1.0f));
}

// Maps a point in the sprite's space to texture coordinates by blending its four corner values, so
// it follows whatever orientation those corners carry. With an offset of 10 and a width of 100, x
// = 35 gives s = 0.25. m_sprite must be set, which draw checks first.
void ProgressTimer::uvAt(float x, float y, float& u, float& v) const {
    const Vec2& o = m_sprite->getOffsetPosition();
    const Rect& r = m_sprite->getTextureRect();
    // An empty rect maps to its first corner instead of dividing by zero.
    float s = r.size.width > 0 ? (x - o.x) / r.size.width : 0;
    float t = r.size.height > 0 ? (y - o.y) / r.size.height : 0;
    const float* c = m_sprite->getQuadUVs();  // BL, BR, TL, TR
    u = c[0] * (1 - s) * (1 - t) + c[2] * s * (1 - t) + c[4] * (1 - s) * t + c[6] * s * t;
    v = c[1] * (1 - s) * (1 - t) + c[3] * s * (1 - t) + c[5] * (1 - s) * t + c[7] * s * t;
}

void ProgressTimer::draw(Renderer* renderer, const AffineTransform& transform, uint32_t) {
    if (!m_sprite || !m_sprite->getTexture() || m_percentage <= 0) {
        return;
    }
    Color3B color = getDisplayedColor();
    Color3B spriteColor = m_sprite->getColor();
    // The timer's displayed colour is multiplied by the sprite's own, and dividing by 255 brings
    // the product back to a byte: 200 and 128 give 100.
    const uint8_t rgba[4] = {
        static_cast<uint8_t>(color.r * spriteColor.r / 255),
        static_cast<uint8_t>(color.g * spriteColor.g / 255),
        static_cast<uint8_t>(color.b * spriteColor.b / 255),
        static_cast<uint8_t>(getDisplayedOpacity() * m_sprite->getOpacity() / 255)};
    if (m_type == Type::RADIAL) {
        drawRadial(renderer, transform, rgba);
    } else {
        drawBar(renderer, transform, rgba);
    }
}

// Builds a fan around the midpoint: the centre, the edge point at twelve o'clock, each corner the
// sweep has passed, and the edge point where the sweep ends.
void ProgressTimer::drawRadial(Renderer* renderer, const AffineTransform& transform,
                               const uint8_t rgba[4]) {
    const Vec2& o = m_sprite->getOffsetPosition();
    const Rect& r = m_sprite->getTextureRect();
    float x0 = o.x, y0 = o.y, x1 = o.x + r.size.width, y1 = o.y + r.size.height;
    float cx = x0 + m_midpoint.x * (x1 - x0), cy = y0 + m_midpoint.y * (y1 - y0);
    float sweep = m_percentage / 100.0f * kTwoPi;
    float side = m_reverse ? -1.0f : 1.0f;  // x mirrored for counter-clockwise

    // Clockwise angle from twelve o'clock of a point, 0..2pi.
    auto angleOf = [&](float x, float y) {
        // Passing x before y measures the angle from straight up instead of from the right,
        // growing clockwise: a point directly to the right gives pi/2.
        float a = std::atan2(side * (x - cx), y - cy);
        return a < 0 ? a + kTwoPi : a;
    };
    // Where the ray at angle `a` leaves the rect.
    auto boundary = [&](float a, float& px, float& py) {
        float dx = side * std::sin(a), dy = std::cos(a);
        // The nearest side that the ray heads towards is where it leaves the rect, so the smallest
        // distance wins. The 1e-6 limits skip sides the ray runs almost parallel to, where the
        // division would blow up.
        float t = 1e30f;
        if (dx > 1e-6f) {
            t = std::min(t, (x1 - cx) / dx);
        }
        if (dx < -1e-6f) {
            t = std::min(t, (x0 - cx) / dx);
        }
        if (dy > 1e-6f) {
            t = std::min(t, (y1 - cy) / dy);
        }
        if (dy < -1e-6f) {
            t = std::min(t, (y0 - cy) / dy);
        }
        if (t > 1e29f) {
            t = 0;
        }
        px = cx + dx * t;
        py = cy + dy * t;
    };

    struct Corner {
        float a, x, y;
    } corners[4] = {{0, x1, y1}, {0, x1, y0}, {0, x0, y0}, {0, x0, y1}};
    for (auto& c : corners) {
        c.a = angleOf(c.x, c.y);
    }
    // The corners' angles depend on the midpoint and the direction, so their order is not fixed.
    // Unsorted, the fan's triangles would overlap or fold back.
    std::sort(std::begin(corners), std::end(corners),
              [](const Corner& l, const Corner& r) { return l.a < r.a; });

    int n = 0;
    auto add = [&](float x, float y) {
        float u, v;
        uvAt(x, y, u, v);
        setVertex(m_fan[n++], transform, x, y, u, v, rgba);
    };
    add(cx, cy);
    float px, py;
    boundary(0, px, py);
    add(px, py);
    for (const auto& c : corners) {
        // Corners at the very start or end of the sweep are left out because the boundary points
        // already cover them. At 30 percent of a square with a central midpoint, the sweep is 108
        // degrees and only the 45-degree corner is added.
        if (c.a > 1e-5f && c.a < sweep) {
            add(c.x, c.y);
        }
    }
    // At 100 percent the ray is vertical again within the 1e-6 limit, so the last point meets the
    // first and the fan closes.
    boundary(std::min(sweep, kTwoPi), px, py);
    add(px, py);

    // At most seven points (the centre, two edge points and four corners) make five triangles, or
    // 15 indices, so 18 is enough. add does not check bounds, so an extra point means checking
    // m_fan as well.
    int indices[18];
    int ni = 0;
    for (int i = 1; i + 1 < n; ++i) {
        indices[ni++] = 0;
        indices[ni++] = i;
        indices[ni++] = i + 1;
    }
    renderer->drawTriangles(m_sprite->getTexture(), m_fan, n, indices, ni,
                            m_sprite->getBlendMode());
}

void ProgressTimer::drawBar(Renderer* renderer, const AffineTransform& transform,
                            const uint8_t rgba[4]) {
    const Vec2& o = m_sprite->getOffsetPosition();
    const Rect& r = m_sprite->getTextureRect();
    float alpha = m_percentage / 100.0f;
    // Gives the visible fraction of each axis. With rate (1, 0) at 40 percent, offX is 0.4 and
    // offY is 1, so only the width changes.
    float offX = (1 - m_barChangeRate.x) + alpha * m_barChangeRate.x;
    float offY = (1 - m_barChangeRate.y) + alpha * m_barChangeRate.y;
    // The visible part grows out from the midpoint. For offX 0.4, a midpoint x of 0 shows 0 to
    // 0.4, and 0.5 shows 0.3 to 0.7.
    float minX = m_midpoint.x - m_midpoint.x * offX,
          maxX = m_midpoint.x + (1 - m_midpoint.x) * offX;
    float minY = m_midpoint.y - m_midpoint.y * offY,
          maxY = m_midpoint.y + (1 - m_midpoint.y) * offY;
    float x0 = o.x + minX * r.size.width, x1 = o.x + maxX * r.size.width;
    float y0 = o.y + minY * r.size.height, y1 = o.y + maxY * r.size.height;
    float uv[8];
    // Texture coordinates are taken at the cut corners, so the picture is cropped, not squeezed.
    uvAt(x0, y0, uv[0], uv[1]);
    uvAt(x1, y0, uv[2], uv[3]);
    uvAt(x0, y1, uv[4], uv[5]);
    uvAt(x1, y1, uv[6], uv[7]);
    emitRect(renderer, transform, m_sprite->getTexture(), x0, y0, x1, y1, uv, rgba,
             m_sprite->getBlendMode());
}

// ---- actions ----------------------------------------------------------------

ProgressTo* ProgressTo::create(float duration, float percent) {
    auto* action = new ProgressTo();
    action->initWithDuration(duration);
    action->m_to = percent;
    action->autorelease();
    return action;
}

ProgressTo* ProgressTo::clone() const {
    return ProgressTo::create(getDuration(), m_to);
}

ProgressTo* ProgressTo::reverse() const {
    return nullptr;
}  // no start value to go back to

// The starting value is read when the action starts, not when it is created, so it continues from
// wherever the timer is then. On a target that is not a ProgressTimer, update does nothing.
void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    m_from = timer ? timer->getPercentage() : 0;
}

void ProgressTo::update(float time) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(getTarget())) {
        timer->setPercentage(m_from + (m_to - m_from) * time);
    }
}

// Both ends are fixed at creation, which is why this action can be reversed while ProgressTo
// cannot.
ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    auto* action = new ProgressFromTo();
    action->initWithDuration(duration);
    action->m_from = fromPercentage;
    action->m_to = toPercentage;
    action->autorelease();
    return action;
}

ProgressFromTo* ProgressFromTo::clone() const {
    return ProgressFromTo::create(getDuration(), m_from, m_to);
}

ProgressFromTo* ProgressFromTo::reverse() const {
    return ProgressFromTo::create(getDuration(), m_to, m_from);
}

// m_from is deliberately not read from the target: the first update moves the timer to the given
// start, whatever it showed before.
void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
}

void ProgressFromTo::update(float time) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(getTarget())) {
        // Linear between the two ends: from 20 to 80 at time 0.5 sets 50.
        timer->setPercentage(m_from + (m_to - m_from) * time);
    }
}

}  // namespace engine
