// Event delivery in priority order with claim/swallow for touches.
#include "engine/base/EventDispatcher.h"

#include <algorithm>

#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Touch.h"

namespace engine {

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    for (EventListener* l : _listeners) {
        l->release();
    }
    for (EventListener* l : _toAdd) {
        l->release();
    }
}

void EventDispatcher::addListener(EventListener* listener) {
    listener->_isRegistered = true;
    listener->_order = ++_nextOrder;
    // Removed and added again within one dispatch: still held, so registering is enough.
    if (std::find(_listeners.begin(), _listeners.end(), listener) != _listeners.end() ||
        std::find(_toAdd.begin(), _toAdd.end(), listener) != _toAdd.end()) {
        return;
    }
    listener->retain();
    if (_inDispatch > 0) {
        _toAdd.push_back(listener);
    } else {
        _listeners.push_back(listener);
    }
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!ENGINE_CHECK(listener && node, "events",
                      "a scene-graph listener needs a listener and a node; pass both")) {
        return;
    }
    if (!ENGINE_CHECK(!listener->_isRegistered, "events",
                      "event listener added twice; use clone() for a second node")) {
        return;
    }
    if (!ENGINE_CHECK(listener->checkAvailable(), "events",
                      "event listener has no callback set; set onTouchBegan (or the key "
                      "callbacks) before adding it")) {
        return;
    }
    listener->_node = node;
    listener->_fixedPriority = 0;
    addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener,
                                                        int fixedPriority) {
    if (!ENGINE_CHECK(listener, "events", "a fixed-priority listener cannot be null")) {
        return;
    }
    if (!ENGINE_CHECK(fixedPriority != 0, "events",
                      "fixed priority 0 is reserved for scene-graph listeners; use a priority "
                      "below or above 0")) {
        return;
    }
    if (!ENGINE_CHECK(!listener->_isRegistered, "events",
                      "event listener added twice; use clone() for a second registration")) {
        return;
    }
    if (!ENGINE_CHECK(listener->checkAvailable(), "events",
                      "event listener has no callback set; set its callbacks before adding it")) {
        return;
    }
    listener->_node = nullptr;
    listener->_fixedPriority = fixedPriority;
    addListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(
    const std::string& eventName, const std::function<void(EventCustom*)>& callback) {
    EventListenerCustom* l = EventListenerCustom::create(eventName, callback);
    addEventListenerWithFixedPriority(l, 1);
    return l;
}

// Marks a listener removed; it is released once no dispatch is running.
void EventDispatcher::unregister(EventListener* listener) {
    if (!listener->_isRegistered) {
        return;
    }
    listener->_isRegistered = false;
    if (listener->_type == EventListener::Type::TOUCH_ONE_BY_ONE) {
        static_cast<EventListenerTouchOneByOne*>(listener)->_claimedTouches.clear();
    }
    _hasRemovals = true;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) {
        return;
    }
    bool known = std::find(_listeners.begin(), _listeners.end(), listener) != _listeners.end() ||
                 std::find(_toAdd.begin(), _toAdd.end(), listener) != _toAdd.end();
    if (!known) {
        return;
    }
    unregister(listener);
    if (_inDispatch == 0) {
        finishDispatch();
    }
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
    for (EventListener* l : _listeners) {
        if (l->_type == type) {
            unregister(l);
        }
    }
    for (EventListener* l : _toAdd) {
        if (l->_type == type) {
            unregister(l);
        }
    }
    if (_inDispatch == 0) {
        finishDispatch();
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) {
        return;
    }
    for (EventListener* l : _listeners) {
        if (l->_isRegistered && l->_node == target) {
            unregister(l);
        }
    }
    for (EventListener* l : _toAdd) {
        if (l->_isRegistered && l->_node == target) {
            unregister(l);
        }
    }
    if (recursive) {
        for (Node* child : target->getChildren()) {
            removeEventListenersForTarget(child, true);
        }
    }
    if (_inDispatch == 0) {
        finishDispatch();
    }
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    auto match = [&](EventListener* l) {
        return l->_type == EventListener::Type::CUSTOM &&
               static_cast<EventListenerCustom*>(l)->_eventName == eventName;
    };
    for (EventListener* l : _listeners) {
        if (match(l)) {
            unregister(l);
        }
    }
    for (EventListener* l : _toAdd) {
        if (match(l)) {
            unregister(l);
        }
    }
    if (_inDispatch == 0) {
        finishDispatch();
    }
}

void EventDispatcher::removeAllEventListeners() {
    for (EventListener* l : _listeners) {
        unregister(l);
    }
    for (EventListener* l : _toAdd) {
        unregister(l);
    }
    if (_inDispatch == 0) {
        finishDispatch();
    }
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
    if (!listener || !listener->_isRegistered || listener->_node || fixedPriority == 0) {
        return;
    }
    listener->_fixedPriority = fixedPriority;
}

size_t EventDispatcher::getListenerCount() const {
    size_t n = 0;
    for (EventListener* l : _listeners) {
        n += l->_isRegistered ? 1 : 0;
    }
    for (EventListener* l : _toAdd) {
        n += l->_isRegistered ? 1 : 0;
    }
    return n;
}

// Drops removed listeners and takes in the ones added during the dispatch.
void EventDispatcher::finishDispatch() {
    // Removed listeners gather in _released, whose capacity is kept from
    // call to call. Releasing one may destroy a node that removes more
    // listeners and comes back here: the nested call only gathers them.
    if (_hasRemovals) {
        _hasRemovals = false;
        auto keep = [&](EventListener* l) {
            if (l->_isRegistered) {
                return false;
            }
            _released.push_back(l);
            return true;
        };
        _listeners.erase(std::remove_if(_listeners.begin(), _listeners.end(), keep),
                         _listeners.end());
        _toAdd.erase(std::remove_if(_toAdd.begin(), _toAdd.end(), keep), _toAdd.end());
    }
    _listeners.insert(_listeners.end(), _toAdd.begin(), _toAdd.end());
    _toAdd.clear();
    if (_releasingListeners) {
        return;
    }
    _releasingListeners = true;
    for (size_t i = 0; i < _released.size(); ++i) {
        _released[i]->release();  // may append to _released
    }
    _released.clear();
    _releasingListeners = false;
}

void EventDispatcher::walkDrawOrder(Node* node, int& counter) {
    node->sortAllChildren();
    const auto& children = node->getChildren().data();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        walkDrawOrder(children[i], counter);
    }
    node->_drawWalkIndex = counter++;
    node->_drawWalkStamp = _walkStamp;
    for (; i < children.size(); ++i) {
        walkDrawOrder(children[i], counter);
    }
}

void EventDispatcher::computeDrawOrder() {
    // A new stamp invalidates every index of earlier walks without touching them.
    if (++_walkStamp == 0) {
        _walkStamp = 1;
    }
    int counter = 0;
    if (Scene* scene = Director::getInstance()->getRunningScene()) {
        walkDrawOrder(scene, counter);
    }
}

bool EventDispatcher::isPaused(const EventListener* l) const {
    return l->_node && !l->_node->isRunning();
}

void EventDispatcher::sortedListeners(EventListener::Type type, const std::string* customName,
                                      std::vector<EventListener*>& out) {
    out.clear();
    bool anyNode = false;
    for (EventListener* l : _listeners) {
        if (!l->_isRegistered || l->_type != type) {
            continue;
        }
        if (customName && static_cast<EventListenerCustom*>(l)->_eventName != *customName) {
            continue;
        }
        if (l->_node) {
            if (!l->_node->isRunning()) {
                continue;
            }
            anyNode = true;
        }
        out.push_back(l);
    }
    if (anyNode) {
        computeDrawOrder();
    }
    // Group 0: fixed < 0; group 1: nodes, topmost first; group 2: fixed > 0.
    auto group = [](const EventListener* l) {
        return l->_node ? 1 : (l->_fixedPriority < 0 ? 0 : 2);
    };
    auto drawIndex = [this](const EventListener* l) {
        return l->_node->_drawWalkStamp == _walkStamp ? l->_node->_drawWalkIndex : -1;
    };
    // Running nodes outside the running scene (none in practice) are not heard.
    out.erase(std::remove_if(out.begin(), out.end(),
                             [&](EventListener* l) { return l->_node && drawIndex(l) < 0; }),
              out.end());
    std::sort(out.begin(), out.end(), [&](const EventListener* a, const EventListener* b) {
        int ga = group(a), gb = group(b);
        if (ga != gb) {
            return ga < gb;
        }
        if (ga == 1) {
            int da = drawIndex(a), db = drawIndex(b);
            if (da != db) {
                return da > db;
            }
        } else if (a->_fixedPriority != b->_fixedPriority) {
            return a->_fixedPriority < b->_fixedPriority;
        }
        return a->_order < b->_order;
    });
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!_isEnabled || !event) {
        return;
    }
    if (static_cast<size_t>(_inDispatch) >= _scratch.size()) {
        _scratch.resize(static_cast<size_t>(_inDispatch) + 1);
    }
    std::vector<EventListener*> listeners;
    listeners.swap(_scratch[static_cast<size_t>(_inDispatch)]);  // reuses the buffer of this depth
    ++_inDispatch;
    event->retain();  // callbacks may drop the last outside reference
    switch (event->getType()) {
        case Event::Type::TOUCH:
            sortedListeners(EventListener::Type::TOUCH_ONE_BY_ONE, nullptr, listeners);
            dispatchTouch(static_cast<EventTouch*>(event), listeners);
            break;
        case Event::Type::KEYBOARD:
            sortedListeners(EventListener::Type::KEYBOARD, nullptr, listeners);
            dispatchKeyboard(static_cast<EventKeyboard*>(event), listeners);
            break;
        case Event::Type::CUSTOM: {
            auto* custom = static_cast<EventCustom*>(event);
            sortedListeners(EventListener::Type::CUSTOM, &custom->getEventName(), listeners);
            dispatchCustom(custom, listeners);
            break;
        }
    }
    --_inDispatch;
    listeners.clear();
    _scratch[static_cast<size_t>(_inDispatch)].swap(listeners);
    if (_inDispatch == 0) {
        finishDispatch();
    }
    event->release();
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    auto* event = new EventCustom(eventName);
    event->setUserData(userData);
    dispatchEvent(event);
    event->release();
}

void EventDispatcher::dispatchTouch(EventTouch* event,
                                    const std::vector<EventListener*>& listeners) {
    const EventTouch::EventCode code = event->getEventCode();
    for (Touch* touch : event->getTouches()) {
        event->resetStopped();
        const int id = touch->getID();
        for (EventListener* base : listeners) {
            auto* l = static_cast<EventListenerTouchOneByOne*>(base);
            if (!l->_isRegistered) {
                continue;
            }
            if (code == EventTouch::EventCode::BEGAN) {
                if (!l->_isEnabled || isPaused(l) || !l->onTouchBegan) {
                    continue;
                }
                event->setCurrentTarget(l->_node);
                bool claimed = l->onTouchBegan(touch, event);
                if (claimed && l->_isRegistered) {
                    l->_claimedTouches.push_back(id);
                    if (l->_swallowTouches) {
                        break;
                    }
                }
            } else {
                auto it = std::find(l->_claimedTouches.begin(), l->_claimedTouches.end(), id);
                if (it == l->_claimedTouches.end()) {
                    continue;
                }
                if (code != EventTouch::EventCode::MOVED) {
                    l->_claimedTouches.erase(it);
                }
                if (l->_isEnabled && !isPaused(l)) {
                    event->setCurrentTarget(l->_node);
                    const auto& callback = code == EventTouch::EventCode::MOVED ? l->onTouchMoved
                                           : code == EventTouch::EventCode::ENDED
                                               ? l->onTouchEnded
                                               : l->onTouchCancelled;
                    if (callback) {
                        callback(touch, event);
                    }
                }
                if (l->_swallowTouches) {
                    break;
                }
            }
            if (event->isStopped()) {
                break;
            }
        }
    }
}

void EventDispatcher::dispatchKeyboard(EventKeyboard* event,
                                       const std::vector<EventListener*>& listeners) {
    for (EventListener* base : listeners) {
        auto* l = static_cast<EventListenerKeyboard*>(base);
        if (!l->_isRegistered || !l->_isEnabled || isPaused(l)) {
            continue;
        }
        event->setCurrentTarget(l->_node);
        const auto& callback = event->isPressed() ? l->onKeyPressed : l->onKeyReleased;
        if (callback) {
            callback(event->getKeyCode(), event);
        }
        if (event->isStopped()) {
            break;
        }
    }
}

void EventDispatcher::dispatchCustom(EventCustom* event,
                                     const std::vector<EventListener*>& listeners) {
    for (EventListener* base : listeners) {
        auto* l = static_cast<EventListenerCustom*>(base);
        if (!l->_isRegistered || !l->_isEnabled || isPaused(l)) {
            continue;
        }
        event->setCurrentTarget(l->_node);
        if (l->_callback) {
            l->_callback(event);
        }
        if (event->isStopped()) {
            break;
        }
    }
}

}  // namespace engine
