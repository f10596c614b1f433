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
    const Size& getViewSize() const { return m_viewSize; }
    Node* getContainer() const { return m_container; }
    void setContainer(Node* container);
    // The container's size (what scrolls).
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const;

    void setDirection(Direction direction) { m_direction = direction; }
    Direction getDirection() const { return m_direction; }
    void setBounceable(bool bounceable) { m_bounceable = bounceable; }
    bool isBounceable() const { return m_bounceable; }
    void setClippingToBounds(bool clipping) { m_clipping = clipping; }
    bool isClippingToBounds() const { return m_clipping; }
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    void setSwallowTouches(bool swallow);
    // True once the current (or last) touch dragged beyond the tap slop.
    bool isTouchMoved() const { return m_touchMoved; }
    bool isDragging() const { return m_dragging; }
    void setDelegate(ScrollViewDelegate* delegate) { m_delegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return m_delegate; }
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

    Node* m_container = nullptr;  // child
    Size m_viewSize;
    Direction m_direction = Direction::BOTH;
    bool m_bounceable = true;
    bool m_clipping = true;
    bool m_touchEnabled = true;
    bool m_touchMoved = false;
    bool m_dragging = false;
    int m_touchId = -1;
    Vec2 m_scrollDistance;  // last drag step, points; the inertia velocity per 1/60 s
    // Animation towards a target offset (relocation or animated set).
    bool m_animating = false;
    Vec2 m_animFrom, m_animTo;
    float m_animTime = 0, m_animDuration = 0;
    bool m_decelerating = false;
    ScrollViewDelegate* m_delegate = nullptr;          // not owned
    EventListenerTouchOneByOne* m_listener = nullptr;  // retained
};

}  // namespace extension
}  // namespace engine
