// The on/off switch of the settings page: a track picture with a dot that
// slides to the other side in 0.2 s when tapped; the status flips and the
// changed callback hears the new state when the slide ends. Taps during the
// slide are ignored. Relies on the home_2 sheet's "person/switch_*" frames.
#pragma once

#include <functional>

#include "engine/2d/Sprite.h"

namespace engine {
class EventListenerTouchOneByOne;
}  // namespace engine

enum SWITCHER_STATUS : int {
    SWITCHER_OFF = 0,
    SWITCHER_ON = 1,
};

class Switcher : public engine::Sprite {
public:
    // A new, auto-released switch showing status, or null without its pictures.
    static Switcher* create(SWITCHER_STATUS status);

    virtual SWITCHER_STATUS getStatus() const { return m_status; }
    virtual void setStatus(SWITCHER_STATUS status) { m_status = status; }
    virtual std::function<void(bool)> getChangedCallback() const { return m_changedCallback; }
    virtual void setChangedCallback(const std::function<void(bool)>& callback) {
        m_changedCallback = callback;
    }

    // Slides the dot (the child "dot") to the other side; then flips the
    // status and calls back.
    void startSwitch();

protected:
    Switcher() = default;

private:
    bool initWithStatus(SWITCHER_STATUS status);
    bool isInside(engine::Touch* touch) const;
    void finishSwitch();

    SWITCHER_STATUS m_status = SWITCHER_ON;
    std::function<void(bool)> m_changedCallback;  // true = on; may be empty
    engine::Sprite* m_dot = nullptr;              // child
    float m_onX = 0, m_offX = 0;                  // the dot's x for each state, points
    bool m_isCancelled = false;                   // the touch left the switch
    bool m_isSwitching = false;                   // the dot is sliding
};
