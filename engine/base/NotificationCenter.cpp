// Named notifications.
#include "engine/base/NotificationCenter.h"

#include <algorithm>

namespace engine {

// Observers live in one list; removal only marks an entry, and sweep erases the marked ones once
// no post is running. This lets callbacks add, remove or post again while a post walks the list by
// index. The instance is created on first use without a lock, and a getInstance after
// destroyInstance starts a new one with no observers.
static NotificationCenter* s_notificationCenter = nullptr;

NotificationCenter* NotificationCenter::getInstance() {
    if (!s_notificationCenter) {
        s_notificationCenter = new NotificationCenter();
    }
    return s_notificationCenter;
}

void NotificationCenter::destroyInstance() {
    if (s_notificationCenter) {
        s_notificationCenter->release();
    }
    s_notificationCenter = nullptr;
}

bool NotificationCenter::exists(Ref* target, const std::string& name) const {
    return std::any_of(m_observers.begin(), m_observers.end(), [&](const auto& o) {
        // The sender is not compared, so the same target and name with another sender still counts
        // as a duplicate. Marked entries do not count, so a callback can remove its observer and
        // add it again within one post.
        return !o->removed && o->target == target && o->name == name;
    });
}

void NotificationCenter::addObserver(Ref* target, SEL_CallFuncO selector, const std::string& name,
                                     Ref* sender) {
    if (!target || !selector || exists(target, name)) {
        return;
    }
    auto o = std::make_shared<Observer>();
    o->target = target;
    o->selector = selector;
    o->name = name;
    o->sender = sender;
    m_observers.push_back(std::move(o));
}

void NotificationCenter::addObserver(Ref* target, const std::function<void(Ref*)>& callback,
                                     const std::string& name, Ref* sender) {
    // A null target is accepted here because the callback does not need one, but null then acts as
    // the key: only one such observer per name is kept.
    if (!callback || exists(target, name)) {
        return;
    }
    auto o = std::make_shared<Observer>();
    o->target = target;
    o->callback = callback;
    o->name = name;
    o->sender = sender;
    m_observers.push_back(std::move(o));
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    for (auto& o : m_observers) {
        if (o->target == target && o->name == name) {
            o->removed = true;
        }
    }
    sweep();
}

int NotificationCenter::removeAllObservers(Ref* target) {
    int n = 0;
    for (auto& o : m_observers) {
        if (!o->removed && o->target == target) {
            o->removed = true;
            ++n;
        }
    }
    sweep();
    return n;
}

void NotificationCenter::sweep() {
    // Erasing now would shift the indices under a running post and make it skip observers.
    if (m_posting > 0) {
        return;
    }
    m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(),
                                     [](const auto& o) { return o->removed; }),
                      m_observers.end());
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    ++m_posting;
    const size_t count = m_observers.size();  // later additions wait for the next post
    for (size_t i = 0; i < count; ++i) {
        // A copy, not a reference: a callback that adds an observer may reallocate the vector.
        std::shared_ptr<Observer> o = m_observers[i];
        if (o->removed || o->name != name) {
            continue;
        }
        // The filter needs both sides: an observer with sender A hears a post of A and a post
        // without an object (receiving A), but not a post of B.
        if (o->sender && object && o->sender != object) {
            continue;
        }
        Ref* arg = object ? object : o->sender;
        if (o->selector) {
            (o->target->*(o->selector))(arg);
        } else {
            o->callback(arg);
        }
    }
    --m_posting;
    // After a nested post the depth drops from 2 to 1 and this does nothing; the outermost post
    // erases.
    sweep();
}

int NotificationCenter::getObserverCount(const std::string& name) const {
    return static_cast<int>(
        std::count_if(m_observers.begin(), m_observers.end(),
                      [&](const auto& o) { return !o->removed && o->name == name; }));
}

}  // namespace engine
