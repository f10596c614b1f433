// The rating record and its settings keys; the date text is read with the
// shared splitter and ignored unless it holds two numbers.
#include "dialogs/RateData.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/UserDefault.h"
#include "engine/platform/Clock.h"
#include "songs/StringSplit.h"

// Keeps the rating record in memory and copies each change to the settings store. The first
// getInstance loads the stored values; after that the getters read memory only and the setters
// write both. The date has no setter: playOneSongToday compares it with the clock and stores it
// when the day changes.
RateData* RateData::_instance = nullptr;

namespace {

constexpr const char* kIgnoreTimesKey = "rate_ignore_times";
constexpr const char* kRateDoneKey = "rate_done";
constexpr const char* kTodaySongsKey = "rate_today_songs";
constexpr const char* kLatestDateKey = "rate_latest_played_date";

// A whole decimal number, or false.
bool parseNumber(const std::string& text, int& out) {
    if (text.empty()) {
        return false;
    }
    // strtol sets errno only on an error, so a value left by an earlier call would look like a
    // failure here.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // Text left after the digits fails, so "12a" is refused. The range check comes before the
    // cast, so the int always holds the exact value.
    if (errno != 0 || *end != '\0' || value < -1000000 || value > 1000000) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

}  // namespace

RateData* RateData::getInstance() {
    if (_instance == nullptr) {
        _instance = new RateData();
        _instance->load();
    }
    return _instance;
}

void RateData::destroyInstance() {
    if (_instance != nullptr) {
        _instance->release();
    }
    _instance = nullptr;
}

void RateData::load() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    m_ignoreTimes = store->getIntegerForKey(kIgnoreTimesKey, 0);
    m_isRateDone = store->getBoolForKey(kRateDoneKey, false);
    m_todaySongsPlayed = store->getIntegerForKey(kTodaySongsKey, 0);
    const std::string date = store->getStringForKey(kLatestDateKey, "");
    if (date.empty()) {
        return;
    }
    const std::vector<std::string> parts = split(date, ",");
    int year = 0;
    int day = 0;
    // Parsed into locals first, so a date with one bad half changes neither field and the next
    // song starts a new day.
    if (parts.size() >= 2 && parseNumber(parts[0], year) && parseNumber(parts[1], day)) {
        m_latestYear = year;
        m_latestYearDay = day;
    }
}

void RateData::setIgnoreTimes(int times) {
    m_ignoreTimes = times;
    engine::UserDefault::getInstance()->setIntegerForKey(kIgnoreTimesKey, times);
}

void RateData::setIsRateDone(bool done) {
    m_isRateDone = done;
    engine::UserDefault::getInstance()->setBoolForKey(kRateDoneKey, done);
}

void RateData::setTodaySongsPlayed(int songs) {
    m_todaySongsPlayed = songs;
    engine::UserDefault::getInstance()->setIntegerForKey(kTodaySongsKey, songs);
}

void RateData::playOneSongToday() {
    const engine::Clock::Date today = engine::Clock::localDate();
    if (today.year == m_latestYear && today.yearDay == m_latestYearDay) {
        setTodaySongsPlayed(m_todaySongsPlayed + 1);
        return;
    }
    m_latestYear = today.year;
    m_latestYearDay = today.yearDay;
    // The first song of a day stores 0, not 1, so the count runs one behind: after six songs it is
    // 5, the value RateUsDialog::shouldShow tests for.
    setTodaySongsPlayed(0);
    char text[32];
    std::snprintf(text, sizeof text, "%d,%d", m_latestYear, m_latestYearDay);
    engine::UserDefault::getInstance()->setStringForKey(kLatestDateKey, text);
}
