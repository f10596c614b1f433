// Event listeners. A listener is registered with the dispatcher either for
// a node (scene-graph priority: the topmost drawn node hears first; paused
// while the node is not running) or with a fixed priority (< 0 before the
// scene graph, > 0 after). Callbacks are plain std::function members.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Ref.h"

namespace engine {

class Node;
class Touch;

class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD, CUSTOM };

    Type getType() const { return m_type; }
    // A disabled listener receives nothing.
    void setEnabled(bool enabled) { m_isEnabled = enabled; }
    bool isEnabled() const { return m_isEnabled; }
    // The node of a scene-graph listener, null for fixed priority.
    Node* getAssociatedNode() const { return m_node; }
    int getFixedPriority() const { return m_fixedPriority; }
    bool isRegistered() const { return m_isRegistered; }
    virtual bool checkAvailable() = 0;
    virtual EventListener* clone() = 0;

protected:
    explicit EventListener(Type type) : m_type(type) {}

private:
    friend class EventDispatcher;

    Type m_type;
    bool m_isEnabled = true;
    bool m_isRegistered = false;  // true from add until remove
    Node* m_node = nullptr;       // not retained; the node unregisters on destruction
    int m_fixedPriority = 0;      // 0 for scene-graph listeners
    unsigned int m_order = 0;     // registration order, for stable ties
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    // Return true to claim the touch: moved/ended/cancelled then come here.
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    // A swallowing listener keeps the touches it claims from lower listeners.
    void setSwallowTouches(bool swallow) { m_swallowTouches = swallow; }
    bool isSwallowTouches() const { return m_swallowTouches; }
    bool checkAvailable() override { return static_cast<bool>(onTouchBegan); }
    EventListenerTouchOneByOne* clone() override;
    // Ids of the touches this listener has claimed and not yet seen end.
    const std::vector<int>& getClaimedTouchIds() const { return m_claimedTouches; }

private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}

    bool m_swallowTouches = false;
    std::vector<int> m_claimedTouches;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

    bool checkAvailable() override { return onKeyPressed || onKeyReleased; }
    EventListenerKeyboard* clone() override;

private:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
};

class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName,
                                       const std::function<void(EventCustom*)>& callback);

    const std::string& getEventName() const { return m_eventName; }
    bool checkAvailable() override { return static_cast<bool>(m_callback); }
    EventListenerCustom* clone() override;

private:
    friend class EventDispatcher;
    EventListenerCustom() : EventListener(Type::CUSTOM) {}

    std::string m_eventName;
    std::function<void(EventCustom*)> m_callback;
};

}  // namespace engine
