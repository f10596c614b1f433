// View geometry (design resolution fitting) and input translation.
#include "engine/platform/GLView.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Touch.h"
#include "engine/renderer/Renderer.h"

namespace engine {

// Fits a design area into a frame and turns input in frame pixels into events in design points.
// Frame size, design size and policy feed updateDesignResolution, whose scales, effective size and
// viewport are then read by the conversions, the visible area and the renderer setup. Touches pass
// through handleTouch, which follows each by id from BEGAN to ENDED or CANCELLED, consults the
// observer and dispatches; keys take the shorter way through handleKey. Ended Touch objects are
// reused, guided by their reference counts. A new view is autoreleased, so whoever keeps it must
// retain it.
GLView* GLView::create(float frameWidth, float frameHeight) {
    auto* view = new GLView();
    view->setFrameSize(frameWidth, frameHeight);
    view->setDesignResolutionSize(frameWidth, frameHeight, ResolutionPolicy::SHOW_ALL);
    view->autorelease();
    return view;
}

bool GLView::waitEvents(double seconds) {
    if (seconds > 0.0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
    return false;
}

GLView::GLView() {
    m_touches.reserve(kReservedTouches);
    m_spareTouches.reserve(kReservedTouches);
}

// The view holds one reference to each touch, down or spare, and a touch is never in both lists,
// so each is released once.
GLView::~GLView() {
    for (auto& entry : m_touches) {
        entry.second->release();
    }
    for (Touch* touch : m_spareTouches) {
        touch->release();
    }
}

void GLView::setFrameSize(float width, float height) {
    m_frameSize = Size(width, height);
    // While the policy is UNKNOWN no design size has been set, so there is nothing to fit yet, as
    // when create sets the frame size first.
    if (m_policy != ResolutionPolicy::UNKNOWN) {
        updateDesignResolution();
    }
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // A refused size leaves the previous fit in force.
    if (width <= 0.0f || height <= 0.0f) {
        return;
    }
    m_designResolutionSize = Size(width, height);
    m_policy = policy;
    updateDesignResolution();
}

void GLView::updateDesignResolution() {
    const Size& frame = m_frameSize;
    Size design = m_designResolutionSize;
    // With an empty frame or design there is no ratio to take; a scale of 1 keeps the divisions in
    // the conversions defined.
    if (frame.width <= 0.0f || frame.height <= 0.0f || design.width <= 0.0f ||
        design.height <= 0.0f) {
        m_effectiveDesignSize = design;
        m_scaleX = m_scaleY = 1.0f;
        m_viewPortRect = Rect(0, 0, frame.width, frame.height);
        return;
    }
    float sx = frame.width / design.width;
    float sy = frame.height / design.height;
    // Example: frame 1920x1080, design 960x640, so sx = 2 and sy = 1.6875. SHOW_ALL takes 1.6875
    // and NO_BORDER takes 2; FIXED_HEIGHT widens the design to about 1137.8 points, and
    // FIXED_WIDTH lowers it to 540, so that one scale fills the frame.
    switch (m_policy) {
        case ResolutionPolicy::EXACT_FIT:
            break;
        case ResolutionPolicy::NO_BORDER:
            sx = sy = std::max(sx, sy);
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            sx = sy;
            design.width = frame.width / sx;
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            sy = sx;
            design.height = frame.height / sy;
            break;
        case ResolutionPolicy::SHOW_ALL:
        case ResolutionPolicy::UNKNOWN:
            sx = sy = std::min(sx, sy);
            break;
    }
    m_effectiveDesignSize = design;
    m_scaleX = sx;
    m_scaleY = sy;
    const float vw = design.width * sx;
    const float vh = design.height * sy;
    // Centred in the frame: in the example SHOW_ALL gives 1620x1080 at x = 150. NO_BORDER gives
    // 1920x1280 at y = -100, a negative origin because the overflow is cropped on both sides.
    m_viewPortRect = Rect((frame.width - vw) / 2.0f, (frame.height - vh) / 2.0f, vw, vh);
}

Size GLView::getVisibleSize() const {
    if (m_policy == ResolutionPolicy::NO_BORDER) {
        // NO_BORDER is the one policy that hides part of the design: in the example 1080 / 2 = 540
        // of 640 points show in height, which puts the visible origin at y = 50.
        return Size(std::min(m_effectiveDesignSize.width, m_frameSize.width / m_scaleX),
                    std::min(m_effectiveDesignSize.height, m_frameSize.height / m_scaleY));
    }
    return m_effectiveDesignSize;
}

Vec2 GLView::getVisibleOrigin() const {
    if (m_policy == ResolutionPolicy::NO_BORDER) {
        Size visible = getVisibleSize();
        return Vec2((m_effectiveDesignSize.width - visible.width) / 2.0f,
                    (m_effectiveDesignSize.height - visible.height) / 2.0f);
    }
    return Vec2::ZERO;
}

// Takes off the viewport's origin, scales, then flips y. With SHOW_ALL in the example, pixel (150,
// 0) becomes point (0, 640). Nothing is clamped: a pixel in the left letterbox gives a negative x.
Vec2 GLView::convertFrameToDesign(const Vec2& p) const {
    const float x = (p.x - m_viewPortRect.origin.x) / m_scaleX;
    const float yFromTop = (p.y - m_viewPortRect.origin.y) / m_scaleY;
    return Vec2(x, m_effectiveDesignSize.height - yFromTop);
}

Vec2 GLView::convertDesignToFrame(const Vec2& p) const {
    return Vec2(p.x * m_scaleX + m_viewPortRect.origin.x,
                (m_effectiveDesignSize.height - p.y) * m_scaleY + m_viewPortRect.origin.y);
}

// Each touch gets an event of its own, in array order; the three arrays must hold num entries.
void GLView::handleTouches(EventTouch::EventCode code, int num, const intptr_t ids[],
                           const float xs[], const float ys[]) {
    for (int i = 0; i < num; ++i) {
        handleTouch(code, ids[i], convertFrameToDesign(Vec2(xs[i], ys[i])));
    }
}

void GLView::handleTouchesBegin(int num, const intptr_t ids[], const float xs[], const float ys[]) {
    handleTouches(EventTouch::EventCode::BEGAN, num, ids, xs, ys);
}

void GLView::handleTouchesMove(int num, const intptr_t ids[], const float xs[], const float ys[]) {
    handleTouches(EventTouch::EventCode::MOVED, num, ids, xs, ys);
}

void GLView::handleTouchesEnd(int num, const intptr_t ids[], const float xs[], const float ys[]) {
    handleTouches(EventTouch::EventCode::ENDED, num, ids, xs, ys);
}

void GLView::handleTouchesCancel(int num, const intptr_t ids[], const float xs[],
                                 const float ys[]) {
    handleTouches(EventTouch::EventCode::CANCELLED, num, ids, xs, ys);
}

GLView::TouchList::iterator GLView::findTouch(intptr_t id) {
    return std::find_if(m_touches.begin(), m_touches.end(),
                        [id](const auto& entry) { return entry.first == id; });
}

// A beginning touch joins the list before its dispatch and an ending one leaves it before, so
// callbacks already see the new getActiveTouchCount.
void GLView::handleTouch(EventTouch::EventCode code, intptr_t id, const Vec2& point) {
    Touch* touch = nullptr;
    auto it = findTouch(id);
    if (code == EventTouch::EventCode::BEGAN) {
        if (it != m_touches.end()) {
            return;  // already down: the platform repeated itself
        }
        // Asked before the touch joins the list: a refused one stays unknown, so its later moves
        // and end stop at the lookup below.
        if (m_touchObserver && !m_touchObserver(code, id, point)) {
            return;
        }
        if (m_spareTouches.empty()) {
            touch = new Touch();
        } else {
            touch = m_spareTouches.back();
            m_spareTouches.pop_back();
        }
        touch->setTouchInfo(static_cast<int>(id), point.x, point.y);
        m_touches.emplace_back(id, touch);
    } else {
        if (it == m_touches.end()) {
            return;  // never began (or began outside the view)
        }
        touch = it->second;
        if (m_touchObserver) {
            m_touchObserver(code, id, point);  // a touch let in goes on
        }
        touch->moveTo(point.x, point.y);
        if (code != EventTouch::EventCode::MOVED) {
            // Found again: the observer may have changed the list.
            auto again = findTouch(id);
            if (again != m_touches.end()) {
                // Taken off without a release; the reference the list held is settled after the
                // dispatch.
                m_touches.erase(again);
            }
        }
    }
    // A touch dispatched from inside another one's callbacks gets an event
    // of its own.
    EventTouch nested;
    const bool reuse = !m_touchEventInUse;
    EventTouch& event = reuse ? m_touchEvent : nested;
    m_touchEventInUse = true;
    event.setEventCode(code);
    event.setTouch(touch);
    // The reused event may still carry the target of its last dispatch.
    event.setCurrentTarget(nullptr);
    // Keeps the touch alive through the callbacks. If one of them cancels this same touch, the
    // nested call finds a count above 1, so it releases the touch instead of making it a spare
    // while it is still in use here.
    touch->retain();
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    touch->release();
    // The outermost dispatch alone clears the flag; a nested one leaves it set because the outer
    // event is still being delivered.
    if (reuse) {
        m_touchEventInUse = false;
    }
    if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
        if (touch->getReferenceCount() == 1) {
            m_spareTouches.push_back(touch);  // nothing else holds it: the next touch takes it
        } else {
            // Something else kept the touch, and reusing it would change it under that holder, so
            // the view just gives up its own reference.
            touch->release();
        }
    }
}

void GLView::cancelAllTouches() {
    // The ids are copied first because handleTouch erases from m_touches. Callbacks may also end
    // other touches, so each id is looked up again and skipped when gone.
    std::vector<intptr_t> ids;
    for (auto& entry : m_touches) {
        ids.push_back(entry.first);
    }
    for (intptr_t id : ids) {
        auto it = findTouch(id);
        if (it != m_touches.end()) {
            handleTouch(EventTouch::EventCode::CANCELLED, id, it->second->getLocation());
        }
    }
}

void GLView::handleKey(EventKeyboard::KeyCode key, bool pressed) {
    // No key state is kept, so the observer may drop a press and its release independently.
    if (m_keyObserver && !m_keyObserver(key, pressed)) {
        return;
    }
    EventKeyboard event(key, pressed);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

void GLView::fitRendererToView(Renderer* renderer) const {
    if (!renderer) {
        return;
    }
    const Rect& vp = getViewPortRect();
    // Rounded to the nearest whole pixel, where a bare cast would cut off the fraction; the design
    // size below is taken from the unrounded viewport, so 1620 / 1.6875 stays 960.
    SDL_Rect viewport{static_cast<int>(std::lround(vp.origin.x)),
                      static_cast<int>(std::lround(vp.origin.y)),
                      static_cast<int>(std::lround(vp.size.width)),
                      static_cast<int>(std::lround(vp.size.height))};
    // The design area the viewport shows, in points.
    const Size design(vp.size.width / getScaleX(), vp.size.height / getScaleY());
    renderer->setViewport(static_cast<int>(getFrameSize().width),
                          static_cast<int>(getFrameSize().height), viewport, getScaleX(),
                          getScaleY(), design.width, design.height);
}

}  // namespace engine
