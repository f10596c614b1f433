// The scheduler: per-frame updates (by priority) and timers (interval,
// repeat, delay) for any target, plus the queue of functions other threads
// post to the main thread. Interval timers fire once per whole interval that
// has accumulated, several times in a long frame, each call given the
// interval; interval 0 fires once per frame with the frame's dt.
// Unscheduling (or scheduling) from inside a callback is safe.
#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

using SchedulerFunc = std::function<void(float)>;

// Repeat count meaning "until unscheduled".
constexpr unsigned int REPEAT_FOREVER = UINT_MAX - 1;

class Scheduler {
public:
    // Priority of the action manager's update: before every node update.
    static constexpr int PRIORITY_SYSTEM = INT_MIN;

    Scheduler();
    ~Scheduler();

    // Advances every update and timer by dt seconds (times the time scale),
    // then runs the functions posted to the main thread.
    void update(float dt);

    // Timer by key: fires 1 + repeat times (REPEAT_FOREVER: until removed),
    // first after delay seconds, then every interval seconds. Scheduling an
    // existing (target, key) again restarts it with the new values.
    void schedule(const SchedulerFunc& callback, void* target, float interval, unsigned int repeat,
                  float delay, bool paused, const std::string& key);
    void schedule(const SchedulerFunc& callback, void* target, float interval, bool paused,
                  const std::string& key);
    // Timer by member function.
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat,
                  float delay, bool paused);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused);
    // Per-frame update; lower priority runs first, ties in scheduling order.
    void scheduleUpdate(const SchedulerFunc& callback, void* target, int priority, bool paused);
    template <class T>
    void scheduleUpdate(T* target, int priority, bool paused) {
        scheduleUpdate([target](float dt) { target->update(dt); }, target, priority, paused);
    }

    void unschedule(const std::string& key, void* target);
    void unschedule(SEL_SCHEDULE selector, Ref* target);
    void unscheduleUpdate(void* target);
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;
    bool isScheduled(SEL_SCHEDULE selector, const Ref* target) const;

    // Paused targets keep their timers but do not advance them.
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    void setTimeScale(float scale) { m_timeScale = scale; }
    float getTimeScale() const { return m_timeScale; }

    // Queues fn to run on the main thread during the next update (any thread).
    void performFunctionInMainThread(std::function<void()> fn);
    // Drops every queued main-thread function without running it.
    void removeAllFunctionsToBePerformedInMainThread();

private:
    struct Timer;
    struct UpdateEntry;

    Timer* findTimer(const void* target, const std::string& key, SEL_SCHEDULE selector) const;
    void addTimer(std::unique_ptr<Timer> timer);
    void sweep();
    // Drops marked entries now, unless an update pass is walking the lists.
    void sweepUnlessUpdating() {
        if (!m_updating) {
            sweep();
        }
    }
    // Marks a timer or update entry for removal by the next sweep.
    template <class Entry>
    void retire(Entry& entry) {
        entry.dead = true;
        m_needsSweep = true;
    }
    void runMainThreadFunctions();

    static constexpr size_t kReservedEntries = 256;  // room from the start, each list

    std::vector<std::unique_ptr<UpdateEntry>> m_updates;  // sorted by priority, stable
    std::vector<std::unique_ptr<Timer>> m_timers;         // in scheduling order
    // Ended entries, reset, for the next schedule (at most as many as were
    // ever alive at once).
    std::vector<std::unique_ptr<UpdateEntry>> m_spareUpdates;
    std::vector<std::unique_ptr<Timer>> m_spareTimers;
    float m_timeScale = 1.0f;
    bool m_updating = false;    // inside update(): removals are only marked
    bool m_needsSweep = false;  // some entry is marked dead

    std::mutex m_queueMutex;
    std::vector<std::function<void()>> m_queue;    // guarded by m_queueMutex
    std::vector<std::function<void()>> m_running;  // main thread only
};

}  // namespace engine
