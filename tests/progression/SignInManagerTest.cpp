// The daily sign-in's streak and offer against the engine clock: first
// sign-in, consecutive days, a gap, the turn of a leap and of a common year,
// a second sign-in the same day, a clock set back, and damaged stored dates.
// Every case reads the streak and date back from a reopened store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/testing/TestApp.h"
#include "progression/SignInManager.h"

namespace {

// Noon UTC, so the local date is the same in every time zone within 11 hours.
constexpr double kDec24_2026 = 1798113600.0;  // day of year 357
constexpr double kJan1_2025 = 1735732800.0;
constexpr double kJan1_2026 = 1767268800.0;

class SignInManagerTest : public ::testing::Test {
protected:
    void SetUp() override { SignInManager::destroyInstance(); }
    void TearDown() override {
        SignInManager::destroyInstance();
        engine::Clock::clearFixedTime();
    }
    // Stores a streak and a last date, then loads the manager from them.
    SignInManager* storedAs(int days, const std::string& latest) {
        engine::UserDefault::getInstance()->setIntegerForKey("login_days", days);
        engine::UserDefault::getInstance()->setStringForKey("latest_login", latest);
        SignInManager::destroyInstance();
        return SignInManager::getInstance();
    }
    // Closes and reopens the settings store and the manager.
    SignInManager* reopened() {
        SignInManager::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setDataFolder(m_app.dataFolder());
        return SignInManager::getInstance();
    }

    engine::testing::TestApp m_app;
};

TEST_F(SignInManagerTest, OfferAndStreakFollowTheLastSignIn) {
    struct Case {
        const char* what;
        double today;
        int days;
        const char* latest;
        int gold, diamonds, streakAfter;
    };
    const std::vector<Case> cases = {
        {"first ever", kDec24_2026, 0, "", 100, 1, 1},
        {"second day", kDec24_2026, 1, "2026,12,23,356", 200, 2, 2},
        {"yesterday, streak 4", kDec24_2026, 4, "2026,12,23,356", 500, 5, 5},
        {"capped from day five", kDec24_2026, 9, "2026,12,23,356", 500, 5, 10},
        {"two days ago, streak 7", kDec24_2026, 7, "2026,12,22,355", 100, 1, 1},
        {"31 December of a leap year", kJan1_2025, 3, "2024,12,31,365", 400, 4, 4},
        {"31 December of a common year", kJan1_2026, 3, "2025,12,31,364", 400, 4, 4},
        {"30 December of a leap year", kJan1_2025, 3, "2024,12,30,364", 100, 1, 1},
        {"31 December two years before", kJan1_2026, 3, "2024,12,31,365", 100, 1, 1},
        {"clock set back a day", kDec24_2026, 6, "2026,12,25,358", 100, 1, 1},
        {"too few fields", kDec24_2026, 2, "2026,12", 100, 1, 1},
        {"not numbers", kDec24_2026, 2, "x,y,z,w", 100, 1, 1},
    };
    for (const Case& c : cases) {
        engine::Clock::setFixedTime(c.today);
        SignInManager* signIn = storedAs(c.days, c.latest);
        EXPECT_FALSE(signIn->hasSignInToday()) << c.what;
        EXPECT_EQ(signIn->getGoldRewardForSignIn(), c.gold) << c.what;
        EXPECT_EQ(signIn->getDiamondRewardForSignIn(), c.diamonds) << c.what;
        signIn->signIn();
        SignInManager* back = reopened();
        EXPECT_EQ(back->getContinuousSignInDays(), c.streakAfter) << c.what;
        EXPECT_TRUE(back->hasSignInToday()) << c.what;
        const engine::Clock::Date d = engine::Clock::localDate();
        EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("latest_login"),
                  std::to_string(d.year) + "," + std::to_string(d.month) + "," +
                      std::to_string(d.day) + "," + std::to_string(d.yearDay))
            << c.what;
    }
}

TEST_F(SignInManagerTest, ASecondSignInTheSameDayKeepsTheStreak) {
    engine::Clock::setFixedTime(kDec24_2026);
    SignInManager* signIn = storedAs(3, "2026,12,23,356");
    signIn->signIn();
    EXPECT_EQ(signIn->getContinuousSignInDays(), 4);
    signIn->signIn();
    EXPECT_EQ(signIn->getContinuousSignInDays(), 4);
    EXPECT_EQ(reopened()->getContinuousSignInDays(), 4);
    // The next day continues from there.
    engine::Clock::advance(24 * 3600);
    EXPECT_FALSE(SignInManager::getInstance()->hasSignInToday());
    EXPECT_EQ(SignInManager::getInstance()->getGoldRewardForSignIn(), 500);
}

}  // namespace
