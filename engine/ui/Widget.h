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

    void addTouchEventListener(const ccWidgetTouchCallback& callback) { touchCallback_ = callback; }
    void addClickEventListener(const ccWidgetClickCallback& callback) { clickCallback_ = callback; }

    // A disabled widget ignores touches (and shows its disabled look).
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Bright = normal look; not bright = the disabled look.
    virtual void setBright(bool bright);
    bool isBright() const { return bright_; }
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool swallow);
    bool isHighlighted() const { return highlighted_; }
    // Where the current touch began / is, in design points.
    const Vec2& getTouchBeganPosition() const { return touchBegan_; }
    const Vec2& getTouchMovePosition() const { return touchMoved_; }
    const Vec2& getTouchEndPosition() const { return touchEnded_; }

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

    EventListenerTouchOneByOne* listener_ = nullptr;  // retained
    ccWidgetTouchCallback touchCallback_;
    ccWidgetClickCallback clickCallback_;
    bool enabled_ = true;
    bool bright_ = true;
    bool touchEnabled_ = true;
    bool highlighted_ = false;
    Vec2 touchBegan_, touchMoved_, touchEnded_;
};

}  // namespace ui
}  // namespace engine
