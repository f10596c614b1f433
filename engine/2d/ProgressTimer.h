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

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    // 0-100 (clamped).
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    // Centre of the sweep, or the point a bar grows from (0-1 of the size).
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    // Per axis: 1 = the bar grows along it, 0 = always full along it.
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    void setReverseProgress(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

private:
    void drawRadial(Renderer* renderer, const AffineTransform& transform, const uint8_t rgba[4]);
    void drawBar(Renderer* renderer, const AffineTransform& transform, const uint8_t rgba[4]);
    // Texture coordinates of a local point inside the sprite's picture.
    void uvAt(float x, float y, float& u, float& v) const;

    Sprite* sprite_ = nullptr;  // retained, not a child
    Type type_ = Type::RADIAL;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
    bool reverse_ = false;
    Vertex fan_[8];  // centre + up to 7 boundary points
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
    float to_ = 0, from_ = 0;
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
    float to_ = 0, from_ = 0;
};

}  // namespace engine
