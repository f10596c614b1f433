// Instant actions.
#include "engine/2d/ActionInstant.h"

#include "engine/2d/Node.h"

namespace engine {

// Runs actions that take effect in a single update, whatever time value it receives. Run on its
// own, an action is started, then its first step marks it done and calls update(1). Inside a
// Sequence, Spawn or Repeat the composite calls update(1) directly, so step() is bypassed and the
// done flag stays false.
void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float) {
    // Set before update(), so code called from there already sees the action as done.
    m_done = true;
    update(1.0f);
}

// The new object goes straight to the autorelease pool; create() methods fill in their fields
// afterwards, which is fine because the pool has not drained yet.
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
ActionInstant* Show::reverse() const {
    return Hide::create();
}
void Show::update(float) {
    if (m_target) {
        m_target->setVisible(true);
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
    if (m_target) {
        m_target->setVisible(false);
    }
}

ToggleVisibility* ToggleVisibility::create() {
    return make<ToggleVisibility>();
}
ToggleVisibility* ToggleVisibility::clone() const {
    return create();
}
// Depends on the state it finds, so two runs cancel out.
void ToggleVisibility::update(float) {
    if (m_target) {
        m_target->setVisible(!m_target->isVisible());
    }
}

Place* Place::create(const Vec2& position) {
    auto* a = make<Place>();
    a->m_position = position;
    return a;
}
Place* Place::clone() const {
    return create(m_position);
}
void Place::update(float) {
    if (m_target) {
        m_target->setPosition(m_position);
    }
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = make<RemoveSelf>();
    a->m_cleanup = cleanup;
    return a;
}
RemoveSelf* RemoveSelf::clone() const {
    return create(m_cleanup);
}
void RemoveSelf::update(float) {
    if (m_target) {
        m_target->removeFromParentAndCleanup(m_cleanup);
    }
}

CallFunc* CallFunc::create(const std::function<void()>& func) {
    auto* a = make<CallFunc>();
    a->m_function = func;
    return a;
}
CallFunc* CallFunc::clone() const {
    return create(m_function);
}
void CallFunc::update(float) {
    // Calling an empty std::function would throw, so an empty one makes this a no-op.
    if (m_function) {
        m_function();
    }
}

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& func) {
    auto* a = make<CallFuncN>();
    a->m_function = func;
    return a;
}
CallFuncN* CallFuncN::clone() const {
    return create(m_function);
}
void CallFuncN::update(float) {
    // The target is null once the action has been stopped; the function is then not called.
    if (m_function && m_target) {
        m_function(m_target);
    }
}

}  // namespace engine
