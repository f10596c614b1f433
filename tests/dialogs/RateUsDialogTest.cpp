// When the rating is asked for (six songs in a day, at most three refusals,
// never after a rating, a new day at midnight), how the record survives a
// restart, and what the dialog's two answers record.
#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "dialogs/RateData.h"
#include "dialogs/RateUsDialog.h"
#include "engine/platform/Clock.h"
#include "engine/ui/Button.h"

namespace dialogs_test {
namespace {

// Local midnight of a fixed day, and seconds per day.
double midnight() {
    const double t = 1798000000.0;
    const engine::Clock::Date d = engine::Clock::localDateOf(t);
    return t - d.hour * 3600.0 - d.minute * 60.0 - d.second;
}
constexpr double kDay = 86400.0;

class RateUsDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        RateData::destroyInstance();
        engine::Clock::setFixedTime(midnight() + 10 * 3600.0);
    }
    void TearDown() override {
        engine::Clock::clearFixedTime();
        RateData::destroyInstance();
        DialogTest::TearDown();
    }
    // Ends n songs; returns how many of them would open the dialog.
    int endSongs(int n) {
        int asks = 0;
        for (int i = 0; i < n; ++i) {
            RateData::getInstance()->playOneSongToday();
            asks += RateUsDialog::shouldShow() ? 1 : 0;
        }
        return asks;
    }
    RateData* rate() { return RateData::getInstance(); }
};

TEST_F(RateUsDialogTest, TheSixthSongOfADayAsksAndTheSeventhDoesNot) {
    for (int song = 1; song <= 7; ++song) {
        rate()->playOneSongToday();
        EXPECT_EQ(rate()->getTodaySongsPlayed(), song - 1);
        EXPECT_EQ(RateUsDialog::shouldShow(), song == 6) << song;
    }
}

TEST_F(RateUsDialogTest, FirstSongAfterMidnightStartsANewDay) {
    endSongs(4);
    engine::Clock::setFixedTime(midnight() + kDay - 1.0);  // 23:59:59
    rate()->playOneSongToday();
    EXPECT_EQ(rate()->getTodaySongsPlayed(), 4);
    engine::Clock::advance(2.0);  // 00:00:01 the next day
    rate()->playOneSongToday();
    EXPECT_EQ(rate()->getTodaySongsPlayed(), 0);
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("rate_latest_played_date"),
              std::to_string(engine::Clock::localDate().year) + "," +
                  std::to_string(engine::Clock::localDate().yearDay));
}

TEST_F(RateUsDialogTest, ThreeRefusalsOnThreeDaysStopTheAskingForGood) {
    for (int day = 0; day < 4; ++day) {
        engine::Clock::setFixedTime(midnight() + day * kDay + 9 * 3600.0);
        EXPECT_EQ(endSongs(6), day < 3 ? 1 : 0) << "day " << day;
        if (RateUsDialog::shouldShow()) {
            rate()->setIgnoreTimes(rate()->getIgnoreTimes() + 1);
        }
    }
    EXPECT_EQ(rate()->getIgnoreTimes(), 3);
}

TEST_F(RateUsDialogTest, ARatingStopsTheAskingAndEverythingSurvivesARestart) {
    endSongs(3);
    rate()->setIgnoreTimes(1);
    rate()->setIsRateDone(true);
    RateData::destroyInstance();  // a restart reads the store again
    EXPECT_EQ(rate()->getIgnoreTimes(), 1);
    EXPECT_TRUE(rate()->getIsRateDone());
    EXPECT_EQ(rate()->getTodaySongsPlayed(), 2);
    EXPECT_EQ(endSongs(3), 0);  // the sixth of the same day, but rated already
    EXPECT_EQ(rate()->getTodaySongsPlayed(), 5);
}

TEST_F(RateUsDialogTest, ADateTextWithoutTwoNumbersIsIgnored) {
    for (const char* bad : {"2026", "x,y", "2026,", ",12", "2026;12", "12a,3"}) {
        engine::UserDefault::getInstance()->setStringForKey("rate_latest_played_date", bad);
        engine::UserDefault::getInstance()->setIntegerForKey("rate_today_songs", 5);
        RateData::destroyInstance();
        rate()->playOneSongToday();  // the stored day is unknown: a new day starts
        EXPECT_EQ(rate()->getTodaySongsPlayed(), 0) << bad;
    }
}

TEST_F(RateUsDialogTest, YesRecordsTheRatingAndNoCountsARefusal) {
    int rated = 0;
    RateUsDialog* first = RateUsDialog::create();
    ASSERT_NE(first, nullptr);
    first->setConfirmCallback([&](engine::Ref*) { ++rated; });
    m_scene->addChild(first, 501);
    m_app.step(30);
    engine::Node* yes = first->getBgSprite()->getChildByName("yes");
    ASSERT_NE(yes, nullptr);
    first->retain();  // kept alive to see that it left the scene
    tap(engine::testing::TestApp::worldCenter(yes));
    m_app.step(10);
    EXPECT_EQ(rated, 1);
    EXPECT_TRUE(rate()->getIsRateDone());
    EXPECT_EQ(first->getParent(), nullptr);
    first->release();

    RateUsDialog* second = RateUsDialog::create();
    m_scene->addChild(second, 501);
    m_app.step(30);
    engine::Node* no = second->getBgSprite()->getChildByName("no");
    ASSERT_NE(no, nullptr);
    second->retain();
    tap(engine::testing::TestApp::worldCenter(no));
    m_app.step(10);
    EXPECT_EQ(rate()->getIgnoreTimes(), 1);
    EXPECT_EQ(second->getParent(), nullptr);
    second->release();
    EXPECT_EQ(m_belowTouches, 0);  // the dialog kept every touch
}

}  // namespace
}  // namespace dialogs_test
