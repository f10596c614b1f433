// A progress display over a sprite: RADIAL sweeps clockwise from twelve
// o'clock around the midpoint (counter-clockwise when reversed); BAR shows
// the part of the sprite between the midpoint and its edges in proportion
// to the percentage along the axes whose change rate is 1. ProgressTo and
// ProgressFromTo animate the percentage.
#pragma once

#include <vector>

#include "engine/2d/ActionInterval.h"
#include "engine/2d/Node.h"
#include "engine/renderer/Renderer.h"

namespace engine {

class Sprite;

class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    // Null without a sprite.
    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;
    bool initWithSprite(Sprite* sprite);

    void setType(Type type) { m_type = type; }
    Type getType() const { return m_type; }
    // 0-100 (clamped).
    void setPercentage(float percentage);
    float getPercentage() const { return m_percentage; }
    // Centre of the sweep, or the point a bar grows from (0-1 of the size).
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return m_midpoint; }
    // Per axis: 1 = the bar grows along it, 0 = always full along it.
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return m_barChangeRate; }
    void setReverseDirection(bool reverse) { m_reverse = reverse; }
    void setReverseProgress(bool reverse) { m_reverse = reverse; }
    bool isReverseDirection() const { return m_reverse; }
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return m_sprite; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

private:
    void drawRadial(Renderer* renderer, const AffineTransform& transform, const uint8_t rgba[4]);
    void drawBar(Renderer* renderer, const AffineTransform& transform, const uint8_t rgba[4]);
    // Texture coordinates of a local point inside the sprite's picture.
    void uvAt(float x, float y, float& u, float& v) const;

    Sprite* m_sprite = nullptr;  // retained, not a child
    Type m_type = Type::RADIAL;
    float m_percentage = 0;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_barChangeRate{1, 1};
    bool m_reverse = false;
    Vertex m_fan[8];  // centre + up to 7 boundary points
};

// Animates a progress timer's percentage to a value.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);
    ProgressTo* clone() const override;
    ProgressTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    float m_to = 0, m_from = 0;
};

// Animates a progress timer's percentage from one value to another.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    float m_to = 0, m_from = 0;
};

}  // namespace engine
