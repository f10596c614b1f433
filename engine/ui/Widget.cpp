// Widget: hit testing and the touch-to-click protocol.
#include "engine/ui/Widget.h"

#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListener.h"
#include "engine/base/Touch.h"
#include "engine/base/TouchListening.h"

namespace engine {
namespace ui {

Widget* Widget::create() {
    auto* widget = new Widget();
    widget->init();
    widget->autorelease();
    return widget;
}

Widget::~Widget() {
    if (listener_) {
        if (_eventDispatcher) _eventDispatcher->removeEventListener(listener_);
        listener_->release();
    }
}

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    if (!listener_) {
        listener_ = listenToTouches(this, true, &Widget::onTouchBegan, &Widget::onTouchMoved,
                                    &Widget::onTouchEnded, &Widget::onTouchCancelled);
    }
    return true;
}

void Widget::onExit() {
    setHighlighted(false);
    Node::onExit();
}

void Widget::setSwallowTouches(bool swallow) {
    if (listener_) listener_->setSwallowTouches(swallow);
}

void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    setBright(enabled);
    if (!enabled) setHighlighted(false);
}

void Widget::setBright(bool bright) {
    bright_ = bright;
    onBrightChanged();
}

bool Widget::isShownOnScreen() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    Vec2 local = convertToNodeSpace(worldPoint);
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    onPressStateChanged(highlighted);
}

bool Widget::onTouchBegan(Touch* touch) {
    if (!enabled_ || !touchEnabled_ || !isRunning() || !isShownOnScreen()) return false;
    touchBegan_ = touch->getLocation();
    if (!hitTest(touchBegan_)) return false;
    retain();  // a callback may remove the widget
    setHighlighted(true);
    if (touchCallback_) touchCallback_(this, TouchEventType::BEGAN);
    release();
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    touchMoved_ = touch->getLocation();
    retain();
    setHighlighted(hitTest(touchMoved_));
    if (touchCallback_) touchCallback_(this, TouchEventType::MOVED);
    release();
}

void Widget::onTouchEnded(Touch* touch) {
    touchEnded_ = touch->getLocation();
    retain();
    bool inside = highlighted_ && hitTest(touchEnded_);
    setHighlighted(false);
    if (inside) {
        if (touchCallback_) touchCallback_(this, TouchEventType::ENDED);
        if (clickCallback_) clickCallback_(this);
    } else if (touchCallback_) {
        touchCallback_(this, TouchEventType::CANCELED);
    }
    release();
}

void Widget::onTouchCancelled(Touch*) {
    retain();
    setHighlighted(false);
    if (touchCallback_) touchCallback_(this, TouchEventType::CANCELED);
    release();
}

}  // namespace ui
}  // namespace engine
