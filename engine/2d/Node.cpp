// Scene-graph node: tree, geometry, look, life cycle, timers and actions.
#include "engine/2d/Node.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/2d/ActionManager.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/base/Touch.h"

namespace engine {

namespace {
// One counter serves all nodes, so siblings with equal z compare by when each was last added or
// reordered.
unsigned int s_globalOrderOfArrival = 0;  // increases with every add or reorder
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}  // namespace

// The three managers are taken from the director once and kept as plain pointers. The destructor
// calls all of them, so they must outlive every node.
Node::Node() {
    Director* director = Director::getInstance();
    m_scheduler = director->getScheduler();
    m_actionManager = director->getActionManager();
    m_eventDispatcher = director->getEventDispatcher();
}

Node::~Node() {
    // A child that someone else retains outlives this node, so its back pointer is cleared here;
    // otherwise it would point at freed memory.
    for (Node* child : m_children) {
        child->m_parent = nullptr;
    }
    if (m_userObject) {
        m_userObject->release();
    }
    // The managers are keyed by this node's address, and the update callback captures it, so all
    // entries must go before the memory does.
    m_eventDispatcher->removeEventListenersForTarget(this);
    m_scheduler->unscheduleAllForTarget(this);
    m_actionManager->removeAllActionsFromTarget(this);
}

Node* Node::create() {
    auto* node = new Node();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool Node::init() {
    return true;
}

// ---- tree ----

void Node::addChild(Node* child) {
    if (child) {
        // Passing the child's own z-order and name keeps what was set on it before the add.
        addChild(child, child->m_localZOrder, child->m_name);
    }
}

void Node::addChild(Node* child, int localZOrder) {
    if (child) {
        addChild(child, localZOrder, child->m_name);
    }
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        return;
    }
    // This overload sets the tag and leaves the name alone; the name overload does the reverse.
    child->m_tag = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) {
        return;
    }
    child->m_name = name;
    insertChild(child, localZOrder);
}

// All addChild overloads end here. The child is listed and linked to its parent first, then takes
// its look from the parent, and enters last, so its onEnter already sees the parent and the final
// colours.
void Node::insertChild(Node* child, int z) {
    if (!ENGINE_CHECK(child != this, "node",
                      "addChild: node '%s' cannot be its own child; add it to another node",
                      m_name.c_str())) {
        return;
    }
    // A node has a single m_parent, so being listed under two parents would leave one list out of
    // step with that pointer.
    if (!ENGINE_CHECK(!child->m_parent, "node",
                      "addChild: node '%s' already has a parent; remove it from that one first",
                      child->m_name.c_str())) {
        return;
    }
    m_children.pushBack(child);
    child->m_localZOrder = z;
    child->m_orderOfArrival = ++s_globalOrderOfArrival;
    m_reorderChildDirty = true;
    child->setParent(this);
    // 255, like white below, is the neutral factor: without cascading the child shows its own
    // opacity and colour.
    child->updateDisplayedOpacity(m_cascadeOpacityEnabled ? m_displayedOpacity : 255);
    child->updateDisplayedColor(m_cascadeColorEnabled ? m_displayedColor : Color3B::WHITE);
    // Under a parent that isn't running the child waits; the parent's onEnter will enter it later.
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) {
        return;
    }
    // A node that is not a child of this one gives a negative index and is ignored.
    long index = m_children.getIndex(child);
    if (index >= 0) {
        detachChild(child, index, cleanup);
    }
}

// Order matters: the exit callbacks run while the child still has its parent, cleanup follows, and
// only then is the link cut. With cleanup false, its timers and actions stay registered, paused by
// onExit if it was running, so the node can be added again and resume them.
void Node::detachChild(Node* child, long, bool cleanup) {
    child->retain();  // exit callbacks may touch the tree
    if (m_running && child->m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    child->setParent(nullptr);
    // The index is looked up now and not taken from the caller, because the callbacks above may
    // have added, removed or sorted children.
    long index = m_children.getIndex(child);
    if (index >= 0) {
        m_children.erase(static_cast<size_t>(index));
    }
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) {
        removeChild(child, cleanup);
    }
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    Vector<Node*> children(m_children);  // keeps them alive through their callbacks
    for (Node* child : children) {
        // A callback of an earlier child may have removed this one already or moved it elsewhere;
        // it is then left alone.
        if (child->m_parent == this) {
            detachChild(child, 0, cleanup);
        }
    }
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) {
        m_parent->removeChild(this, cleanup);
    }
}

Node* Node::getChildByTag(int tag) const {
    // Returns the first match in the list's current order, which sortAllChildren can change, so
    // duplicate tags give no fixed winner.
    for (Node* child : m_children) {
        if (child->m_tag == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : m_children) {
        if (child->m_name == name) {
            return child;
        }
    }
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->m_parent) {
        n = n->m_parent;
    }
    // The walk ends at the root, which may be this node itself. The cast gives null when that root
    // is not a Scene, as in a detached subtree.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::sortAllChildren() {
    if (!m_reorderChildDirty) {
        return;
    }
    auto& v = m_children.data();
    // std::sort is not stable, so arrival has to break ties explicitly. Children given as (z,
    // arrival) (1, 5), (0, 7), (0, 6) end up as (0, 6), (0, 7), (1, 5).
    std::sort(v.begin(), v.end(), [](const Node* a, const Node* b) {
        return a->m_localZOrder != b->m_localZOrder ? a->m_localZOrder < b->m_localZOrder
                                                    : a->m_orderOfArrival < b->m_orderOfArrival;
    });
    m_reorderChildDirty = false;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->m_parent != this) {
        return;
    }
    child->m_localZOrder = localZOrder;
    // A fresh arrival number puts the child after its siblings of equal z, even when its z has not
    // changed.
    child->m_orderOfArrival = ++s_globalOrderOfArrival;
    m_reorderChildDirty = true;
}

void Node::setLocalZOrder(int localZOrder) {
    if (m_parent) {
        m_parent->reorderChild(this, localZOrder);
    } else {
        // With no parent there is no list to sort; the value is used when the node is added
        // without an explicit z.
        m_localZOrder = localZOrder;
    }
}

void Node::setUserObject(Ref* object) {
    // The new object is retained before the old one is released, so setting the same object again
    // can't free it in between.
    if (object) {
        object->retain();
    }
    if (m_userObject) {
        m_userObject->release();
    }
    m_userObject = object;
}

// ---- geometry ----

void Node::markTransformDirty() {
    m_transformDirty = true;
    m_transformUpdated = true;
}

void Node::setPosition(const Vec2& position) {
    if (m_position == position) {
        return;
    }
    m_position = position;
    markTransformDirty();
}

void Node::setPosition(float x, float y) {
    setPosition(Vec2(x, y));
}

void Node::getPosition(float* x, float* y) const {
    if (x) {
        *x = m_position.x;
    }
    if (y) {
        *y = m_position.y;
    }
}

void Node::setPositionX(float x) {
    // Goes through setPosition, so the equality check and any override of it apply.
    setPosition(Vec2(x, m_position.y));
}
void Node::setPositionY(float y) {
    setPosition(Vec2(m_position.x, y));
}

// Converts once, with the parent's size at the time of the call; a later resize of the parent does
// not move the node. In an 800x600 parent, (0.5, 0.25) becomes (400, 150). Without a parent the
// result is (0, 0).
void Node::setNormalizedPosition(const Vec2& position) {
    Size parentSize = m_parent ? m_parent->getContentSize() : Size::ZERO;
    setPosition(position.x * parentSize.width, position.y * parentSize.height);
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (m_anchorPoint == anchor) {
        return;
    }
    m_anchorPoint = anchor;
    m_anchorPointInPoints = Vec2(m_contentSize.width * anchor.x, m_contentSize.height * anchor.y);
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (m_ignoreAnchorPointForPosition == ignore) {
        return;
    }
    m_ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    if (m_contentSize == size) {
        return;
    }
    m_contentSize = size;
    // Keeps the pivot in step with the size: anchor (0.5, 0.5) on 200x100 gives (100, 50).
    // setAnchorPoint does the same from its side, so the order of the two calls doesn't matter.
    m_anchorPointInPoints = Vec2(size.width * m_anchorPoint.x, size.height * m_anchorPoint.y);
    markTransformDirty();
    m_contentSizeDirty = true;
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) {
    m_scaleX = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY) {
    m_scaleY = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    m_rotation = degrees;
    markTransformDirty();
}

void Node::setSkewX(float degrees) {
    m_skewX = degrees;
    markTransformDirty();
}

void Node::setSkewY(float degrees) {
    m_skewY = degrees;
    markTransformDirty();
}

// Under rotation or skew this is the upright rectangle around the transformed content, so it can
// be larger than the content. Children are not included.
Rect Node::getBoundingBox() const {
    return RectApplyAffineTransform(Rect(0, 0, m_contentSize.width, m_contentSize.height),
                                    getNodeToParentTransform());
}

// ---- transforms ----

const AffineTransform& Node::getNodeToParentTransform() const {
    if (!m_transformDirty) {
        return m_transform;
    }
    // Linear part: rotation (clockwise) * skew * scale.
    float c = 1.0f, s = 0.0f;
    // Most nodes are not rotated; they skip the trigonometry and get exact 1 and 0.
    if (m_rotation != 0.0f) {
        c = std::cos(m_rotation * kDegToRad);
        s = std::sin(m_rotation * kDegToRad);
    }
    const float kx = std::tan(m_skewX * kDegToRad);  // x' = x + kx*y
    const float ky = std::tan(m_skewY * kDegToRad);  // y' = ky*x + y
    // K * S as columns (x column, y column).
    const float ksa = m_scaleX, ksb = ky * m_scaleX;
    const float ksc = kx * m_scaleY, ksd = m_scaleY;
    // R = [c s; -s c] in row form: x' = c*x + s*y, y' = -s*x + c*y.
    const float a = c * ksa + s * ksb;
    const float b = -s * ksa + c * ksb;
    const float cc = c * ksc + s * ksd;
    const float d = -s * ksc + c * ksd;
    Vec2 pivot = m_position;
    if (m_ignoreAnchorPointForPosition) {
        // Ignoring the anchor shifts the pivot by the anchor offset, which the translation below
        // takes off again at scale 1 without rotation, so the bottom-left corner lands on the
        // position. Scaling and rotation still turn around the anchor.
        pivot += m_anchorPointInPoints;
    }
    const Vec2& ap = m_anchorPointInPoints;
    // The translation is chosen so that the anchor lands on the pivot. For size 100x50, anchor
    // (0.5, 0.5), position (200, 100) and scale 2, it is (200 - 100, 100 - 50) = (100, 50).
    m_transform = AffineTransform{
        a, b, cc, d, pivot.x - (a * ap.x + cc * ap.y), pivot.y - (b * ap.x + d * ap.y)};
    m_transformDirty = false;
    return m_transform;
}

AffineTransform Node::getParentToNodeTransform() const {
    return AffineTransformInvert(getNodeToParentTransform());
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Starts with the node's own matrix and applies each ancestor's after it, up to the root. It
    // uses current values, unlike m_modelViewTransform, which holds those of the last visit.
    for (const Node* p = m_parent; p; p = p->m_parent) {
        t = AffineTransformConcat(t, p->getNodeToParentTransform());
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return AffineTransformInvert(getNodeToWorldTransform());
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Plain node space has its origin at the bottom-left corner of the content; subtracting the
    // anchor offset moves the origin to the anchor. convertToWorldSpaceAR adds it back before
    // converting.
    return convertToNodeSpace(worldPoint) - m_anchorPointInPoints;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + m_anchorPointInPoints);
}

Vec2 Node::convertTouchToNodeSpace(Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

Vec2 Node::convertTouchToNodeSpaceAR(Touch* touch) const {
    return convertToNodeSpaceAR(touch->getLocation());
}

// ---- look ----

void Node::setVisible(bool visible) {
    if (m_visible == visible) {
        return;
    }
    m_visible = visible;
    if (visible) {
        // A hidden node is skipped by visit, so its first visit after being shown again reports
        // the transform as changed.
        m_transformUpdated = true;
    }
}

void Node::setOpacity(uint8_t opacity) {
    // The node's own value is stored separately from the displayed one, so a later change of the
    // parent can be applied without losing it.
    m_realOpacity = opacity;
    updateDisplayedOpacity(
        m_parent && m_parent->m_cascadeOpacityEnabled ? m_parent->m_displayedOpacity : 255);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The product is computed as int and then scaled back to 0-255, rounding down: 128 under a
    // parent at 128 gives 16384 / 255 = 64.
    m_displayedOpacity = static_cast<uint8_t>(m_realOpacity * parentOpacity / 255);
    if (m_cascadeOpacityEnabled) {
        for (Node* child : m_children) {
            child->updateDisplayedOpacity(m_displayedOpacity);
        }
    }
}

void Node::setColor(const Color3B& color) {
    m_realColor = color;
    updateDisplayedColor(m_parent && m_parent->m_cascadeColorEnabled ? m_parent->m_displayedColor
                                                                     : Color3B::WHITE);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    m_displayedColor = Color3B(static_cast<uint8_t>(m_realColor.r * parentColor.r / 255),
                               static_cast<uint8_t>(m_realColor.g * parentColor.g / 255),
                               static_cast<uint8_t>(m_realColor.b * parentColor.b / 255));
    if (m_cascadeColorEnabled) {
        for (Node* child : m_children) {
            child->updateDisplayedColor(m_displayedColor);
        }
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (m_cascadeOpacityEnabled == enabled) {
        return;
    }
    m_cascadeOpacityEnabled = enabled;
    for (Node* child : m_children) {
        // Switching off passes 255, which returns the children to their own opacity; switching on
        // applies this node's displayed value at once.
        child->updateDisplayedOpacity(enabled ? m_displayedOpacity : 255);
    }
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (m_cascadeColorEnabled == enabled) {
        return;
    }
    m_cascadeColorEnabled = enabled;
    for (Node* child : m_children) {
        child->updateDisplayedColor(enabled ? m_displayedColor : Color3B::WHITE);
    }
}

// ---- life cycle ----

// Calls fn on every child without copying the list: a child that a callback
// removes is not skipped past, and each child is kept alive through its call.
template <class Fn>
void Node::forEachChildSafely(Fn fn) {
    size_t i = 0;
    while (i < m_children.size()) {
        Node* child = m_children[i];
        child->retain();
        fn(child);
        // Advances only if the child is still in its slot. If it was removed, the next child has
        // moved into slot i and is handled next.
        if (i < m_children.size() && m_children[i] == child) {
            ++i;
        }
        child->release();
    }
}

void Node::onEnter() {
    if (m_running) {
        return;
    }
    // Set before the children are entered: a child added from one of their callbacks is then
    // entered by insertChild, and the check below stops it from entering twice.
    m_running = true;
    // Children added meanwhile have entered already; entering twice is ignored.
    forEachChildSafely([](Node* child) {
        if (!child->m_running) {
            child->onEnter();
        }
    });
    // Timers and actions added before entering were registered as paused; this starts them.
    resume();
}

void Node::onEnterTransitionDidFinish() {
    forEachChildSafely([](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart() {
    forEachChildSafely([](Node* child) { child->onExitTransitionDidStart(); });
}

void Node::onExit() {
    if (!m_running) {
        return;
    }
    pause();
    // Cleared before the children exit, so a child added from an exit callback does not enter a
    // node that is leaving.
    m_running = false;
    forEachChildSafely([](Node* child) {
        if (child->m_running) {
            child->onExit();
        }
    });
}

// Removes this node's timers and actions for good, whereas onExit only pauses them.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    forEachChildSafely([](Node* child) { child->cleanup(); });
}

// ---- drawing ----

void Node::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (!m_visible) {
        // Returns before the dirty flags are cleared, so changes made while hidden are still
        // reported on the next visible visit. The whole subtree is skipped.
        return;
    }
    // A change in an ancestor reaches all its visited descendants through these flags, since their
    // world transforms depend on it.
    uint32_t flags = parentFlags;
    if (m_transformUpdated) {
        flags |= FLAGS_TRANSFORM_DIRTY;
    }
    if (m_contentSizeDirty) {
        flags |= FLAGS_CONTENT_SIZE_DIRTY;
    }
    m_transformUpdated = false;
    m_contentSizeDirty = false;
    m_modelViewTransform = AffineTransformConcat(getNodeToParentTransform(), parentTransform);

    // Sorting must come first: the loops below rely on negative z values forming the front of the
    // list.
    sortAllChildren();
    const auto& children = m_children.data();
    size_t i = 0;
    for (; i < children.size() && children[i]->m_localZOrder < 0; ++i) {
        children[i]->visit(renderer, m_modelViewTransform, flags);
    }
    draw(renderer, m_modelViewTransform, flags);
    // i carries on from the first loop, so each child is visited once, with this node drawn
    // between the two groups.
    for (; i < children.size(); ++i) {
        children[i]->visit(renderer, m_modelViewTransform, flags);
    }
}

void Node::draw(Renderer*, const AffineTransform&, uint32_t) {}

// ---- scheduling ----

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
    // The last argument registers the callback as paused while the node isn't running; onEnter
    // resumes it. The other schedule calls and runAction pass the same flag.
    m_scheduler->scheduleUpdate([this](float dt) { update(dt); }, this, priority, !m_running);
}

void Node::unscheduleUpdate() {
    m_scheduler->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(SEL_SCHEDULE selector) {
    schedule(selector, 0.0f, REPEAT_FOREVER, 0.0f);
}

void Node::schedule(SEL_SCHEDULE selector, float interval) {
    schedule(selector, interval, REPEAT_FOREVER, 0.0f);
}

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
    m_scheduler->schedule(selector, this, interval, repeat, delay, !m_running);
}

void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) {
    // A repeat count of 0 means no further calls after the first, which comes after the delay.
    schedule(selector, 0.0f, 0, delay);
}

void Node::schedule(const std::function<void(float)>& callback, const std::string& key) {
    schedule(callback, 0.0f, REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval,
                    const std::string& key) {
    schedule(callback, interval, REPEAT_FOREVER, 0.0f, key);
}

// std::function objects can't be compared with each other, so the key is what identifies this
// timer to unschedule and isScheduled.
void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat,
                    float delay, const std::string& key) {
    m_scheduler->schedule(callback, this, interval, repeat, delay, !m_running, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay,
                        const std::string& key) {
    schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(SEL_SCHEDULE selector) {
    m_scheduler->unschedule(selector, this);
}

void Node::unschedule(const std::string& key) {
    m_scheduler->unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    // Takes every timer registered for this node, whether by selector, by key or through
    // scheduleUpdate.
    m_scheduler->unscheduleAllForTarget(this);
}

bool Node::isScheduled(SEL_SCHEDULE selector) const {
    return m_scheduler->isScheduled(selector, this);
}

bool Node::isScheduled(const std::string& key) const {
    return m_scheduler->isScheduled(key, this);
}

void Node::pause() {
    m_scheduler->pauseTarget(this);
    m_actionManager->pauseTarget(this);
}

void Node::resume() {
    m_scheduler->resumeTarget(this);
    m_actionManager->resumeTarget(this);
}

// ---- actions ----

Action* Node::runAction(Action* action) {
    if (action) {
        m_actionManager->addAction(action, this, !m_running);
    }
    // Hands the action back so that the caller can keep it or tag it; null is passed through
    // without being added.
    return action;
}

void Node::stopAllActions() {
    m_actionManager->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    m_actionManager->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    m_actionManager->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    m_actionManager->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return m_actionManager->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return m_actionManager->getNumberOfRunningActionsInTarget(this);
}

}  // namespace engine
