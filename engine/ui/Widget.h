// The base of touchable widgets: a node that claims touches which begin
// inside its content rect while it and all its ancestors are visible and it
// is enabled, and reports began / moved / ended / cancelled to its touch
// listener and a click to its click listener when a touch is released
// inside. Subclasses show their pressed look through onPressStateChanged.
#pragma once

#include <functional>

#include "engine/2d/Node.h"

namespace engine {

class EventListenerTouchOneByOne;

namespace ui {

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    enum class TextureResType { LOCAL = 0, PLIST = 1 };
    using ccWidgetTouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ccWidgetClickCallback = std::function<void(Ref*)>;

    static Widget* create();
    ~Widget() override;
    bool init() override;
    // A press still held when the widget leaves the stage is dropped.
    void onExit() override;

    void addTouchEventListener(const ccWidgetTouchCallback& callback) {
        m_touchCallback = callback;
    }
    void addClickEventListener(const ccWidgetClickCallback& callback) {
        m_clickCallback = callback;
    }

    // A disabled widget ignores touches (and shows its disabled look).
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // Bright = normal look; not bright = the disabled look.
    virtual void setBright(bool bright);
    bool isBright() const { return m_bright; }
    void setTouchEnabled(bool enabled) { m_touchEnabled = enabled; }
    bool isTouchEnabled() const { return m_touchEnabled; }
    void setSwallowTouches(bool swallow);
    bool isHighlighted() const { return m_highlighted; }
    // Where the current touch began / is, in design points.
    const Vec2& getTouchBeganPosition() const { return m_touchBegan; }
    const Vec2& getTouchMovePosition() const { return m_touchMoved; }
    const Vec2& getTouchEndPosition() const { return m_touchEnded; }

    // Whether a design point (world) lies on the widget.
    virtual bool hitTest(const Vec2& worldPoint) const;

protected:
    // The pressed look starts (true) or ends (false).
    virtual void onPressStateChanged(bool) {}
    virtual void onBrightChanged() {}
    bool isShownOnScreen() const;

    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);
    void setHighlighted(bool highlighted);

    EventListenerTouchOneByOne* m_listener = nullptr;  // retained
    ccWidgetTouchCallback m_touchCallback;
    ccWidgetClickCallback m_clickCallback;
    bool m_enabled = true;
    bool m_bright = true;
    bool m_touchEnabled = true;
    bool m_highlighted = false;
    Vec2 m_touchBegan, m_touchMoved, m_touchEnded;
};

}  // namespace ui
}  // namespace engine
