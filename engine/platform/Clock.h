// The engine clock: time of day, the local calendar date and a monotonic
// clock. Everything in the game that depends on time (daily sign-in, play
// time, rating delays, listen timers) reads it here, so tests can freeze it
// at any moment (midnight, new year) and move it forward.
#pragma once

#include <cstdint>

namespace engine {

class Clock {
public:
    struct Date {
        int year = 1970;
        int month = 1;    // 1-12
        int day = 1;      // 1-31
        int weekday = 4;  // 0 = Sunday ... 6 = Saturday
        int hour = 0;     // 0-23
        int minute = 0;   // 0-59
        int second = 0;   // 0-60
        int yearDay = 0;  // 0-365
    };

    // Seconds since 1970-01-01 UTC (fractional).
    static double now();
    // The local date and time of now() (the process's time zone, TZ).
    static Date localDate();
    // The local date and time of any moment.
    static Date localDateOf(double epochSeconds);
    // Seconds from an arbitrary start; never goes back.
    static double monotonic();

    // Freezes the clock at epochSeconds; monotonic() freezes too.
    static void setFixedTime(double epochSeconds);
    // Moves a frozen clock forward (both now() and monotonic()).
    static void advance(double seconds);
    // Back to the real clock.
    static void clearFixedTime();
    static bool isFixed();
};

}  // namespace engine
