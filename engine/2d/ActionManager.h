// The action manager steps every running action once per frame, in the
// order targets first got an action and, per target, in the order actions
// were added. It retains a target while the target has actions. Actions
// added or removed while actions run take effect safely: new ones first
// step in the next frame, removed ones are released after the pass.
#pragma once

#include <memory>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Action;
class Node;

class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Steps every action of every unpaused target by dt seconds.
    void update(float dt);

private:
    struct Element;

    Element* find(const Node* target) const;
    void detach(Element* element, size_t index);
    void flush();

    std::vector<std::unique_ptr<Element>> m_elements;  // in order of first action
    std::vector<std::unique_ptr<Element>> m_spare;     // emptied elements for reuse
    std::vector<Ref*> m_graveyard;                     // released after the current pass
    std::vector<Ref*> m_releasingNow;                  // the graveyard being released
    bool m_releasing = false;                          // flush is releasing
    bool m_updating = false;
};

}  // namespace engine
