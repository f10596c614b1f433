// Easing curves.
#include "engine/2d/ActionEase.h"

#include <cmath>

namespace engine {

namespace {
// Reshapes the time of an inner action: the ease runs as an interval of the same length, and each
// update passes the curve's value on to the inner action's update. The inner action is started and
// stopped with the ease but not stepped, so its own elapsed time stays at zero. Two macros
// generate the create, clone and curve methods, one for fixed curves and one for curves with a
// rate.
constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;  // overshoot of the back curves

// Four parabolas that share the factor 7.5625 (2.75 squared) and meet at height 1, so the curve
// has no jumps. Each later arc is shifted to its own lowest point, at 0.75, 0.9375 and 0.984375.
// For t = 0.5 the second arc applies: 0.5 - 0.5455 = -0.0455, giving 0.0156 + 0.75 = 0.7656.
float bounceOut(float t) {
    if (t < 1 / 2.75f) {
        return 7.5625f * t * t;
    }
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
}  // namespace

ActionEase::~ActionEase() {
    // Null when create() deletes an object whose init was refused.
    if (m_inner) {
        m_inner->release();
    }
}

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) {
        return false;
    }
    action->retain();
    m_inner = action;
    // The duration is copied here, so a later setDuration() on the inner action does not change
    // the ease.
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The inner action needs the target as well, since it is the one that changes the node.
    m_inner->startWithTarget(target);
}

void ActionEase::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The ends bypass the curve because some formulas miss them: EaseExponentialOut gives about
    // 0.999 at t = 1, and an inner Sequence needs a full 1 to finish all its parts. Between the
    // ends the result is not clamped: EaseBackIn at 0.5 gives about -0.088, so a move first backs
    // away from its goal.
    m_inner->update(t <= 0.0f ? 0.0f : t >= 1.0f ? 1.0f : ease(t));
}

// The macro arguments are a class name and an expression of t:
// NOLINTBEGIN(bugprone-macro-parentheses)
#define ENGINE_DEFINE_EASE(Name, expr)           \
    Name* Name::create(ActionInterval* action) { \
        auto* a = new Name();                    \
        if (!a->initWithAction(action)) {        \
            delete a;                            \
            return nullptr;                      \
        }                                        \
        a->autorelease();                        \
        return a;                                \
    }                                            \
    Name* Name::clone() const {                  \
        return create(m_inner->clone());         \
    }                                            \
    float Name::ease(float t) const {            \
        return expr;                             \
    }

// As above, with a rate that clone() hands on. At rate 2 and t = 0.5, EaseIn gives 0.25 and
// EaseOut about 0.707. EaseOut divides by the rate, so it must not be 0.
#define ENGINE_DEFINE_RATE_EASE(Name, expr)                  \
    Name* Name::create(ActionInterval* action, float rate) { \
        auto* a = new Name();                                \
        if (!a->initWithAction(action)) {                    \
            delete a;                                        \
            return nullptr;                                  \
        }                                                    \
        a->m_rate = rate;                                    \
        a->autorelease();                                    \
        return a;                                            \
    }                                                        \
    Name* Name::clone() const {                              \
        return create(m_inner->clone(), m_rate);             \
    }                                                        \
    float Name::ease(float t) const {                        \
        return expr;                                         \
    }

// NOLINTEND(bugprone-macro-parentheses)

ENGINE_DEFINE_RATE_EASE(EaseIn, std::pow(t, m_rate))
ENGINE_DEFINE_RATE_EASE(EaseOut, std::pow(t, 1.0f / m_rate))
ENGINE_DEFINE_RATE_EASE(EaseInOut, t < 0.5f ? 0.5f * std::pow(t * 2.0f, m_rate)
                                            : 1.0f - 0.5f * std::pow((1.0f - t) * 2.0f, m_rate))
ENGINE_DEFINE_EASE(EaseSineIn, 1.0f - std::cos(t * kPi / 2.0f))
ENGINE_DEFINE_EASE(EaseSineOut, std::sin(t* kPi / 2.0f))
ENGINE_DEFINE_EASE(EaseSineInOut, -0.5f * (std::cos(kPi * t) - 1.0f))
ENGINE_DEFINE_EASE(EaseBackIn, t* t*((kBack + 1.0f) * t - kBack))
ENGINE_DEFINE_EASE(EaseBackOut,
                   (t - 1.0f) * (t - 1.0f) * ((kBack + 1.0f) * (t - 1.0f) + kBack) + 1.0f)
ENGINE_DEFINE_EASE(
    EaseBackInOut,
    t < 0.5f ? 0.5f * (4.0f * t * t * ((kBack * 1.525f + 1.0f) * 2.0f * t - kBack * 1.525f))
             : 0.5f * ((2.0f * t - 2.0f) * (2.0f * t - 2.0f) *
                           ((kBack * 1.525f + 1.0f) * (2.0f * t - 2.0f) + kBack * 1.525f) +
                       2.0f))
ENGINE_DEFINE_EASE(EaseExponentialIn, std::pow(2.0f, 10.0f * (t - 1.0f)) - 0.001f)
ENGINE_DEFINE_EASE(EaseExponentialOut, 1.0f - std::pow(2.0f, -10.0f * t))
ENGINE_DEFINE_EASE(EaseBounceOut, bounceOut(t))
ENGINE_DEFINE_EASE(EaseElasticOut,
                   std::pow(2.0f, -10.0f * t) * std::sin((t - 0.075f) * (2.0f * kPi) / 0.3f) + 1.0f)

}  // namespace engine
