// ScrollView: dragging, inertia, bounce-back and clipping.
#include "engine/extension/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListener.h"
#include "engine/base/Touch.h"
#include "engine/base/TouchListening.h"
#include "engine/renderer/DrawHelpers.h"
#include "engine/renderer/Renderer.h"

namespace engine {
namespace extension {

namespace {
// Scrolls by moving a container child inside a fixed view rect. Touch handlers move the container
// directly; after release, update() takes over and runs either inertia (m_decelerating) or a timed
// ease (m_animating), with inertia first when both are set. Drags, inertia, animations and direct
// sets go through setOffsetNow(), which calls didScroll() when the offset really changed. One
// touch is tracked at a time through m_touchId, where -1 means none.
constexpr float kTapSlop = 7.0f;         // points a touch may wander and still be a tap
// After one second 0.95 to the power of 60, about 5 percent of the speed, is left.
constexpr float kDeceleration = 0.95f;   // inertia kept per 1/60 s
constexpr float kStopSpeed = 0.5f;       // points per 1/60 s below which inertia ends
constexpr float kBounceDuration = 0.2f;  // seconds to spring back inside
constexpr float kOverdragFactor = 0.5f;  // drag past an edge moves half as far
}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* view = new ScrollView();
    view->initWithViewSize(viewSize, container);
    view->autorelease();
    return view;
}

ScrollView* ScrollView::create() {
    return create(Size(200, 200), nullptr);
}

ScrollView::~ScrollView() {
    if (m_listener) {
        if (m_eventDispatcher) {
            // The listener's callbacks refer to this view, so it is unregistered before the view
            // goes away.
            m_eventDispatcher->removeEventListener(m_listener);
        }
        m_listener->release();
    }
}

bool ScrollView::init() {
    return initWithViewSize(Size(200, 200), nullptr);
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Node::init()) {
        return false;
    }
    setContainer(container ? container : Node::create());
    setViewSize(viewSize);
    // A second init keeps the listener it has, so touches are not delivered twice.
    if (!m_listener) {
        m_listener =
            listenToTouches(this, true, &ScrollView::onTouchBegan, &ScrollView::onTouchMoved,
                            &ScrollView::onTouchEnded, &ScrollView::onTouchCancelled);
    }
    return true;
}

void ScrollView::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ScrollView::onExit() {
    // An ID left behind would make onTouchBegan() refuse later touches after the view enters
    // again.
    m_touchId = -1;
    m_dragging = false;
    m_decelerating = false;
    Node::onExit();
}

void ScrollView::setContainer(Node* container) {
    // Null keeps the present container, and passing the same one must not detach it, since that
    // could drop its last reference.
    if (!container || container == m_container) {
        return;
    }
    if (m_container) {
        m_container->removeFromParent();
    }
    m_container = container;
    // With the anchor at the bottom-left corner, the container's position is the content offset
    // itself; the range calculations rely on this.
    m_container->setIgnoreAnchorPointForPosition(false);
    m_container->setAnchorPoint(Vec2(0, 0));
    addChild(m_container);
    m_container->setPosition(0, 0);
}

void ScrollView::setViewSize(const Size& size) {
    m_viewSize = size;
    // Calls the Node version because this class's own setContentSize() resizes the container
    // instead.
    Node::setContentSize(size);
}

void ScrollView::setContentSize(const Size& size) {
    if (m_container) {
        m_container->setContentSize(size);
    }
}

const Size& ScrollView::getContentSize() const {
    return m_container ? m_container->getContentSize() : Node::getContentSize();
}

void ScrollView::setTouchEnabled(bool enabled) {
    m_touchEnabled = enabled;
    if (!enabled) {
        m_dragging = false;
        m_touchId = -1;
    }
}

void ScrollView::setSwallowTouches(bool swallow) {
    if (m_listener) {
        m_listener->setSwallowTouches(swallow);
    }
}

Vec2 ScrollView::getContentOffset() const {
    return m_container ? m_container->getPosition() : Vec2(0, 0);
}

Vec2 ScrollView::minContainerOffset() const {
    if (!m_container) {
        return Vec2(0, 0);
    }
    const Size& s = m_container->getContentSize();
    // A 200-point view on a 500-point container gives -300, the offset at which the container's
    // far edge meets the view's. Scale counts: at 2 the same container gives -800.
    float x = m_viewSize.width - s.width * m_container->getScaleX();
    float y = m_viewSize.height - s.height * m_container->getScaleY();
    // A container smaller than the view stays at its start.
    return Vec2(std::min(x, 0.0f), std::min(y, 0.0f));
}

Vec2 ScrollView::maxContainerOffset() const {
    return Vec2(0, 0);
}

Vec2 ScrollView::clampOffset(const Vec2& offset) const {
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    // std::clamp needs its lower bound not to exceed the upper one, hence the ordering of lo and
    // hi.
    return Vec2(std::clamp(offset.x, std::min(lo.x, hi.x), std::max(lo.x, hi.x)),
                std::clamp(offset.y, std::min(lo.y, hi.y), std::max(lo.y, hi.y)));
}

void ScrollView::setOffsetNow(const Vec2& offset) {
    if (!m_container) {
        return;
    }
    Vec2 current = m_container->getPosition();
    // An unchanged offset returns early, so the delegate is not called while the content rests.
    if (current.x == offset.x && current.y == offset.y) {
        return;
    }
    m_container->setPosition(offset);
    didScroll();
}

void ScrollView::didScroll() {
    if (m_delegate) {
        m_delegate->scrollViewDidScroll(this);
    }
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    // A bounceable view takes a target past the edges as given; otherwise it is clamped first.
    Vec2 target = m_bounceable ? offset : clampOffset(offset);
    m_decelerating = false;
    if (animated) {
        setContentOffsetInDuration(target, 0.15f);
        return;
    }
    m_animating = false;
    setOffsetNow(target);
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float duration) {
    m_decelerating = false;
    // A duration of zero or less jumps at once, which also keeps update() from dividing by zero.
    if (duration <= 0) {
        m_animating = false;
        setOffsetNow(offset);
        return;
    }
    m_animating = true;
    // Starting from the present offset lets a new animation replace a running one without a jump.
    m_animFrom = getContentOffset();
    m_animTo = offset;
    m_animTime = 0;
    m_animDuration = duration;
}

void ScrollView::startRelocate() {
    Vec2 current = getContentOffset();
    Vec2 inside = clampOffset(current);
    // The tolerance avoids starting an animation for a mere rounding difference.
    if (std::fabs(inside.x - current.x) > 0.01f || std::fabs(inside.y - current.y) > 0.01f) {
        setContentOffsetInDuration(inside, kBounceDuration);
    }
}

bool ScrollView::isNodeVisible(Node* node) const {
    if (!node || !m_container) {
        return false;
    }
    Vec2 offset = getContentOffset();
    // The view rect in container coordinates. With offset -300, scale 2 and a 200-point view it
    // spans 150 to 250. The node's box is compared without conversion, so node should be a direct
    // child of the container.
    Rect view(-offset.x / m_container->getScaleX(), -offset.y / m_container->getScaleY(),
              m_viewSize.width / m_container->getScaleX(),
              m_viewSize.height / m_container->getScaleY());
    return view.intersectsRect(node->getBoundingBox());
}

bool ScrollView::onTouchBegan(Touch* touch) {
    // A second finger is refused while one is being tracked.
    if (!m_touchEnabled || !isRunning() || m_touchId != -1) {
        return false;
    }
    // A hidden ancestor hides this view too, so the whole parent chain is checked.
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    Vec2 local = convertToNodeSpace(touch->getLocation());
    if (!Rect(0, 0, m_viewSize.width, m_viewSize.height).containsPoint(local)) {
        return false;
    }
    m_touchId = touch->getID();
    m_touchMoved = false;
    m_dragging = true;
    // Touching down catches moving content: both inertia and animation stop where they are.
    m_decelerating = false;
    m_animating = false;
    // Cleared so that this touch cannot inherit the speed of the previous one.
    m_scrollDistance = Vec2(0, 0);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (touch->getID() != m_touchId || !m_dragging) {
        return;
    }
    // Points are converted to this view's space, the one in which the container's position is
    // measured, so the content keeps up with the finger when a parent is scaled.
    Vec2 start = convertToNodeSpace(touch->getStartLocation());
    Vec2 now = convertToNodeSpace(touch->getLocation());
    Vec2 prev = convertToNodeSpace(touch->getPreviousLocation());
    if (!m_touchMoved) {
        float dx = now.x - start.x, dy = now.y - start.y;
        // Movement counts along the scroll axis, so sideways wander in a vertical view stays a
        // tap. With NONE the full distance counts: the touch can still become a drag although
        // nothing scrolls.
        float along = m_direction == Direction::HORIZONTAL ? std::fabs(dx)
                      : m_direction == Direction::VERTICAL ? std::fabs(dy)
                                                           : std::sqrt(dx * dx + dy * dy);
        if (along < kTapSlop) {
            return;
        }
        m_touchMoved = true;
        prev = start;  // the slop counts as movement, so the content follows the finger
    }
    Vec2 delta(now.x - prev.x, now.y - prev.y);
    if (m_direction == Direction::HORIZONTAL) {
        delta.y = 0;
    }
    if (m_direction == Direction::VERTICAL) {
        delta.x = 0;
    }
    if (m_direction == Direction::NONE) {
        delta = Vec2(0, 0);
    }
    // Kept before any overdrag damping; onTouchEnded() uses it as the starting inertia.
    m_scrollDistance = delta;
    Vec2 next(getContentOffset().x + delta.x, getContentOffset().y + delta.y);
    if (!m_bounceable) {
        next = clampOffset(next);
    } else {
        // Past an edge the content follows the finger at half speed.
        Vec2 inside = clampOffset(next);
        // From inside the range, a step that would end 20 points past an edge ends 10 past it.
        next = Vec2(inside.x + (next.x - inside.x) * kOverdragFactor,
                    inside.y + (next.y - inside.y) * kOverdragFactor);
        Vec2 cur = getContentOffset();
        Vec2 curInside = clampOffset(cur);
        // Once outside, the step is halved rather than the whole overshoot. At 10 past the edge a
        // 4-point drag gives 12; halving the total of 14 would pull the content back to 7.
        if (cur.x != curInside.x) {
            next.x = cur.x + delta.x * kOverdragFactor;
        }
        if (cur.y != curInside.y) {
            next.y = cur.y + delta.y * kOverdragFactor;
        }
    }
    setOffsetNow(next);
}

void ScrollView::onTouchEnded(Touch* touch) {
    if (touch->getID() != m_touchId) {
        return;
    }
    m_touchId = -1;
    m_dragging = false;
    // Inertia needs a real drag whose last step was not zero. Its end in update() also springs
    // back, so relocation starts here just for the other case.
    if (m_touchMoved && (m_scrollDistance.x != 0 || m_scrollDistance.y != 0)) {
        m_decelerating = true;
    } else {
        startRelocate();
    }
}

void ScrollView::onTouchCancelled(Touch* touch) {
    if (touch->getID() != m_touchId) {
        return;
    }
    m_touchId = -1;
    m_dragging = false;
    // A cancelled touch gets no inertia, but content left past an edge must still return.
    startRelocate();
}

void ScrollView::update(float dt) {
    if (m_decelerating) {
        // Elapsed time in units of 1/60 s keeps the speed independent of the frame rate: at dt =
        // 1/30 the step doubles and the speed is multiplied by 0.95 twice.
        float frames = dt * 60.0f;
        Vec2 next(getContentOffset().x + m_scrollDistance.x * frames,
                  getContentOffset().y + m_scrollDistance.y * frames);
        Vec2 inside = clampOffset(next);
        bool outside = inside.x != next.x || inside.y != next.y;
        if (outside && !m_bounceable) {
            next = inside;
            // Zero speed falls below kStopSpeed, so the inertia ends in this same call.
            m_scrollDistance = Vec2(0, 0);
        }
        // Past an edge the factor drops to 0.475 per 1/60 s, so a fling stops soon after crossing
        // it.
        float keep = std::pow(outside ? kDeceleration * 0.5f : kDeceleration, frames);
        m_scrollDistance = Vec2(m_scrollDistance.x * keep, m_scrollDistance.y * keep);
        setOffsetNow(next);
        if (std::fabs(m_scrollDistance.x) < kStopSpeed &&
            std::fabs(m_scrollDistance.y) < kStopSpeed) {
            m_decelerating = false;
            // If the content stopped outside, this starts the animation that the next update()
            // runs.
            startRelocate();
        }
    } else if (m_animating) {
        m_animTime += dt;
        // Capped so that a long frame cannot carry the content beyond the target.
        float t = std::min(1.0f, m_animTime / m_animDuration);
        // Halfway through the time, 0.75 of the distance is covered.
        float eased = 1 - (1 - t) * (1 - t);  // ease out
        setOffsetNow(Vec2(m_animFrom.x + (m_animTo.x - m_animFrom.x) * eased,
                          m_animFrom.y + (m_animTo.y - m_animFrom.y) * eased));
        if (t >= 1) {
            m_animating = false;
        }
    }
}

void ScrollView::visit(Renderer* renderer, const AffineTransform& parentTransform,
                       uint32_t parentFlags) {
    if (!isVisible()) {
        return;
    }
    if (!m_clipping || !renderer) {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // The four corners are transformed because a rotated view has no single min and max corner;
    // the clip is the upright box around them.
    AffineTransform world = AffineTransformConcat(getNodeToParentTransform(), parentTransform);
    float xs[4], ys[4];
    transformPoint(world, 0, 0, xs[0], ys[0]);
    transformPoint(world, m_viewSize.width, 0, xs[1], ys[1]);
    transformPoint(world, 0, m_viewSize.height, xs[2], ys[2]);
    transformPoint(world, m_viewSize.width, m_viewSize.height, xs[3], ys[3]);
    float minX = *std::min_element(xs, xs + 4), maxX = *std::max_element(xs, xs + 4);
    float minY = *std::min_element(ys, ys + 4), maxY = *std::max_element(ys, ys + 4);
    renderer->pushClip(ClipRect{minX, minY, maxX - minX, maxY - minY});
    Node::visit(renderer, parentTransform, parentFlags);
    // Must pair with pushClip(), or the clip would apply to whatever is drawn next.
    renderer->popClip();
}

}  // namespace extension
}  // namespace engine
