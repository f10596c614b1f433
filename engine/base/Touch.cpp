// Touch points.
#include "engine/base/Touch.h"

namespace engine {

// Starting a touch sets all three points equal, so the delta is zero until moveTo shifts them.
void Touch::setTouchInfo(int id, float x, float y) {
    m_id = id;
    m_startPoint = Vec2(x, y);
    m_prevPoint = m_startPoint;
    m_point = m_startPoint;
}

void Touch::moveTo(float x, float y) {
    m_prevPoint = m_point;
    m_point = Vec2(x, y);
}

}  // namespace engine
