// Touch points.
#include "engine/base/Touch.h"

namespace engine {

// Tracks a touch as three points; starting sets all equal, so the first delta is zero.
void Touch::setTouchInfo(int id, float x, float y) {
    _id = id;
    _startPoint = Vec2(x, y);
    _prevPoint = _startPoint;
    _point = _startPoint;
}

void Touch::moveTo(float x, float y) {
    _prevPoint = _point;
    _point = Vec2(x, y);
}

}  // namespace engine
