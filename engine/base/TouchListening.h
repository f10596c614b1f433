// One way to wire a node's four touch handlers: a one-by-one touch listener
// whose began/moved/ended/cancelled call the given member functions (taking
// (Touch*) or (Touch*, Event*)), registered with scene-graph priority for the
// node and kept (retained) by the caller. Relies on the event dispatcher.
#pragma once

#include <functional>
#include <type_traits>

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListener.h"

namespace engine {

namespace detail {
// Calls a handler that takes the touch alone or the touch and the event.
template <typename T, typename Fn>
auto callTouchHandler(T* target, Fn fn, Touch* touch, Event* event) {
    if constexpr (std::is_invocable_v<Fn, T*, Touch*, Event*>) {
        return std::invoke(fn, target, touch, event);
    } else {
        return std::invoke(fn, target, touch);
    }
}
}  // namespace detail

// Returns the listener, retained once for the caller (release it when done).
template <typename T, typename Began, typename Moved, typename Ended, typename Cancelled>
EventListenerTouchOneByOne* listenToTouches(T* node, bool swallow, Began began, Moved moved,
                                            Ended ended, Cancelled cancelled) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    listener->onTouchBegan = [node, began](Touch* t, Event* e) {
        return detail::callTouchHandler(node, began, t, e);
    };
    listener->onTouchMoved = [node, moved](Touch* t, Event* e) {
        detail::callTouchHandler(node, moved, t, e);
    };
    listener->onTouchEnded = [node, ended](Touch* t, Event* e) {
        detail::callTouchHandler(node, ended, t, e);
    };
    listener->onTouchCancelled = [node, cancelled](Touch* t, Event* e) {
        detail::callTouchHandler(node, cancelled, t, e);
    };
    listener->retain();
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                          node);
    return listener;
}

}  // namespace engine
