// Instant actions.
#include "engine/2d/ActionInstant.h"

#include "engine/2d/Node.h"

namespace engine {

// Clearing _done lets the same action object be started and run again.
void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _done = false;
}

// The time step is ignored. _done is set before update(), so code called from there already sees
// the action as done. Sequence, Spawn and Repeat call update() directly, so _done stays false for
// an action they run.
void ActionInstant::step(float) {
    _done = true;
    update(1.0f);
}

// Default-constructs the action and autoreleases it, so a caller that wants to keep it has to
// retain it. Parameters are filled in afterwards by each create().
template <class T>
static T* make() {
    auto* a = new T();
    a->autorelease();
    return a;
}

Show* Show::create() {
    return make<Show>();
}
Show* Show::clone() const {
    return create();
}
// The opposite action, not an undo: a node that was visible before Show ends up hidden after the
// reverse.
ActionInstant* Show::reverse() const {
    return Hide::create();
}
void Show::update(float) {
    if (_target) {
        _target->setVisible(true);
    }
}

Hide* Hide::create() {
    return make<Hide>();
}
Hide* Hide::clone() const {
    return create();
}
ActionInstant* Hide::reverse() const {
    return Show::create();
}
void Hide::update(float) {
    if (_target) {
        _target->setVisible(false);
    }
}

ToggleVisibility* ToggleVisibility::create() {
    return make<ToggleVisibility>();
}
ToggleVisibility* ToggleVisibility::clone() const {
    return create();
}
// Depends on the visibility found when it runs, so running it twice leaves the node as it was. It
// keeps the inherited reverse(), which returns nullptr, and so a Sequence holding it cannot be
// reversed.
void ToggleVisibility::update(float) {
    if (_target) {
        _target->setVisible(!_target->isVisible());
    }
}

Place* Place::create(const Vec2& position) {
    auto* a = make<Place>();
    a->_position = position;
    return a;
}
Place* Place::clone() const {
    return create(_position);
}
void Place::update(float) {
    if (_target) {
        _target->setPosition(_position);
    }
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = make<RemoveSelf>();
    a->_cleanup = cleanup;
    return a;
}
RemoveSelf* RemoveSelf::clone() const {
    return create(_cleanup);
}
void RemoveSelf::update(float) {
    if (_target) {
        _target->removeFromParentAndCleanup(_cleanup);
    }
}

CallFunc* CallFunc::create(const std::function<void()>& func) {
    auto* a = make<CallFunc>();
    a->_function = func;
    return a;
}
// The copy of the function has its own by-value captures, but whatever is captured by pointer or
// reference is shared with the original.
CallFunc* CallFunc::clone() const {
    return create(_function);
}
// Calling an empty std::function would throw, so an empty one makes this a no-op. The target is
// not needed and not checked.
void CallFunc::update(float) {
    if (_function) {
        _function();
    }
}

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& func) {
    auto* a = make<CallFuncN>();
    a->_function = func;
    return a;
}
CallFuncN* CallFuncN::clone() const {
    return create(_function);
}
// The function is skipped without a target, so it never receives a null node.
void CallFuncN::update(float) {
    if (_function && _target) {
        _function(_target);
    }
}

}  // namespace engine
