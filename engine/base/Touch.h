// One finger (or the mouse) on the screen, in design points. The view keeps
// one Touch per touch id from touch-down to touch-up.
#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Vec2.h"

namespace engine {

class Touch : public Ref {
public:
    Touch() = default;

    // Where the touch is now, in design points.
    Vec2 getLocation() const { return m_point; }
    Vec2 getPreviousLocation() const { return m_prevPoint; }
    Vec2 getStartLocation() const { return m_startPoint; }
    Vec2 getDelta() const { return m_point - m_prevPoint; }
    // The same points, as the view reports them (design points here too).
    Vec2 getLocationInView() const { return m_point; }
    Vec2 getPreviousLocationInView() const { return m_prevPoint; }
    Vec2 getStartLocationInView() const { return m_startPoint; }
    int getID() const { return m_id; }

    // Starts a touch (sets start, previous and current point).
    void setTouchInfo(int id, float x, float y);
    // Moves the touch: the current point becomes the previous one.
    void moveTo(float x, float y);

private:
    int m_id = 0;
    Vec2 m_startPoint;
    Vec2 m_prevPoint;
    Vec2 m_point;
};

}  // namespace engine
