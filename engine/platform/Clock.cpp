// Real and frozen clocks.
#include "engine/platform/Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <mutex>

namespace engine {

namespace {
// Serves the time either from the system clocks or from a pair of frozen values, chosen by s_fixed
// on each read. One mutex guards the flag and both values, so advance() moves them together as
// seen by other threads.
std::mutex s_mutex;
bool s_fixed = false;
double s_fixedNow = 0.0;        // seconds since the epoch while frozen
double s_fixedMonotonic = 0.0;  // monotonic value while frozen

double realMonotonic() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

double Clock::now() {
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        if (s_fixed) {
            return s_fixedNow;
        }
    }
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

Clock::Date Clock::localDate() {
    return localDateOf(now());
}

Clock::Date Clock::localDateOf(double epochSeconds) {
    std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    Date d;
    // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.weekday = tm.tm_wday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    d.yearDay = tm.tm_yday;
    return d;
}

double Clock::monotonic() {
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        if (s_fixed) {
            return s_fixedMonotonic;
        }
    }
    return realMonotonic();
}

void Clock::setFixedTime(double epochSeconds) {
    double mono = realMonotonic();
    std::lock_guard<std::mutex> lock(s_mutex);
    // Only the first freeze captures the monotonic value. Freezing again at another date moves
    // now() alone, so measured intervals do not jump.
    if (!s_fixed) {
        s_fixedMonotonic = mono;
    }
    s_fixed = true;
    s_fixedNow = epochSeconds;
}

void Clock::advance(double seconds) {
    // Negative steps are ignored, which keeps a frozen monotonic() from running backwards.
    if (seconds < 0.0) {
        return;
    }
    std::lock_guard<std::mutex> lock(s_mutex);
    // The real clock cannot be moved, so this has no effect unless frozen.
    if (!s_fixed) {
        return;
    }
    s_fixedNow += seconds;
    s_fixedMonotonic += seconds;
}

void Clock::clearFixedTime() {
    std::lock_guard<std::mutex> lock(s_mutex);
    s_fixed = false;
}

bool Clock::isFixed() {
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_fixed;
}

}  // namespace engine
