// Events the dispatcher delivers: touches, keys and named custom events.
// A listener may stop an event's propagation to lower listeners.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

// Carries one input or named message from its sender to the listener callbacks. The base class
// holds a type tag, a stop flag and the current target; the subclasses add touches, a key, or a
// name with user data. EventDispatcher reads the tag to choose the cast and the listener list,
// sets the target before a callback and checks the flag after it.
class Node;
class Touch;

class Event : public Ref {
public:
    enum class Type { TOUCH, KEYBOARD, CUSTOM };

    explicit Event(Type type) : m_type(type) {}
    Type getType() const { return m_type; }
    // No listener after the current one receives the event.
    void stopPropagation() { m_isStopped = true; }
    bool isStopped() const { return m_isStopped; }
    // The node of the listener being called (null for fixed-priority listeners).
    Node* getCurrentTarget() const { return m_currentTarget; }
    void setCurrentTarget(Node* target) { m_currentTarget = target; }
    void resetStopped() { m_isStopped = false; }

private:
    Type m_type;
    bool m_isStopped = false;
    Node* m_currentTarget = nullptr;
};

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch() : Event(Type::TOUCH) {}
    EventCode getEventCode() const { return m_eventCode; }
    void setEventCode(EventCode code) { m_eventCode = code; }
    const std::vector<Touch*>& getTouches() const { return m_touches; }
    // The one touch of this event (a reused event keeps its list's room).
    void setTouch(Touch* touch) { m_touches.assign(1, touch); }

private:
    EventCode m_eventCode = EventCode::BEGAN;
    std::vector<Touch*> m_touches;  // not retained; alive for the dispatch
};

class EventKeyboard : public Event {
public:
    // Key codes; the back key (Escape on desktop) is 6 and the menu key is 15.
    enum class KeyCode {
        KEY_NONE = 0,
        KEY_PAUSE = 1,
        KEY_SCROLL_LOCK = 2,
        KEY_PRINT = 3,
        KEY_SYSREQ = 4,
        KEY_BREAK = 5,
        KEY_ESCAPE = 6,
        // Same value as KEY_ESCAPE, so a switch cannot have a case for both.
        KEY_BACK = 6,
        KEY_BACKSPACE = 7,
        KEY_TAB = 8,
        KEY_BACK_TAB = 9,
        KEY_RETURN = 10,
        KEY_CAPS_LOCK = 11,
        KEY_SHIFT = 12,
        KEY_CTRL = 13,
        KEY_ALT = 14,
        KEY_MENU = 15,
        KEY_HYPER = 16,
        KEY_INSERT = 17,
        KEY_HOME = 18,
        KEY_PG_UP = 19,
        KEY_DELETE = 20,
        KEY_END = 21,
        KEY_PG_DOWN = 22,
        KEY_LEFT_ARROW = 23,
        KEY_RIGHT_ARROW = 24,
        KEY_UP_ARROW = 25,
        KEY_DOWN_ARROW = 26,
        KEY_SPACE = 27,
        KEY_ENTER = 28,
        KEY_F1 = 29,
        // Counts on from 29, so KEY_F12 is 40, just below KEY_0.
        KEY_F2,
        KEY_F3,
        KEY_F4,
        KEY_F5,
        KEY_F6,
        KEY_F7,
        KEY_F8,
        KEY_F9,
        KEY_F10,
        KEY_F11,
        KEY_F12,
        KEY_0 = 41,
        KEY_1,
        KEY_2,
        KEY_3,
        KEY_4,
        KEY_5,
        KEY_6,
        KEY_7,
        KEY_8,
        KEY_9,
        KEY_A = 51,
        // Letters are consecutive: A to Z run from 51 to 76.
        KEY_B,
        KEY_C,
        KEY_D,
        KEY_E,
        KEY_F,
        KEY_G,
        KEY_H,
        KEY_I,
        KEY_J,
        KEY_K,
        KEY_L,
        KEY_M,
        KEY_N,
        KEY_O,
        KEY_P,
        KEY_Q,
        KEY_R,
        KEY_S,
        KEY_T,
        KEY_U,
        KEY_V,
        KEY_W,
        KEY_X,
        KEY_Y,
        KEY_Z,
    };

    EventKeyboard(KeyCode keyCode, bool isPressed)
        : Event(Type::KEYBOARD), m_keyCode(keyCode), m_isPressed(isPressed) {}
    KeyCode getKeyCode() const { return m_keyCode; }
    bool isPressed() const { return m_isPressed; }

private:
    KeyCode m_keyCode;
    bool m_isPressed;
};

class EventCustom : public Event {
public:
    explicit EventCustom(const std::string& eventName)
        : Event(Type::CUSTOM), m_eventName(eventName) {}
    const std::string& getEventName() const { return m_eventName; }
    void setUserData(void* data) { m_userData = data; }
    void* getUserData() const { return m_userData; }

private:
    std::string m_eventName;
    void* m_userData = nullptr;
};

}  // namespace engine
