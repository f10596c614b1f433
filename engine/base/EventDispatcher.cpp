// Event delivery in priority order with claim/swallow for touches.
#include "engine/base/EventDispatcher.h"

#include <algorithm>

#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Touch.h"

namespace engine {

// Holds the registered listeners, with one retain each, and delivers events to them in priority
// order. dispatchEvent has sortedListeners pick and order the listeners for an event, then passes
// that list to the walk for the event's type. Callbacks may add, remove or dispatch again: removal
// only clears m_isRegistered, additions wait in m_toAdd, and finishDispatch settles both once
// m_inDispatch is back to 0. A listener removed during a walk therefore stays allocated, but its
// flags must be tested again just before it is called.
EventDispatcher::EventDispatcher() {
    // Room from the start for a screen's listeners, so registering and
    // removing them (tiles entering and leaving) does not grow the lists.
    m_listeners.reserve(kReservedListeners);
    m_toAdd.reserve(kReservedListeners);
    m_released.reserve(kReservedListeners);
}

EventDispatcher::~EventDispatcher() {
    for (EventListener* l : m_listeners) {
        l->release();
    }
    for (EventListener* l : m_toAdd) {
        l->release();
    }
}

// Stamps the listener with a rising order number that breaks ties between equal priorities, so one
// removed and added again moves behind its equals. During a dispatch a new listener goes to
// m_toAdd, which sortedListeners does not read, so it hears nothing until the outermost dispatch
// has finished, not even events sent from a callback.
void EventDispatcher::addListener(EventListener* listener) {
    listener->m_isRegistered = true;
    listener->m_order = ++m_nextOrder;
    // Removed and added again within one dispatch: still held, so registering is enough.
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end() ||
        std::find(m_toAdd.begin(), m_toAdd.end(), listener) != m_toAdd.end()) {
        return;
    }
    listener->retain();
    if (m_inDispatch > 0) {
        m_toAdd.push_back(listener);
    } else {
        m_listeners.push_back(listener);
    }
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!ENGINE_CHECK(listener && node, "events",
                      "a scene-graph listener needs a listener and a node; pass both")) {
        return;
    }
    if (!ENGINE_CHECK(!listener->m_isRegistered, "events",
                      "event listener added twice; use clone() for a second node")) {
        return;
    }
    if (!ENGINE_CHECK(listener->checkAvailable(), "events",
                      "event listener has no callback set; set onTouchBegan (or the key "
                      "callbacks) before adding it")) {
        return;
    }
    listener->m_node = node;
    listener->m_fixedPriority = 0;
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
    if (!ENGINE_CHECK(!listener->m_isRegistered, "events",
                      "event listener added twice; use clone() for a second registration")) {
        return;
    }
    if (!ENGINE_CHECK(listener->checkAvailable(), "events",
                      "event listener has no callback set; set its callbacks before adding it")) {
        return;
    }
    listener->m_node = nullptr;
    listener->m_fixedPriority = fixedPriority;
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
    if (!listener->m_isRegistered) {
        return;
    }
    listener->m_isRegistered = false;
    // Claims are dropped with the registration, so a listener added again later does not receive
    // the moves of a touch it claimed before.
    if (listener->m_type == EventListener::Type::TOUCH_ONE_BY_ONE) {
        static_cast<EventListenerTouchOneByOne*>(listener)->m_claimedTouches.clear();
    }
    m_hasRemovals = true;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) {
        return;
    }
    bool known = std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end() ||
                 std::find(m_toAdd.begin(), m_toAdd.end(), listener) != m_toAdd.end();
    if (!known) {
        return;
    }
    unregister(listener);
    if (m_inDispatch == 0) {
        finishDispatch();
    }
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
    // unregister() only marks, so neither list changes while it is walked; finishDispatch does the
    // erasing afterwards.
    for (EventListener* l : m_listeners) {
        if (l->m_type == type) {
            unregister(l);
        }
    }
    for (EventListener* l : m_toAdd) {
        if (l->m_type == type) {
            unregister(l);
        }
    }
    if (m_inDispatch == 0) {
        finishDispatch();
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) {
        return;
    }
    for (EventListener* l : m_listeners) {
        if (l->m_isRegistered && l->m_node == target) {
            unregister(l);
        }
    }
    for (EventListener* l : m_toAdd) {
        if (l->m_isRegistered && l->m_node == target) {
            unregister(l);
        }
    }
    if (recursive) {
        for (Node* child : target->getChildren()) {
            removeEventListenersForTarget(child, true);
        }
    }
    if (m_inDispatch == 0) {
        finishDispatch();
    }
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    auto match = [&](EventListener* l) {
        return l->m_type == EventListener::Type::CUSTOM &&
               static_cast<EventListenerCustom*>(l)->m_eventName == eventName;
    };
    for (EventListener* l : m_listeners) {
        if (match(l)) {
            unregister(l);
        }
    }
    for (EventListener* l : m_toAdd) {
        if (match(l)) {
            unregister(l);
        }
    }
    if (m_inDispatch == 0) {
        finishDispatch();
    }
}

void EventDispatcher::removeAllEventListeners() {
    for (EventListener* l : m_listeners) {
        unregister(l);
    }
    for (EventListener* l : m_toAdd) {
        unregister(l);
    }
    if (m_inDispatch == 0) {
        finishDispatch();
    }
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
    if (!listener || !listener->m_isRegistered || listener->m_node || fixedPriority == 0) {
        return;
    }
    // A dispatch already under way has sorted its list; the new priority counts from the next
    // sort.
    listener->m_fixedPriority = fixedPriority;
}

// Counts what is registered at this moment: inside a dispatch, a listener just added is included
// and one just removed is not, though the lists still await finishDispatch.
size_t EventDispatcher::getListenerCount() const {
    size_t n = 0;
    for (EventListener* l : m_listeners) {
        n += l->m_isRegistered ? 1 : 0;
    }
    for (EventListener* l : m_toAdd) {
        n += l->m_isRegistered ? 1 : 0;
    }
    return n;
}

// Drops removed listeners and takes in the ones added during the dispatch.
void EventDispatcher::finishDispatch() {
    // Removed listeners gather in m_released, whose capacity is kept from
    // call to call. Releasing one may destroy a node that removes more
    // listeners and comes back here: the nested call only gathers them.
    if (m_hasRemovals) {
        m_hasRemovals = false;
        // Returns true for a listener that is to be erased, and hands the dispatcher's retain on
        // it over to m_released. std::remove_if calls it once per element, so none is gathered
        // twice.
        auto keep = [&](EventListener* l) {
            if (l->m_isRegistered) {
                return false;
            }
            m_released.push_back(l);
            return true;
        };
        m_listeners.erase(std::remove_if(m_listeners.begin(), m_listeners.end(), keep),
                          m_listeners.end());
        m_toAdd.erase(std::remove_if(m_toAdd.begin(), m_toAdd.end(), keep), m_toAdd.end());
    }
    // Both lists are settled before anything is released. With two listeners, the second one
    // removed, and a third waiting in m_toAdd, m_listeners ends up with the first and third while
    // the second sits in m_released.
    m_listeners.insert(m_listeners.end(), m_toAdd.begin(), m_toAdd.end());
    m_toAdd.clear();
    if (m_releasingListeners) {
        return;
    }
    m_releasingListeners = true;
    // Indexed because a release can append and so move the vector's storage; size() is read anew
    // each round, which picks up the additions.
    for (size_t i = 0; i < m_released.size(); ++i) {
        m_released[i]->release();  // may append to m_released
    }
    m_released.clear();
    m_releasingListeners = false;
}

// Numbers nodes in drawing order: children with negative z first, then the node itself, then the
// rest, so a higher number is drawn later and lies on top. Leaf children at z -1, 0 and 2 get 0, 2
// and 3, and their parent gets 1. Sorting has to come first, since the first loop stops at the
// first child whose z is not negative.
void EventDispatcher::walkDrawOrder(Node* node, int& counter) {
    node->sortAllChildren();
    const auto& children = node->getChildren().data();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        walkDrawOrder(children[i], counter);
    }
    node->m_drawWalkIndex = counter++;
    node->m_drawWalkStamp = m_walkStamp;
    for (; i < children.size(); ++i) {
        walkDrawOrder(children[i], counter);
    }
}

void EventDispatcher::computeDrawOrder() {
    // A new stamp invalidates every index of earlier walks without touching them.
    if (++m_walkStamp == 0) {
        m_walkStamp = 1;
    }
    int counter = 0;
    if (Scene* scene = Director::getInstance()->getRunningScene()) {
        walkDrawOrder(scene, counter);
    }
}

bool EventDispatcher::isPaused(const EventListener* l) const {
    return l->m_node && !l->m_node->isRunning();
}

// Fills out with the registered listeners of one type, and for custom events of one name, in
// calling order. Listeners whose m_isEnabled is off stay in: that flag is read just before each
// call, so a callback can still change it for a later listener.
void EventDispatcher::sortedListeners(EventListener::Type type, const std::string* customName,
                                      std::vector<EventListener*>& out) {
    out.clear();
    bool anyNode = false;
    for (EventListener* l : m_listeners) {
        if (!l->m_isRegistered || l->m_type != type) {
            continue;
        }
        if (customName && static_cast<EventListenerCustom*>(l)->m_eventName != *customName) {
            continue;
        }
        if (l->m_node) {
            if (!l->m_node->isRunning()) {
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
        return l->m_node ? 1 : (l->m_fixedPriority < 0 ? 0 : 2);
    };
    // An index counts only if the latest walk wrote it; a node which that walk did not reach gives
    // -1.
    auto drawIndex = [this](const EventListener* l) {
        return l->m_node->m_drawWalkStamp == m_walkStamp ? l->m_node->m_drawWalkIndex : -1;
    };
    // Running nodes outside the running scene (none in practice) are not heard.
    out.erase(std::remove_if(out.begin(), out.end(),
                             [&](EventListener* l) { return l->m_node && drawIndex(l) < 0; }),
              out.end());
    // With fixed priorities -5 and 1 and nodes numbered 3 and 7, the order is -5, node 7, node 3,
    // then 1. Two listeners on one node have the same index and fall through to m_order, where the
    // one registered earlier goes first. That last key is needed because std::sort does not keep
    // the order of equal elements.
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
        } else if (a->m_fixedPriority != b->m_fixedPriority) {
            return a->m_fixedPriority < b->m_fixedPriority;
        }
        return a->m_order < b->m_order;
    });
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!m_isEnabled || !event) {
        return;
    }
    if (static_cast<size_t>(m_inDispatch) >= m_scratch.size()) {
        m_scratch.resize(static_cast<size_t>(m_inDispatch) + 1);
    }
    // m_inDispatch doubles as the buffer index: the outermost dispatch uses 0, one started from a
    // callback uses 1. The buffer is swapped out rather than referenced, since a nested dispatch
    // may resize m_scratch and move its elements.
    std::vector<EventListener*> listeners;
    listeners.swap(
        m_scratch[static_cast<size_t>(m_inDispatch)]);  // reuses the buffer of this depth
    ++m_inDispatch;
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
    // Lowered first, so the index below names the slot the buffer came from; clear() keeps the
    // capacity for the next event at this depth.
    --m_inDispatch;
    listeners.clear();
    m_scratch[static_cast<size_t>(m_inDispatch)].swap(listeners);
    if (m_inDispatch == 0) {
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

// BEGAN is offered in list order, and a listener whose onTouchBegan returns true records the
// touch's id; later phases go only to listeners holding that id. If a swallowing popup claims
// touch 3, the walk stops there, so listeners after it never hold 3 and do not hear its moves or
// its end.
void EventDispatcher::dispatchTouch(EventTouch* event,
                                    const std::vector<EventListener*>& listeners) {
    const EventTouch::EventCode code = event->getEventCode();
    for (Touch* touch : event->getTouches()) {
        event->resetStopped();
        const int id = touch->getID();
        for (EventListener* base : listeners) {
            auto* l = static_cast<EventListenerTouchOneByOne*>(base);
            if (!l->m_isRegistered) {
                continue;
            }
            if (code == EventTouch::EventCode::BEGAN) {
                if (!l->m_isEnabled || isPaused(l) || !l->onTouchBegan) {
                    continue;
                }
                event->setCurrentTarget(l->m_node);
                bool claimed = l->onTouchBegan(touch, event);
                // onTouchBegan may have removed its own listener. unregister() has then cleared
                // the claims, so no id is recorded, and the touch goes on to later listeners
                // unless the event was stopped.
                if (claimed && l->m_isRegistered) {
                    l->m_claimedTouches.push_back(id);
                    if (l->m_swallowTouches) {
                        break;
                    }
                }
            } else {
                auto it = std::find(l->m_claimedTouches.begin(), l->m_claimedTouches.end(), id);
                if (it == l->m_claimedTouches.end()) {
                    continue;
                }
                // ENDED and CANCELLED give up the claim even if the listener is disabled or
                // paused, so the id does not linger after the touch. The erase comes before the
                // callback, which could remove the listener and clear the list, leaving the
                // iterator invalid.
                if (code != EventTouch::EventCode::MOVED) {
                    l->m_claimedTouches.erase(it);
                }
                if (l->m_isEnabled && !isPaused(l)) {
                    event->setCurrentTarget(l->m_node);
                    const auto& callback = code == EventTouch::EventCode::MOVED ? l->onTouchMoved
                                           : code == EventTouch::EventCode::ENDED
                                               ? l->onTouchEnded
                                               : l->onTouchCancelled;
                    if (callback) {
                        callback(touch, event);
                    }
                }
                // Swallowing holds even when the callback was skipped: a disabled or paused
                // claimant still keeps its touch from later listeners.
                if (l->m_swallowTouches) {
                    break;
                }
            }
            if (event->isStopped()) {
                break;
            }
        }
    }
}

// Keys have no claims: the listeners get the key in order until one stops the event. One lacking
// the callback for this press or release is passed over.
void EventDispatcher::dispatchKeyboard(EventKeyboard* event,
                                       const std::vector<EventListener*>& listeners) {
    for (EventListener* base : listeners) {
        auto* l = static_cast<EventListenerKeyboard*>(base);
        if (!l->m_isRegistered || !l->m_isEnabled || isPaused(l)) {
            continue;
        }
        event->setCurrentTarget(l->m_node);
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
        if (!l->m_isRegistered || !l->m_isEnabled || isPaused(l)) {
            continue;
        }
        event->setCurrentTarget(l->m_node);
        if (l->m_callback) {
            // Removing the listener from within its own callback does not destroy the function
            // that is running, since the release waits for finishDispatch.
            l->m_callback(event);
        }
        if (event->isStopped()) {
            break;
        }
    }
}

}  // namespace engine
