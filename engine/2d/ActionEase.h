// Easing wrappers: they run an inner action with its time reshaped by an
// easing curve. Every curve maps 0 to 0 and 1 to 1, so end states stay exact.
#pragma once

#include "engine/2d/ActionInterval.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return m_inner; }

protected:
    bool initWithAction(ActionInterval* action);
    // The easing curve.
    virtual float ease(float t) const = 0;

    ActionInterval* m_inner = nullptr;  // retained
};

// Curves with a rate (power).
class EaseRateAction : public ActionEase {
public:
    float getRate() const { return m_rate; }

protected:
    float m_rate = 2.0f;
};

// The macro argument is a class name: NOLINTBEGIN(bugprone-macro-parentheses)
#define ENGINE_DECLARE_EASE(Name)                    \
    class Name : public ActionEase {                 \
    public:                                          \
        static Name* create(ActionInterval* action); \
        Name* clone() const override;                \
                                                     \
    protected:                                       \
        float ease(float t) const override;          \
    };

#define ENGINE_DECLARE_RATE_EASE(Name)                           \
    class Name : public EaseRateAction {                         \
    public:                                                      \
        static Name* create(ActionInterval* action, float rate); \
        Name* clone() const override;                            \
                                                                 \
    protected:                                                   \
        float ease(float t) const override;                      \
    };

ENGINE_DECLARE_RATE_EASE(EaseIn)
ENGINE_DECLARE_RATE_EASE(EaseOut)
ENGINE_DECLARE_RATE_EASE(EaseInOut)
ENGINE_DECLARE_EASE(EaseSineIn)
ENGINE_DECLARE_EASE(EaseSineOut)
ENGINE_DECLARE_EASE(EaseSineInOut)
ENGINE_DECLARE_EASE(EaseBackIn)
ENGINE_DECLARE_EASE(EaseBackOut)
ENGINE_DECLARE_EASE(EaseBackInOut)
ENGINE_DECLARE_EASE(EaseExponentialIn)
ENGINE_DECLARE_EASE(EaseExponentialOut)
ENGINE_DECLARE_EASE(EaseBounceOut)
ENGINE_DECLARE_EASE(EaseElasticOut)

// NOLINTEND(bugprone-macro-parentheses)
#undef ENGINE_DECLARE_EASE
#undef ENGINE_DECLARE_RATE_EASE

}  // namespace engine
