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
constexpr float kTapSlop = 7.0f;         // points a touch may wander and still be a tap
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
    if (listener_) {
        if (_eventDispatcher) _eventDispatcher->removeEventListener(listener_);
        listener_->release();
    }
}

bool ScrollView::init() {
    return initWithViewSize(Size(200, 200), nullptr);
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Node::init()) return false;
    setContainer(container ? container : Node::create());
    setViewSize(viewSize);
    if (!listener_) {
        listener_ =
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
    touchId_ = -1;
    dragging_ = false;
    decelerating_ = false;
    Node::onExit();
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == container_) return;
    if (container_) container_->removeFromParent();
    container_ = container;
    container_->setIgnoreAnchorPointForPosition(false);
    container_->setAnchorPoint(Vec2(0, 0));
    addChild(container_);
    container_->setPosition(0, 0);
}

void ScrollView::setViewSize(const Size& size) {
    viewSize_ = size;
    Node::setContentSize(size);
}

void ScrollView::setContentSize(const Size& size) {
    if (container_) container_->setContentSize(size);
}

const Size& ScrollView::getContentSize() const {
    return container_ ? container_->getContentSize() : Node::getContentSize();
}

void ScrollView::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    if (!enabled) {
        dragging_ = false;
        touchId_ = -1;
    }
}

void ScrollView::setSwallowTouches(bool swallow) {
    if (listener_) listener_->setSwallowTouches(swallow);
}

Vec2 ScrollView::getContentOffset() const {
    return container_ ? container_->getPosition() : Vec2(0, 0);
}

Vec2 ScrollView::minContainerOffset() const {
    if (!container_) return Vec2(0, 0);
    const Size& s = container_->getContentSize();
    float x = viewSize_.width - s.width * container_->getScaleX();
    float y = viewSize_.height - s.height * container_->getScaleY();
    // A container smaller than the view stays at its start.
    return Vec2(std::min(x, 0.0f), std::min(y, 0.0f));
}

Vec2 ScrollView::maxContainerOffset() const {
    return Vec2(0, 0);
}

Vec2 ScrollView::clampOffset(const Vec2& offset) const {
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    return Vec2(std::clamp(offset.x, std::min(lo.x, hi.x), std::max(lo.x, hi.x)),
                std::clamp(offset.y, std::min(lo.y, hi.y), std::max(lo.y, hi.y)));
}

void ScrollView::setOffsetNow(const Vec2& offset) {
    if (!container_) return;
    Vec2 current = container_->getPosition();
    if (current.x == offset.x && current.y == offset.y) return;
    container_->setPosition(offset);
    didScroll();
}

void ScrollView::didScroll() {
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    Vec2 target = bounceable_ ? offset : clampOffset(offset);
    decelerating_ = false;
    if (animated) {
        setContentOffsetInDuration(target, 0.15f);
        return;
    }
    animating_ = false;
    setOffsetNow(target);
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float duration) {
    decelerating_ = false;
    if (duration <= 0) {
        animating_ = false;
        setOffsetNow(offset);
        return;
    }
    animating_ = true;
    animFrom_ = getContentOffset();
    animTo_ = offset;
    animTime_ = 0;
    animDuration_ = duration;
}

void ScrollView::startRelocate() {
    Vec2 current = getContentOffset();
    Vec2 inside = clampOffset(current);
    if (std::fabs(inside.x - current.x) > 0.01f || std::fabs(inside.y - current.y) > 0.01f)
        setContentOffsetInDuration(inside, kBounceDuration);
}

bool ScrollView::isNodeVisible(Node* node) const {
    if (!node || !container_) return false;
    Vec2 offset = getContentOffset();
    Rect view(-offset.x / container_->getScaleX(), -offset.y / container_->getScaleY(),
              viewSize_.width / container_->getScaleX(),
              viewSize_.height / container_->getScaleY());
    return view.intersectsRect(node->getBoundingBox());
}

bool ScrollView::onTouchBegan(Touch* touch) {
    if (!touchEnabled_ || !isRunning() || touchId_ != -1) return false;
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    Vec2 local = convertToNodeSpace(touch->getLocation());
    if (!Rect(0, 0, viewSize_.width, viewSize_.height).containsPoint(local)) return false;
    touchId_ = touch->getID();
    touchMoved_ = false;
    dragging_ = true;
    decelerating_ = false;
    animating_ = false;
    scrollDistance_ = Vec2(0, 0);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (touch->getID() != touchId_ || !dragging_) return;
    Vec2 start = convertToNodeSpace(touch->getStartLocation());
    Vec2 now = convertToNodeSpace(touch->getLocation());
    Vec2 prev = convertToNodeSpace(touch->getPreviousLocation());
    if (!touchMoved_) {
        float dx = now.x - start.x, dy = now.y - start.y;
        float along = direction_ == Direction::HORIZONTAL ? std::fabs(dx)
                      : direction_ == Direction::VERTICAL ? std::fabs(dy)
                                                          : std::sqrt(dx * dx + dy * dy);
        if (along < kTapSlop) return;
        touchMoved_ = true;
        prev = start;  // the slop counts as movement, so the content follows the finger
    }
    Vec2 delta(now.x - prev.x, now.y - prev.y);
    if (direction_ == Direction::HORIZONTAL) delta.y = 0;
    if (direction_ == Direction::VERTICAL) delta.x = 0;
    if (direction_ == Direction::NONE) delta = Vec2(0, 0);
    scrollDistance_ = delta;
    Vec2 next(getContentOffset().x + delta.x, getContentOffset().y + delta.y);
    if (!bounceable_) {
        next = clampOffset(next);
    } else {
        // Past an edge the content follows the finger at half speed.
        Vec2 inside = clampOffset(next);
        next = Vec2(inside.x + (next.x - inside.x) * kOverdragFactor,
                    inside.y + (next.y - inside.y) * kOverdragFactor);
        Vec2 cur = getContentOffset();
        Vec2 curInside = clampOffset(cur);
        if (cur.x != curInside.x) next.x = cur.x + delta.x * kOverdragFactor;
        if (cur.y != curInside.y) next.y = cur.y + delta.y * kOverdragFactor;
    }
    setOffsetNow(next);
}

void ScrollView::onTouchEnded(Touch* touch) {
    if (touch->getID() != touchId_) return;
    touchId_ = -1;
    dragging_ = false;
    if (touchMoved_ && (scrollDistance_.x != 0 || scrollDistance_.y != 0))
        decelerating_ = true;
    else
        startRelocate();
}

void ScrollView::onTouchCancelled(Touch* touch) {
    if (touch->getID() != touchId_) return;
    touchId_ = -1;
    dragging_ = false;
    startRelocate();
}

void ScrollView::update(float dt) {
    if (decelerating_) {
        float frames = dt * 60.0f;
        Vec2 next(getContentOffset().x + scrollDistance_.x * frames,
                  getContentOffset().y + scrollDistance_.y * frames);
        Vec2 inside = clampOffset(next);
        bool outside = inside.x != next.x || inside.y != next.y;
        if (outside && !bounceable_) {
            next = inside;
            scrollDistance_ = Vec2(0, 0);
        }
        float keep = std::pow(outside ? kDeceleration * 0.5f : kDeceleration, frames);
        scrollDistance_ = Vec2(scrollDistance_.x * keep, scrollDistance_.y * keep);
        setOffsetNow(next);
        if (std::fabs(scrollDistance_.x) < kStopSpeed &&
            std::fabs(scrollDistance_.y) < kStopSpeed) {
            decelerating_ = false;
            startRelocate();
        }
    } else if (animating_) {
        animTime_ += dt;
        float t = std::min(1.0f, animTime_ / animDuration_);
        float eased = 1 - (1 - t) * (1 - t);  // ease out
        setOffsetNow(Vec2(animFrom_.x + (animTo_.x - animFrom_.x) * eased,
                          animFrom_.y + (animTo_.y - animFrom_.y) * eased));
        if (t >= 1) animating_ = false;
    }
}

void ScrollView::visit(Renderer* renderer, const AffineTransform& parentTransform,
                       uint32_t parentFlags) {
    if (!isVisible()) return;
    if (!clipping_ || !renderer) {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    AffineTransform world = AffineTransformConcat(getNodeToParentTransform(), parentTransform);
    float xs[4], ys[4];
    transformPoint(world, 0, 0, xs[0], ys[0]);
    transformPoint(world, viewSize_.width, 0, xs[1], ys[1]);
    transformPoint(world, 0, viewSize_.height, xs[2], ys[2]);
    transformPoint(world, viewSize_.width, viewSize_.height, xs[3], ys[3]);
    float minX = *std::min_element(xs, xs + 4), maxX = *std::max_element(xs, xs + 4);
    float minY = *std::min_element(ys, ys + 4), maxY = *std::max_element(ys, ys + 4);
    renderer->pushClip(ClipRect{minX, minY, maxX - minX, maxY - minY});
    Node::visit(renderer, parentTransform, parentFlags);
    renderer->popClip();
}

}  // namespace extension
}  // namespace engine
