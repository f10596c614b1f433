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

GLView* GLView::create(float frameWidth, float frameHeight) {
    auto* view = new GLView();
    view->setFrameSize(frameWidth, frameHeight);
    view->setDesignResolutionSize(frameWidth, frameHeight, ResolutionPolicy::SHOW_ALL);
    view->autorelease();
    return view;
}

bool GLView::waitEvents(double seconds) {
    if (seconds > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    return false;
}

GLView::~GLView() {
    for (auto& entry : _touches) {
        entry.second->release();
    }
}

void GLView::setFrameSize(float width, float height) {
    _frameSize = Size(width, height);
    if (_policy != ResolutionPolicy::UNKNOWN) {
        updateDesignResolution();
    }
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0.0f || height <= 0.0f) {
        return;
    }
    _designResolutionSize = Size(width, height);
    _policy = policy;
    updateDesignResolution();
}

void GLView::updateDesignResolution() {
    const Size& frame = _frameSize;
    Size design = _designResolutionSize;
    if (frame.width <= 0.0f || frame.height <= 0.0f || design.width <= 0.0f ||
        design.height <= 0.0f) {
        _effectiveDesignSize = design;
        _scaleX = _scaleY = 1.0f;
        _viewPortRect = Rect(0, 0, frame.width, frame.height);
        return;
    }
    float sx = frame.width / design.width;
    float sy = frame.height / design.height;
    switch (_policy) {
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
    _effectiveDesignSize = design;
    _scaleX = sx;
    _scaleY = sy;
    const float vw = design.width * sx;
    const float vh = design.height * sy;
    _viewPortRect = Rect((frame.width - vw) / 2.0f, (frame.height - vh) / 2.0f, vw, vh);
}

Size GLView::getVisibleSize() const {
    if (_policy == ResolutionPolicy::NO_BORDER) {
        return Size(std::min(_effectiveDesignSize.width, _frameSize.width / _scaleX),
                    std::min(_effectiveDesignSize.height, _frameSize.height / _scaleY));
    }
    return _effectiveDesignSize;
}

Vec2 GLView::getVisibleOrigin() const {
    if (_policy == ResolutionPolicy::NO_BORDER) {
        Size visible = getVisibleSize();
        return Vec2((_effectiveDesignSize.width - visible.width) / 2.0f,
                    (_effectiveDesignSize.height - visible.height) / 2.0f);
    }
    return Vec2::ZERO;
}

Vec2 GLView::convertFrameToDesign(const Vec2& p) const {
    const float x = (p.x - _viewPortRect.origin.x) / _scaleX;
    const float yFromTop = (p.y - _viewPortRect.origin.y) / _scaleY;
    return Vec2(x, _effectiveDesignSize.height - yFromTop);
}

Vec2 GLView::convertDesignToFrame(const Vec2& p) const {
    return Vec2(p.x * _scaleX + _viewPortRect.origin.x,
                (_effectiveDesignSize.height - p.y) * _scaleY + _viewPortRect.origin.y);
}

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

void GLView::handleTouch(EventTouch::EventCode code, intptr_t id, const Vec2& point) {
    Touch* touch = nullptr;
    auto it = _touches.find(id);
    if (code == EventTouch::EventCode::BEGAN) {
        if (it != _touches.end()) {
            return;  // already down: the platform repeated itself
        }
        if (_touchObserver && !_touchObserver(code, id, point)) {
            return;
        }
        touch = new Touch();
        touch->setTouchInfo(static_cast<int>(id), point.x, point.y);
        _touches.emplace(id, touch);
    } else {
        if (it == _touches.end()) {
            return;  // never began (or began outside the view)
        }
        if (_touchObserver) _touchObserver(code, id, point);  // a touch let in goes on
        touch = it->second;
        touch->moveTo(point.x, point.y);
        if (code != EventTouch::EventCode::MOVED) {
            _touches.erase(it);
        }
    }
    EventTouch event;
    event.setEventCode(code);
    event.setTouches({touch});
    touch->retain();
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    touch->release();
    if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
        touch->release();
    }
}

void GLView::cancelAllTouches() {
    std::vector<intptr_t> ids;
    for (auto& entry : _touches) {
        ids.push_back(entry.first);
    }
    for (intptr_t id : ids) {
        auto it = _touches.find(id);
        if (it != _touches.end()) {
            handleTouch(EventTouch::EventCode::CANCELLED, id, it->second->getLocation());
        }
    }
}

void GLView::handleKey(EventKeyboard::KeyCode key, bool pressed) {
    if (_keyObserver && !_keyObserver(key, pressed)) return;
    EventKeyboard event(key, pressed);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

void GLView::fitRendererToView(Renderer* renderer) const {
    if (!renderer) return;
    const Rect& vp = getViewPortRect();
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
