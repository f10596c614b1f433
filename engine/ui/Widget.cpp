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

// The listener's handlers point at this object, so it is taken off the dispatcher before the
// retained reference is dropped.
Widget::~Widget() {
    if (m_listener) {
        if (m_eventDispatcher) {
            m_eventDispatcher->removeEventListener(m_listener);
        }
        m_listener->release();
    }
}

bool Widget::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // A repeated init() keeps the first listener, so touches are not handled twice.
    if (!m_listener) {
        m_listener = listenToTouches(this, true, &Widget::onTouchBegan, &Widget::onTouchMoved,
                                     &Widget::onTouchEnded, &Widget::onTouchCancelled);
    }
    return true;
}

// Going through setHighlighted() lets a subclass undo its pressed look before the node leaves.
void Widget::onExit() {
    setHighlighted(false);
    Node::onExit();
}

void Widget::setSwallowTouches(bool swallow) {
    if (m_listener) {
        m_listener->setSwallowTouches(swallow);
    }
}

// Overwrites whatever setBright() set before.
void Widget::setEnabled(bool enabled) {
    m_enabled = enabled;
    setBright(enabled);
    if (!enabled) {
        setHighlighted(false);
    }
}

// Notifies even when the value is unchanged, unlike setHighlighted().
void Widget::setBright(bool bright) {
    m_bright = bright;
    onBrightChanged();
}

bool Widget::isShownOnScreen() const {
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return true;
}

// The point is brought into the widget's own space, where the content rect starts at (0, 0)
// whatever the anchor.
bool Widget::hitTest(const Vec2& worldPoint) const {
    Vec2 local = convertToNodeSpace(worldPoint);
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

// Subclasses hear of changes only, so moves that stay inside do not restart the pressed look.
void Widget::setHighlighted(bool highlighted) {
    if (highlighted == m_highlighted) {
        return;
    }
    m_highlighted = highlighted;
    onPressStateChanged(highlighted);
}

// Returning true claims the touch; the later handlers do not repeat these checks.
bool Widget::onTouchBegan(Touch* touch) {
    if (!m_enabled || !m_touchEnabled || !isRunning() || !isShownOnScreen()) {
        return false;
    }
    m_touchBegan = touch->getLocation();
    if (!hitTest(m_touchBegan)) {
        return false;
    }
    retain();  // a callback may remove the widget
    setHighlighted(true);
    if (m_touchCallback) {
        m_touchCallback(this, TouchEventType::BEGAN);
    }
    release();
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    m_touchMoved = touch->getLocation();
    retain();
    // Sliding off drops the pressed look and sliding back restores it; MOVED is reported either
    // way.
    setHighlighted(hitTest(m_touchMoved));
    if (m_touchCallback) {
        m_touchCallback(this, TouchEventType::MOVED);
    }
    release();
}

void Widget::onTouchEnded(Touch* touch) {
    m_touchEnded = touch->getLocation();
    retain();
    // Must be read before the highlight is cleared on the next line, or no release would count as
    // a click.
    bool inside = m_highlighted && hitTest(m_touchEnded);
    setHighlighted(false);
    if (inside) {
        // ENDED comes before the click. The retain above spans both callbacks, so the first may
        // remove the widget. A release outside reports CANCELED instead.
        if (m_touchCallback) {
            m_touchCallback(this, TouchEventType::ENDED);
        }
        if (m_clickCallback) {
            m_clickCallback(this);
        }
    } else if (m_touchCallback) {
        m_touchCallback(this, TouchEventType::CANCELED);
    }
    release();
}

// A cancelled touch never clicks, even when it was still inside.
void Widget::onTouchCancelled(Touch*) {
    retain();
    setHighlighted(false);
    if (m_touchCallback) {
        m_touchCallback(this, TouchEventType::CANCELED);
    }
    release();
}

}  // namespace ui
}  // namespace engine
