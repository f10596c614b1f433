// Listener factories and copies.
#include "engine/base/EventListener.h"

namespace engine {

// Each factory hands the new listener's only reference to the autorelease pool, so a caller that
// keeps the listener must retain it before the pool is next cleared. Clones come from the same
// factories and copy the callbacks, but not the enabled flag or the registration: a clone of a
// disabled, registered listener is enabled and unregistered.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() {
    auto* l = create();
    l->onTouchBegan = onTouchBegan;
    l->onTouchMoved = onTouchMoved;
    l->onTouchEnded = onTouchEnded;
    l->onTouchCancelled = onTouchCancelled;
    // The claimed touch ids are not copied, since touches in progress belong to the source
    // listener.
    l->m_swallowTouches = m_swallowTouches;
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* l = new EventListenerKeyboard();
    l->autorelease();
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::clone() {
    auto* l = create();
    l->onKeyPressed = onKeyPressed;
    l->onKeyReleased = onKeyReleased;
    return l;
}

EventListenerCustom* EventListenerCustom::create(
    const std::string& eventName, const std::function<void(EventCustom*)>& callback) {
    auto* l = new EventListenerCustom();
    l->m_eventName = eventName;
    l->m_callback = callback;
    l->autorelease();
    return l;
}

EventListenerCustom* EventListenerCustom::clone() {
    return create(m_eventName, m_callback);
}

}  // namespace engine
