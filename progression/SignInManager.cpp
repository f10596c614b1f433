// SignInManager: loading and storing the streak and the last date, the day
// comparisons and the offer.
#include "progression/SignInManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/UserDefault.h"
#include "engine/platform/Clock.h"
#include "songs/StringSplit.h"

// Holds the sign-in state in memory, loaded once from the settings store and written back whenever
// a sign-in is recorded. The day tests compare the held date with the clock's local date at the
// moment of the call, so their answers change at midnight without a reload. Both reward queries
// and signIn() rest on continuesStreak(), so the rewards must be read before signIn(): afterwards
// the last date is today and the offer falls back to 100 and 1.
SignInManager* SignInManager::s_instance = nullptr;

SignInManager* SignInManager::getInstance() {
    if (s_instance == nullptr) {
        s_instance = new SignInManager();
        s_instance->init();
    }
    return s_instance;
}

void SignInManager::destroyInstance() {
    SignInManager* old = s_instance;
    // Cleared before the release, so that a getInstance() reached during it would build a new
    // manager instead of returning the dying one.
    s_instance = nullptr;
    if (old != nullptr) {
        old->release();
    }
}

void SignInManager::init() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // A negative stored streak is raised to 0, which keeps the reward formulas from falling below
    // 100 gold and 1 diamond.
    m_continuousDays = std::max(0, store->getIntegerForKey(kDaysKey, 0));
    const std::string latest = store->getStringForKey(kLatestKey, "");
    m_hasLast = false;
    if (latest.empty()) {
        return;
    }
    const std::vector<std::string> pieces = split(latest, ",");
    // The system always writes four fields; anything shorter is no date.
    if (pieces.size() < 4) {
        // The streak read above stays in place, but without a date continuesStreak() is false and
        // the next signIn() starts again at 1.
        return;
    }
    m_lastYear = leadingInt(pieces[0]);
    m_lastMonth = leadingInt(pieces[1]);
    m_lastDay = leadingInt(pieces[2]);
    m_lastYearDay = leadingInt(pieces[3]);
    m_hasLast = true;
}

bool SignInManager::hasSignInToday() const {
    if (!m_hasLast) {
        return false;
    }
    const engine::Clock::Date today = engine::Clock::localDate();
    // Year and day of year already identify a date, so month and day are stored but not compared.
    return m_lastYear == today.year && m_lastYearDay == today.yearDay;
}

bool SignInManager::continuesStreak() const {
    if (!m_hasLast) {
        return false;
    }
    const engine::Clock::Date today = engine::Clock::localDate();
    if (m_lastYear == today.year) {
        return m_lastYearDay + 1 == today.yearDay;
    }
    // The 400 rule makes 2000 a leap year, while 2100 is a common one whose last day is 364.
    const bool leap = (m_lastYear % 4 == 0 && m_lastYear % 100 != 0) || m_lastYear % 400 == 0;
    return m_lastYear + 1 == today.year && m_lastYearDay == (leap ? 365 : 364) &&
           today.yearDay == 0;
}

int SignInManager::getGoldRewardForSignIn() const {
    // A streak of 3 that continues offers 100 x 3 + 100 = 400; from a streak of 4 on the cap of
    // 500 holds.
    return continuesStreak() ? std::min(100 * m_continuousDays + 100, 500) : 100;
}

int SignInManager::getDiamondRewardForSignIn() const {
    return continuesStreak() ? std::min(m_continuousDays + 1, 5) : 1;
}

void SignInManager::signIn() {
    // Both day tests must run before the date fields below are overwritten with today. On a second
    // call the same day neither branch is taken, so the streak stays as it is.
    if (continuesStreak()) {
        ++m_continuousDays;
    } else if (!hasSignInToday()) {
        m_continuousDays = 1;
    }
    const engine::Clock::Date today = engine::Clock::localDate();
    m_hasLast = true;
    m_lastYear = today.year;
    m_lastMonth = today.month;
    m_lastDay = today.day;
    m_lastYearDay = today.yearDay;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setIntegerForKey(kDaysKey, m_continuousDays);
    store->setStringForKey(kLatestKey,
                           std::to_string(m_lastYear) + "," + std::to_string(m_lastMonth) + "," +
                               std::to_string(m_lastDay) + "," + std::to_string(m_lastYearDay));
}
