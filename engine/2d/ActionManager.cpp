// Per-frame stepping of running actions.
#include "engine/2d/ActionManager.h"

#include <algorithm>

#include "engine/2d/Action.h"
#include "engine/2d/Node.h"

namespace engine {

// Holds one live element per target and steps its actions in update. Removal does not shrink the
// vectors at once: detach nulls the action's slot and queues the held reference in the graveyard,
// and flush later erases null slots and dead elements and releases what was queued. While update
// runs, flush does nothing, so indices stay valid even when a step adds or removes actions; update
// calls flush itself once the pass is over. find skips dead elements, so a target that gets a new
// action in the pass that emptied it gets a fresh element.
struct ActionManager::Element {
    Node* target = nullptr;        // retained while the element exists
    std::vector<Action*> actions;  // retained; null where removed during a pass
    bool paused = false;
    bool dead = false;  // every action removed; dropped at flush
};

ActionManager::ActionManager() {
    // Room for a busy frame's releases and spares from the start, so frames
    // in play do not grow these lists.
    m_graveyard.reserve(256);
    m_releasingNow.reserve(256);
    m_spare.reserve(256);
}

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    for (const auto& e : m_elements) {
        if (!e->dead && e->target == target) {
            return e.get();
        }
    }
    return nullptr;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        return;
    }
    Element* e = find(target);
    if (!e) {
        // A spare element keeps its action list's capacity: running an
        // action on a node again allocates nothing.
        std::unique_ptr<Element> element;
        if (!m_spare.empty()) {
            element = std::move(m_spare.back());
            m_spare.pop_back();
            element->dead = false;
        } else {
            element = std::make_unique<Element>();
        }
        element->target = target;
        element->paused = paused;
        target->retain();
        e = element.get();
        m_elements.push_back(std::move(element));
    }
    if (std::find(e->actions.begin(), e->actions.end(), action) != e->actions.end()) {
        return;
    }
    action->retain();
    e->actions.push_back(action);
    action->startWithTarget(target);
}

// Takes action index out of element; the release waits for the end of a pass.
void ActionManager::detach(Element* e, size_t index) {
    Action* a = e->actions[index];
    if (!a) {
        return;
    }
    e->actions[index] = nullptr;
    m_graveyard.push_back(a);
    bool any =
        std::any_of(e->actions.begin(), e->actions.end(), [](Action* x) { return x != nullptr; });
    if (!any && !e->dead) {
        e->dead = true;
        m_graveyard.push_back(e->target);
    }
}

void ActionManager::flush() {
    if (m_updating) {
        return;
    }
    // Dead elements become spares (at most as many as were ever alive at
    // once); the living keep their order.
    size_t kept = 0;
    for (size_t i = 0; i < m_elements.size(); ++i) {
        if (!m_elements[i]->dead) {
            if (kept != i) {
                m_elements[kept] = std::move(m_elements[i]);
            }
            ++kept;
            continue;
        }
        m_elements[i]->actions.clear();
        m_elements[i]->target = nullptr;
        m_elements[i]->paused = false;
        m_spare.push_back(std::move(m_elements[i]));
    }
    m_elements.resize(kept);
    for (auto& e : m_elements) {
        e->actions.erase(std::remove(e->actions.begin(), e->actions.end(), nullptr),
                         e->actions.end());
    }
    // Releasing may destroy nodes, whose destructors come back here: a nested
    // call leaves its releases to the loop below. The two lists trade places
    // and keep their capacity, so a frame's releases allocate nothing.
    if (m_releasing) {
        return;
    }
    m_releasing = true;
    while (!m_graveyard.empty()) {
        m_releasingNow.swap(m_graveyard);
        for (Ref* r : m_releasingNow) {
            r->release();
        }
        m_releasingNow.clear();
    }
    m_releasing = false;
}

void ActionManager::removeAllActions() {
    for (auto& e : m_elements) {
        for (size_t i = 0; i < e->actions.size(); ++i) {
            detach(e.get(), i);
        }
    }
    flush();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* e = find(target);
    if (!e) {
        return;
    }
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if (Action* a = e->actions[i]) {
            a->stop();
            detach(e, i);
        }
    }
    flush();
}

void ActionManager::removeAction(Action* action) {
    if (!action) {
        return;
    }
    for (auto& e : m_elements) {
        if (e->dead) {
            continue;
        }
        for (size_t i = 0; i < e->actions.size(); ++i) {
            if (e->actions[i] == action) {
                action->stop();
                detach(e.get(), i);
                flush();
                return;
            }
        }
    }
}

// Removes only the first match in the order of adding; removeAllActionsByTag takes them all.
void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) {
        return;
    }
    for (size_t i = 0; i < e->actions.size(); ++i) {
        Action* a = e->actions[i];
        if (a && a->getTag() == tag) {
            a->stop();
            detach(e, i);
            break;
        }
    }
    flush();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) {
        return;
    }
    for (size_t i = 0; i < e->actions.size(); ++i) {
        Action* a = e->actions[i];
        if (a && a->getTag() == tag) {
            a->stop();
            detach(e, i);
        }
    }
    flush();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* e = find(target);
    if (!e) {
        return nullptr;
    }
    for (Action* a : e->actions) {
        if (a && a->getTag() == tag) {
            return a;
        }
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* e = find(target);
    if (!e) {
        return 0;
    }
    return static_cast<size_t>(
        std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a; }));
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (const auto& e : m_elements) {
        if (!e->dead) {
            n += getNumberOfRunningActionsInTarget(e->target);
        }
    }
    return n;
}

// The flag lives in the element, so this does nothing for a target without actions and is
// forgotten once the last action goes.
void ActionManager::pauseTarget(Node* target) {
    if (Element* e = find(target)) {
        e->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = find(target)) {
        e->paused = false;
    }
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Element* e = find(target);
    return e && e->paused;
}

void ActionManager::update(float dt) {
    m_updating = true;
    const size_t elementCount = m_elements.size();
    for (size_t ei = 0; ei < elementCount; ++ei) {
        Element* e = m_elements[ei].get();
        if (e->dead || e->paused) {
            continue;
        }
        const size_t actionCount = e->actions.size();
        for (size_t ai = 0; ai < actionCount && !e->dead && !e->paused; ++ai) {
            Action* a = e->actions[ai];
            if (!a) {
                continue;
            }
            a->step(dt);
            // The step may have removed the action (stopAllActions from a callback).
            if (e->actions[ai] == a && a->isDone()) {
                a->stop();
                detach(e, ai);
            }
        }
    }
    m_updating = false;
    flush();
}

}  // namespace engine
