// When to ask for a store rating: how often the player said no, whether a
// rating was given, and how many songs were finished today (the day as year
// and day of the year of the engine clock's local date). Every value is
// written to the settings store at once ("rate_ignore_times", "rate_done",
// "rate_today_songs", "rate_latest_played_date" as "year,day").
#pragma once

#include "engine/base/Ref.h"

class RateData : public engine::Ref {
public:
    // The process-wide record, read from the store on first use and kept.
    static RateData* getInstance();
    // Drops the record so the next getInstance() reads the store again
    // (tests that start from a fresh store).
    static void destroyInstance();

    virtual int getIgnoreTimes() const { return m_ignoreTimes; }
    virtual void setIgnoreTimes(int times);
    virtual bool getIsRateDone() const { return m_isRateDone; }
    virtual void setIsRateDone(bool done);
    virtual int getTodaySongsPlayed() const { return m_todaySongsPlayed; }
    virtual void setTodaySongsPlayed(int songs);

    // A normal song ended: counts it for today, or starts a new day at 0.
    void playOneSongToday();

private:
    RateData() = default;
    void load();

    int m_ignoreTimes = 0;
    bool m_isRateDone = false;
    int m_todaySongsPlayed = 0;  // songs ended today after the first
    int m_latestYear = 0;        // 0 until a song has ended
    int m_latestYearDay = 0;     // 0-365

    static RateData* _instance;
};
