// Per-frame updates, timers and the main-thread queue.
#include "engine/base/Scheduler.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

struct Scheduler::Timer {
    void* target = nullptr;
    std::string key;                  // empty for selector timers
    SEL_SCHEDULE selector = nullptr;  // null for key timers
    SchedulerFunc callback;           // key timers only
    float interval = 0.0f;            // seconds; 0 = every frame
    unsigned int repeat = 0;          // extra fires after the first; REPEAT_FOREVER
    float delay = 0.0f;               // seconds before the first fire
    // Seconds accumulated towards the next fire. Sums of frame times round:
    // n frames of 1/n s must reach one second, not fall a rounding short
    // of it, so a fire is due within kDueSlack of its time.
    double elapsed = 0.0;
    static constexpr double kDueSlack = 1e-6;
    unsigned int timesExecuted = 0;
    bool delayPending = false;  // the first fire still waits for delay
    bool paused = false;
    bool dead = false;  // unscheduled; removed at the next sweep

    // Back to a fresh timer; the key keeps its buffer for the next use.
    void reset() {
        target = nullptr;
        key.clear();
        selector = nullptr;
        callback = nullptr;
        interval = 0.0f;
        repeat = 0;
        delay = 0.0f;
        elapsed = 0.0;
        timesExecuted = 0;
        delayPending = false;
        paused = false;
        dead = false;
    }

    void fire(float arg) {
        if (selector) {
            (static_cast<Ref*>(target)->*selector)(arg);
        } else {
            callback(arg);
        }
    }
    // The first fire is not a repeat: with repeat 2 the count passes the limit at the third fire,
    // which is the last.
    bool exhausted() const { return repeat != REPEAT_FOREVER && timesExecuted > repeat; }

    // Advances by dt; fires once per whole interval (or once, with dt, for interval 0).
    void advance(float dt) {
        elapsed += dt;
        if (delayPending) {
            if (elapsed + kDueSlack < delay) {
                return;
            }
            delayPending = false;
            float arg = delay > 0.0f ? static_cast<float>(elapsed) : dt;
            elapsed = interval > 0.0f ? elapsed - delay : 0.0;
            ++timesExecuted;
            fire(arg);
            if (dead) {
                return;
            }
            if (exhausted()) {
                dead = true;
                return;
            }
            // An every-frame timer has had its call for this frame.
            if (interval <= 0.0f) {
                return;
            }
        }
        if (interval <= 0.0f) {
            elapsed = 0.0;
            ++timesExecuted;
            fire(dt);
            if (!dead && exhausted()) {
                dead = true;
            }
            return;
        }
        while (!dead && elapsed + kDueSlack >= interval) {
            elapsed -= interval;
            ++timesExecuted;
            fire(interval);
            if (!dead && exhausted()) {
                dead = true;
            }
        }
    }
};

struct Scheduler::UpdateEntry {
    void* target = nullptr;
    SchedulerFunc callback;
    int priority = 0;
    bool paused = false;
    bool dead = false;

    void reset() {
        target = nullptr;
        callback = nullptr;
        priority = 0;
        paused = false;
        dead = false;
    }
};

namespace {

// Moves the dead entries of list into spares (reset, for the next schedule)
// and closes the gaps, keeping the order of the living.
template <class Entry>
void dropDead(std::vector<std::unique_ptr<Entry>>& list,
              std::vector<std::unique_ptr<Entry>>& spares) {
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i]->dead) {
            if (kept != i) {
                list[kept] = std::move(list[i]);
            }
            ++kept;
            continue;
        }
        list[i]->reset();
        spares.push_back(std::move(list[i]));
    }
    list.resize(kept);
}

// A spare entry when there is one, else a new one.
template <class Entry>
std::unique_ptr<Entry> takeEntry(std::vector<std::unique_ptr<Entry>>& spares) {
    if (spares.empty()) {
        return std::make_unique<Entry>();
    }
    std::unique_ptr<Entry> entry = std::move(spares.back());
    spares.pop_back();
    return entry;
}

}  // namespace

Scheduler::Scheduler() {
    // Timers and updates that end are kept for the next ones, so frames that
    // schedule and unschedule (tiles entering and leaving) allocate nothing.
    m_timers.reserve(kReservedEntries);
    m_updates.reserve(kReservedEntries);
    m_spareTimers.reserve(kReservedEntries);
    m_spareUpdates.reserve(kReservedEntries);
}
Scheduler::~Scheduler() = default;

Scheduler::Timer* Scheduler::findTimer(const void* target, const std::string& key,
                                       SEL_SCHEDULE selector) const {
    for (const auto& t : m_timers) {
        if (t->dead || t->target != target) {
            continue;
        }
        if (selector ? t->selector == selector : (!t->selector && t->key == key)) {
            return t.get();
        }
    }
    return nullptr;
}

void Scheduler::addTimer(std::unique_ptr<Timer> timer) {
    if (Timer* old = findTimer(timer->target, timer->key, timer->selector)) {
        retire(*old);
    }
    // Within one update() pass a new timer is not advanced until the next frame.
    m_timers.push_back(std::move(timer));
}

void Scheduler::schedule(const SchedulerFunc& callback, void* target, float interval,
                         unsigned int repeat, float delay, bool paused, const std::string& key) {
    if (!ENGINE_CHECK(callback && !key.empty(), "scheduler",
                      "schedule: a timer needs a callback and a non-empty key (the key "
                      "unschedules it); key \"%s\"",
                      key.c_str())) {
        return;
    }
    auto t = takeEntry(m_spareTimers);
    t->target = target;
    t->key = key;
    t->callback = callback;
    t->interval = std::max(0.0f, interval);
    t->repeat = repeat;
    t->delay = std::max(0.0f, delay);
    t->delayPending = delay > 0.0f;
    t->paused = paused;
    addTimer(std::move(t));
}

void Scheduler::schedule(const SchedulerFunc& callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(callback, target, interval, REPEAT_FOREVER, 0.0f, paused, key);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat,
                         float delay, bool paused) {
    if (!ENGINE_CHECK(selector && target, "scheduler",
                      "schedule: a selector timer needs a selector and a target")) {
        return;
    }
    auto t = takeEntry(m_spareTimers);
    t->target = target;
    t->selector = selector;
    t->interval = std::max(0.0f, interval);
    t->repeat = repeat;
    t->delay = std::max(0.0f, delay);
    t->delayPending = delay > 0.0f;
    t->paused = paused;
    addTimer(std::move(t));
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused) {
    schedule(selector, target, interval, REPEAT_FOREVER, 0.0f, paused);
}

void Scheduler::scheduleUpdate(const SchedulerFunc& callback, void* target, int priority,
                               bool paused) {
    for (auto& u : m_updates) {
        if (!u->dead && u->target == target) {
            // Already scheduled: keep the existing entry, take the new pause state.
            u->paused = paused;
            return;
        }
    }
    auto entry = takeEntry(m_spareUpdates);
    entry->target = target;
    entry->callback = callback;
    entry->priority = priority;
    entry->paused = paused;
    if (m_updating) {
        // Inserting would shift indices under the running loop: append now and
        // restore the priority order at the sweep that ends this update.
        m_updates.push_back(std::move(entry));
        m_needsSweep = true;
        return;
    }
    auto pos = std::upper_bound(
        m_updates.begin(), m_updates.end(), priority,
        [](int p, const std::unique_ptr<UpdateEntry>& e) { return p < e->priority; });
    m_updates.insert(pos, std::move(entry));
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (Timer* t = findTimer(target, key, nullptr)) {
        retire(*t);
    }
    sweepUnlessUpdating();
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Ref* target) {
    // The empty key is only a filler here, because the lookup goes by selector.
    if (Timer* t = findTimer(target, std::string(), selector)) {
        retire(*t);
    }
    sweepUnlessUpdating();
}

void Scheduler::unscheduleUpdate(void* target) {
    for (auto& u : m_updates) {
        if (u->target == target) {
            retire(*u);
        }
    }
    sweepUnlessUpdating();
}

void Scheduler::unscheduleAllForTarget(void* target) {
    for (auto& t : m_timers) {
        if (t->target == target) {
            retire(*t);
        }
    }
    unscheduleUpdate(target);
}

void Scheduler::unscheduleAll() {
    for (auto& t : m_timers) {
        t->dead = true;
    }
    for (auto& u : m_updates) {
        u->dead = true;
    }
    m_needsSweep = true;
    sweepUnlessUpdating();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(target, key, nullptr) != nullptr;
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Ref* target) const {
    return findTimer(target, std::string(), selector) != nullptr;
}

void Scheduler::pauseTarget(void* target) {
    for (auto& t : m_timers) {
        if (t->target == target) {
            t->paused = true;
        }
    }
    for (auto& u : m_updates) {
        if (u->target == target) {
            u->paused = true;
        }
    }
}

void Scheduler::resumeTarget(void* target) {
    for (auto& t : m_timers) {
        if (t->target == target) {
            t->paused = false;
        }
    }
    for (auto& u : m_updates) {
        if (u->target == target) {
            u->paused = false;
        }
    }
}

bool Scheduler::isTargetPaused(void* target) const {
    for (const auto& t : m_timers) {
        if (!t->dead && t->target == target) {
            return t->paused;
        }
    }
    for (const auto& u : m_updates) {
        if (!u->dead && u->target == target) {
            return u->paused;
        }
    }
    return false;
}

void Scheduler::sweep() {
    if (!m_needsSweep) {
        return;
    }
    m_needsSweep = false;
    dropDead(m_timers, m_spareTimers);
    dropDead(m_updates, m_spareUpdates);
    // Stable by priority; an insertion sort, because the list is nearly in
    // order already and, unlike std::stable_sort, it needs no buffer.
    for (size_t i = 1; i < m_updates.size(); ++i) {
        for (size_t j = i; j > 0 && m_updates[j]->priority < m_updates[j - 1]->priority; --j) {
            std::swap(m_updates[j], m_updates[j - 1]);
        }
    }
}

void Scheduler::update(float dt) {
    dt *= m_timeScale;
    m_updating = true;
    // Entries added during this pass sit past the sizes taken here: a timer
    // scheduled by an update callback starts counting with the next frame,
    // as one scheduled between frames does, so a 1 s delay is 1 s at any
    // frame rate.
    size_t updateCount = m_updates.size();
    size_t timerCount = m_timers.size();
    for (size_t i = 0; i < updateCount && i < m_updates.size(); ++i) {
        UpdateEntry* u = m_updates[i].get();
        if (!u->dead && !u->paused) {
            u->callback(dt);
        }
    }
    for (size_t i = 0; i < timerCount && i < m_timers.size(); ++i) {
        Timer* t = m_timers[i].get();
        if (!t->dead && !t->paused) {
            t->advance(dt);
            if (t->dead) {
                m_needsSweep = true;
            }
        }
    }
    m_updating = false;
    sweep();
    runMainThreadFunctions();
}

void Scheduler::performFunctionInMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_queue.push_back(std::move(fn));
}

void Scheduler::removeAllFunctionsToBePerformedInMainThread() {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_queue.clear();
}

void Scheduler::runMainThreadFunctions() {
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        if (m_queue.empty()) {
            return;
        }
        m_running.swap(m_queue);
    }
    for (auto& fn : m_running) {
        fn();
    }
    m_running.clear();
}

}  // namespace engine
