// A scrolling viewport onto a larger container node: drag to scroll
// (vertically, horizontally or both), with inertia after release and, when
// bounceable, a rubber band past the edges that springs back. What lies
// outside the view rect is clipped. The content offset is the container's
// position in the view (0,0 = container's bottom-left at the view's
// bottom-left; scrolling down through a tall list raises it).
#pragma once

#include "engine/2d/Node.h"

namespace engine {

class EventListenerTouchOneByOne;
class Touch;

namespace extension {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView*) {}
    virtual void scrollViewDidZoom(ScrollView*) {}
};

class ScrollView : public Node {
public:
    enum class Direction { NONE = -1, HORIZONTAL = 0, VERTICAL, BOTH };

    // `container` may be null (an empty node is made).
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    static ScrollView* create();
    ~ScrollView() override;
    bool init() override;
    virtual bool initWithViewSize(const Size& viewSize, Node* container = nullptr);

    void setContentOffset(const Vec2& offset, bool animated = false);
    // Scrolls to `offset` over `duration` seconds.
    void setContentOffsetInDuration(const Vec2& offset, float duration);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return viewSize_; }
    Node* getContainer() const { return container_; }
    void setContainer(Node* container);
    // The container's size (what scrolls).
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const;

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }
    void setClippingToBounds(bool clipping) { clipping_ = clipping; }
    bool isClippingToBounds() const { return clipping_; }
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool swallow);
    // True once the current (or last) touch dragged beyond the tap slop.
    bool isTouchMoved() const { return touchMoved_; }
    bool isDragging() const { return dragging_; }
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }
    // Whether a node of the container lies (partly) inside the view.
    bool isNodeVisible(Node* node) const;

    void visit(Renderer* renderer, const AffineTransform& parentTransform,
               uint32_t parentFlags) override;
    void update(float dt) override;
    void onEnter() override;
    // A touch still held when the view leaves the stage is forgotten.
    void onExit() override;

    // Touch handling; public so that owners can forward touches.
    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);

protected:
    // Called whenever the offset changed.
    virtual void didScroll();
    // The offset clamped to the allowed range.
    Vec2 clampOffset(const Vec2& offset) const;
    void setOffsetNow(const Vec2& offset);
    void startRelocate();

    Node* container_ = nullptr;  // child
    Size viewSize_;
    Direction direction_ = Direction::BOTH;
    bool bounceable_ = true;
    bool clipping_ = true;
    bool touchEnabled_ = true;
    bool touchMoved_ = false;
    bool dragging_ = false;
    int touchId_ = -1;
    Vec2 scrollDistance_;  // last drag step, points; the inertia velocity per 1/60 s
    // Animation towards a target offset (relocation or animated set).
    bool animating_ = false;
    Vec2 animFrom_, animTo_;
    float animTime_ = 0, animDuration_ = 0;
    bool decelerating_ = false;
    ScrollViewDelegate* delegate_ = nullptr;          // not owned
    EventListenerTouchOneByOne* listener_ = nullptr;  // retained
};

}  // namespace extension
}  // namespace engine
