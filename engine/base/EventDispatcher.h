// The event dispatcher delivers touches, keys and custom events to the
// registered listeners in priority order: fixed priorities below 0, then
// scene-graph listeners from the topmost drawn node down (worked out from
// the running scene's draw order at every dispatch), then fixed priorities
// above 0. Listeners of nodes that are not running are skipped; visibility
// is not checked. A touch goes to the listeners in turn until one claims it
// (onTouchBegan returns true) and swallows it; its moves and end then go
// only to the listeners that claimed it. Listeners may be added or removed
// from inside a callback: additions hear from the next event on, removed
// listeners hear nothing more.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/EventListener.h"
#include "engine/base/Ref.h"

namespace engine {

class Node;

class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    // Registers for a node: heard in the node's draw order while it runs.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Registers with a fixed priority (not 0): < 0 before nodes, > 0 after.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForType(EventListener::Type type);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    void setPriority(EventListener* listener, int fixedPriority);

    // A disabled dispatcher delivers nothing.
    void setEnabled(bool enabled) { m_isEnabled = enabled; }
    bool isEnabled() const { return m_isEnabled; }

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // Number of registered listeners (all kinds).
    size_t getListenerCount() const;

private:
    void addListener(EventListener* listener);
    void unregister(EventListener* listener);
    // Fills out with the registered listeners of a type in delivery order.
    void sortedListeners(EventListener::Type type, const std::string* customName,
                         std::vector<EventListener*>& out);
    void computeDrawOrder();
    void walkDrawOrder(Node* node, int& counter);
    bool isPaused(const EventListener* listener) const;
    void dispatchTouch(EventTouch* event, const std::vector<EventListener*>& listeners);
    void dispatchKeyboard(EventKeyboard* event, const std::vector<EventListener*>& listeners);
    void dispatchCustom(EventCustom* event, const std::vector<EventListener*>& listeners);
    void finishDispatch();

    static constexpr size_t kReservedListeners = 256;

    std::vector<EventListener*> m_listeners;             // retained, registration order
    std::vector<EventListener*> m_toAdd;                 // retained, added during a dispatch
    std::vector<std::vector<EventListener*>> m_scratch;  // one delivery list per nesting depth
    unsigned int m_walkStamp =
        0;                 // id of the latest draw-order walk (stored in the nodes it reached)
    int m_inDispatch = 0;  // nesting depth of dispatchEvent
    bool m_hasRemovals = false;              // some listener was removed during a dispatch
    std::vector<EventListener*> m_released;  // removed, waiting for their release
    bool m_releasingListeners = false;       // finishDispatch is releasing m_released
    bool m_isEnabled = true;
    unsigned int m_nextOrder = 0;
};

}  // namespace engine
