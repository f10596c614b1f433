// Reference counting for every engine object. A new object starts with one
// reference; autorelease() hands that reference to the current pool, which
// drops it at the end of the frame. Parents, Vectors and managers retain.
#pragma once

namespace engine {

class Ref {
public:
    // Adds one reference.
    void retain();
    // Drops one reference; deletes the object when none is left.
    void release();
    // Hands one reference to the current autorelease pool.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return m_referenceCount; }

    virtual ~Ref();

protected:
    Ref() = default;
    Ref(const Ref&) : m_referenceCount(1) {}
    Ref& operator=(const Ref&) { return *this; }

    unsigned int m_referenceCount = 1;  // > 0 while the object is alive
};

// Member-function pointer types used by the scheduler, notifications and menus.
class Node;
using SEL_SCHEDULE = void (Ref::*)(float);
using SEL_CallFuncO = void (Ref::*)(Ref*);
using SEL_CallFunc = void (Ref::*)();
using SEL_CallFuncN = void (Ref::*)(Node*);

}  // namespace engine

// Member pointers cannot be parenthesised: NOLINTBEGIN(bugprone-macro-parentheses)
#define schedule_selector(_SELECTOR) static_cast<engine::SEL_SCHEDULE>(&_SELECTOR)
#define callfuncO_selector(_SELECTOR) static_cast<engine::SEL_CallFuncO>(&_SELECTOR)
#define callfunc_selector(_SELECTOR) static_cast<engine::SEL_CallFunc>(&_SELECTOR)
#define callfuncN_selector(_SELECTOR) static_cast<engine::SEL_CallFuncN>(&_SELECTOR)
// NOLINTEND(bugprone-macro-parentheses)
