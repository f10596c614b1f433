// Actions change a node over time. The action manager steps every running
// action once per frame; an action's update(t) takes the normalised time
// 0-1 over its duration, so composite actions (Sequence, Spawn, Repeat) can
// drive their parts exactly, whatever the frame lengths.
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // A fresh copy, not yet started (autoreleased).
    virtual Action* clone() const = 0;
    // The reverse action where one exists (autoreleased), else null.
    virtual Action* reverse() const { return nullptr; }
    virtual bool isDone() const { return true; }
    // Called once before the first step.
    virtual void startWithTarget(Node* target);
    // Called when the action finishes or is removed.
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(float dt);
    // Applies the state at normalised time t (0-1).
    virtual void update(float t);

    Node* getTarget() const { return m_target; }
    void setTarget(Node* target) { m_target = target; }
    Node* getOriginalTarget() const { return m_originalTarget; }
    void setOriginalTarget(Node* target) { m_originalTarget = target; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    unsigned int getFlags() const { return m_flags; }
    void setFlags(unsigned int flags) { m_flags = flags; }

protected:
    Action() = default;

    Node* m_originalTarget = nullptr;  // the node the action was run on
    Node* m_target = nullptr;          // null while not running
    int m_tag = INVALID_TAG;
    unsigned int m_flags = 0;
};

// An action with a duration in seconds (0 for instant actions).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }

protected:
    float m_duration = 0.0f;  // seconds, >= 0
};

}  // namespace engine
