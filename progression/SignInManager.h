// The daily sign-in: the streak of consecutive days ("login_days") and the
// local date of the last sign-in ("latest_login" = "year,month,day,yearDay",
// day of year 0-based), today's offer of gold and diamonds, and recording a
// sign-in. Dates come from the engine clock's local calendar.
// A process-wide singleton on the settings store; main thread only.
#pragma once

#include "engine/base/Ref.h"

class SignInManager : public engine::Ref {
public:
    static constexpr const char* kDaysKey = "login_days";
    static constexpr const char* kLatestKey = "latest_login";

    // The manager, created and loaded on first use.
    static SignInManager* getInstance();
    // Drops the manager (tests that reopen the store).
    static void destroyInstance();

    virtual bool getIsSignInIgnore() const { return m_isSignInIgnore; }
    virtual void setIsSignInIgnore(bool ignore) { m_isSignInIgnore = ignore; }

    // Reads the streak and the last date from the store.
    void init();
    // True when the last sign-in was on today's date.
    bool hasSignInToday() const;
    // Records today's sign-in and stores it (see the offer for the streak rule).
    void signIn();
    int getContinuousSignInDays() const { return m_continuousDays; }
    // Today's offer, before signing in: 100 x streak + 100 gold up to 500 and
    // streak + 1 diamonds up to 5 when today continues the streak, else 100 and 1.
    int getGoldRewardForSignIn() const;
    int getDiamondRewardForSignIn() const;

private:
    SignInManager() = default;
    ~SignInManager() override = default;
    // Whether today is the day after the last sign-in; across a new year,
    // 1 January follows the last day of the year before (day 365 of a leap
    // year, day 364 of a common one).
    bool continuesStreak() const;

    bool m_isSignInIgnore = false;  // stored only
    int m_continuousDays = 0;       // the streak, >= 0
    bool m_hasLast = false;         // a last sign-in date was read or recorded
    int m_lastYear = 0;
    int m_lastMonth = 0;    // 1-12
    int m_lastDay = 0;      // 1-31
    int m_lastYearDay = 0;  // 0-365

    static SignInManager* s_instance;
};
