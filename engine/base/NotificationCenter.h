// Named notifications between parts of the game that do not know each other.
// Observers are keyed by (target, name); a post calls, synchronously and in
// the order they were added, every observer of the name whose sender filter
// matches. Observers removed during a post are not called any more, and
// observers added during a post first hear the next post.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class NotificationCenter : public Ref {
public:
    static NotificationCenter* getInstance();
    static void destroyInstance();

    // selector is called on target with the posted object (or, when the post
    // has none, the sender given here). A second observer for the same
    // (target, name) is ignored.
    void addObserver(Ref* target, SEL_CallFuncO selector, const std::string& name, Ref* sender);
    void addObserver(Ref* target, const std::function<void(Ref*)>& callback,
                     const std::string& name, Ref* sender = nullptr);
    void removeObserver(Ref* target, const std::string& name);
    // Removes every observer of target; returns how many.
    int removeAllObservers(Ref* target);
    void postNotification(const std::string& name, Ref* object = nullptr);
    // Number of observers of a name.
    int getObserverCount(const std::string& name) const;

private:
    struct Observer {
        Ref* target = nullptr;  // not retained: observers remove themselves
        SEL_CallFuncO selector = nullptr;
        std::function<void(Ref*)> callback;
        std::string name;
        Ref* sender = nullptr;  // only posts with this object (or none) are heard; may be null
        bool removed = false;
    };

    bool exists(Ref* target, const std::string& name) const;
    void sweep();

    std::vector<std::shared_ptr<Observer>> m_observers;  // in order of addition
    int m_posting = 0;                                   // nesting depth of postNotification
};

}  // namespace engine
