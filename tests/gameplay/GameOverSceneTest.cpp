// The results scene: what the panel shows (score, crowns, new best or the
// best so far, the rewards), the world-best submission to a record server
// on 127.0.0.1, the rewarded video for extra diamonds, the like heart, home
// and replay, and the rating request on the sixth song of a day.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../online/RecordServer.h"
#include "SceneTestSupport.h"
#include "app/GameData.h"
#include "app/GameSettings.h"
#include "dialogs/RateData.h"
#include "dialogs/RateUsDialog.h"
#include "engine/2d/LabelAtlas.h"
#include "engine/platform/Clock.h"
#include "gameplay/GameOverScene.h"
#include "gameplay/GameScene.h"
#include "platform/CAdsDelegate.h"
#include "screens/LikeButton.h"
#include "songs/SongRecordManager.h"
#include "songs/SongRecordModel.h"

namespace scene_test {
namespace {

// Runs the results scene on a test app and checks what it shows, stores and sends. showResults
// fills a GameOverScene, pushes it over the running scene and steps one frame; the tests then read
// nodes by path, tap them and look at the song record, the player's data, the host's counters and
// the record server. The record, settings and clock are shared by the whole process, so SetUp
// gives them known values and TearDown puts back the crown scores, the world best and the clock.
// The scene's effects are spread over later frames, so stepping comes before most checks.
class GameOverSceneTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The server is a member, so it is built before SetUp runs and its address is known here.
        // The settings must name it before a scene submits a score.
        GameSettings::getInstance().loadFromText(
            "[services]\nrecord_service_url = " + m_server.baseUrl() + "\n");
        // Crown scores 100, 200, 300 for the shown record.
        for (int k = 0; k < 3; ++k) {
            m_saved[k] = record()->getCrownScore(k);
            record()->setCrownScore(k, 100 * (k + 1));
        }
        // A submission needs a score above this value. A 190 left by an earlier test would keep a
        // later 180 from being sent.
        record()->setWorldBestRecord(0);
    }
    void TearDown() override {
        for (int k = 0; k < 3; ++k) {
            record()->setCrownScore(k, m_saved[k]);
        }
        record()->setWorldBestRecord(0);
        // TearDown also runs when a test stops early at an ASSERT, so a clock fixed by the rating
        // tests cannot stand still for the tests after them.
        engine::Clock::clearFixedTime();
        SceneTest::TearDown();
    }

    // Results of a run of score with the given rewards, running after a frame.
    GameOverScene* showResults(int score, int gold = 7, int diamonds = 2) {
        GameOverScene* scene = GameOverScene::create(GAME_OVER_RUN);
        // The record, score and rewards go in before the push, so they are in place when the scene
        // first runs.
        scene->setRecord(record());
        scene->setScore(score);
        scene->setRewardGold(gold);
        scene->setRewardDiamond(diamonds);
        m_app.director()->pushScene(scene);  // over the home scene, as a run leaves it
        m_app.step(1);
        return scene;
    }
    std::string text(const std::string& path) const {
        auto* label = dynamic_cast<engine::LabelAtlas*>(m_app.find(path));
        return label != nullptr ? label->getString() : "<none>";
    }

    online_test::RecordServer m_server;
    int m_saved[3] = {};
};

// The score of 250 passes the crown scores 100 and 200 but not 300, hence two crowns. It also
// beats the old best of 120, so the new-best mark takes the place of the best label, and the scene
// itself stores the 250.
TEST_F(GameOverSceneTest, PanelShowsScoreCrownsNewBestAndRewards) {
    record()->setBestScore(120);
    GameOverScene* scene = showResults(250, 37, 4);
    ASSERT_NE(m_app.find("GameOverScene/panel"), nullptr);
    EXPECT_EQ(text("GameOverScene/panel/score"), "250");
    EXPECT_EQ(scene->getCrownNum(), 2);
    EXPECT_EQ(record()->getBestScore(), 250);  // stored
    EXPECT_NE(m_app.find("GameOverScene/panel/new_best"), nullptr);
    EXPECT_EQ(m_app.find("GameOverScene/panel/best_label"), nullptr);
    EXPECT_EQ(text("GameOverScene/panel/gold/value"), "37");
    EXPECT_EQ(text("GameOverScene/panel/diamond/value"), "4");
    EXPECT_EQ(effects("audio/game_over.mp3"), 1);
    // The crown pictures: two earned, one not.
    auto* crown2 = dynamic_cast<engine::Sprite*>(m_app.find("GameOverScene/panel/crown_2"));
    ASSERT_NE(crown2, nullptr);
    m_app.drawFrame();
    saveFrame("results_new_best");
}

// A new best must be strictly higher. On a tie the panel shows the best so far, which is the same
// number as the score.
TEST_F(GameOverSceneTest, ScoreEqualToTheBestIsNotANewBest) {
    record()->setBestScore(250);
    showResults(250);
    EXPECT_EQ(m_app.find("GameOverScene/panel/new_best"), nullptr);
    engine::Node* label = m_app.find("GameOverScene/panel/best_label");
    engine::Node* value = m_app.find("GameOverScene/panel/best_value");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(text("GameOverScene/panel/best_value"), "250");
    // Label and value are centred as a pair with a 10-point gap.
    const float panelW = m_app.find("GameOverScene/panel")->getContentSize().width;
    // The label is anchored at its right edge and the value at its left edge, so the distance
    // between their positions is the gap itself. With widths 60 and 40 on a 300-point panel the
    // pair runs from 95 to 205, with the label at 155 and the value at 165.
    const float left = label->getPositionX() - label->getContentSize().width;
    const float right = value->getPositionX() + value->getContentSize().width;
    EXPECT_NEAR((left + right) * 0.5f, panelW * 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(value->getPositionX() - label->getPositionX(), 10.0f);
    m_app.drawFrame();
    saveFrame("results_best_so_far");
}

TEST_F(GameOverSceneTest, WorldBestIsSubmittedOnlyAboveTheLastSubmission) {
    const std::string key = GameSettings::getInstance().getUserSecurityKey();
    // A score of 0 is not above the stored 0, so nothing is recorded and the first request the
    // server sees is the one for 180.
    showResults(0);
    EXPECT_EQ(text("GameOverScene/panel/score"), "0");
    EXPECT_EQ(record()->getWorldBestRecord(), 0);

    showResults(180);  // the first positive score of the song in this process
    EXPECT_EQ(record()->getWorldBestRecord(), 180);
    auto requests = m_server.waitFor(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // the target begins with this text. The signature after it is left out of the comparison.
    EXPECT_EQ(requests[0].target.rfind("/api/WorldBestRecord/Set?sn=Android_CorvelleLite&type=9&"
                                       "record=180&sign=",
                                       0),
              0u);
    // The key may sign the request but must not travel in it. An empty key is skipped because find
    // reports an empty string at position 0 of any target, which would fail the check.
    if (!key.empty()) {
        EXPECT_EQ(requests[0].target.find(key), std::string::npos);
    }

    showResults(150);  // below the last submission
    showResults(180);  // equal to it
    showResults(190);
    // The server's list keeps the first request, so two in total means one more than before. A
    // request for 150 or a second one for 180 would have been made ahead of the 190 and show up at
    // index 1.
    requests = m_server.waitFor(2);
    // Let the completions reach the main thread before the scene goes.
    for (int i = 0; i < 40; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        m_app.step(1);
    }
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[1].target.find("record=190&"), std::string::npos);
}

TEST_F(GameOverSceneTest, OwnSongsSubmitNoWorldBest) {
    record()->setIsOwnSong(true);  // as if the song were one of the player's MIDI files
    showResults(180);
    record()->setIsOwnSong(false);
    EXPECT_EQ(record()->getWorldBestRecord(), 0);
    // 170 is lower than the own song's 180 on purpose. Had the 180 been kept as the last
    // submission, 170 would not be above it and no request would come.
    showResults(170);  // the shipped song's submission comes after the own song's would have
    for (int i = 0; i < 40; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        m_app.step(1);
    }
    // A request that must not happen cannot be waited for, so the later one stands in as the
    // marker: it has to be the only one in the list.
    const auto requests = m_server.waitFor(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].target.find("record=170&"), std::string::npos) << requests[0].target;
}

TEST_F(GameOverSceneTest, NoVideoButtonWithoutALoadedVideo) {
    m_host.videoLoaded = false;
    showResults(50);
    EXPECT_EQ(m_app.find("GameOverScene/video_ads"), nullptr);
}

// The player starts with 10 diamonds and the run's reward is 2. The video adds 5 to both, giving
// 15 in the store and 7 on the panel; the run's own 2 are only displayed by this scene, not paid
// again.
TEST_F(GameOverSceneTest, WatchedVideoPaysFiveDiamondsOnce) {
    m_host.videoLoaded = true;
    GameData::getInstance()->setDiamondNum(10);
    showResults(50, 3, 2);
    engine::Node* button = m_app.find("GameOverScene/video_ads");
    ASSERT_NE(button, nullptr);
    const engine::Node* panel = m_app.find("GameOverScene/panel");
    // The button is placed by its centre and the panel by its top edge. Half the button's height
    // up is therefore its top, which has to lie 20 points under the panel's bottom.
    EXPECT_FLOAT_EQ(button->getPositionY() + button->getContentSize().height * 0.5f,
                    panel->getPositionY() - panel->getContentSize().height - 20);
    m_app.drawFrame();
    saveFrame("results_video");

    m_app.tap(engine::testing::TestApp::worldCenter(button), 4);
    m_app.step(6);
    EXPECT_EQ(m_host.count("showReardedAd"), 1);
    // The host only counts that a video was asked for. Its end is played by hand through the
    // delegate, which is how the test can report it twice.
    CAdsDelegate::getInstance()->runViewedCallback();
    CAdsDelegate::getInstance()->runViewedCallback();  // a second report pays nothing
    EXPECT_TRUE(m_host.sentEvent("video_ads_game_over"));
    EXPECT_EQ(GameData::getInstance()->getDiamondNum(), 10);  // 1 s later
    // 62 frames are just over the one-second delay at 60 frames a second.
    m_app.step(62);
    EXPECT_EQ(GameData::getInstance()->getDiamondNum(), 15);
    EXPECT_EQ(text("GameOverScene/panel/diamond/value"), "7");
    EXPECT_EQ(m_app.find("GameOverScene/video_ads"), nullptr);
    EXPECT_EQ(effects("audio/bonus_diamond.mp3"), 1);
}

TEST_F(GameOverSceneTest, VideoEndingAfterTheSceneIsLeftPaysNothing) {
    m_host.videoLoaded = true;
    GameData::getInstance()->setDiamondNum(10);
    GameOverScene* scene = showResults(50);
    // The click comes first so that the video is pending when the scene is left; its report then
    // arrives with nobody to pay. The 70 frames afterwards outlast the one-second delay, so a late
    // payment would be seen.
    scene->onVideoAdsClick(nullptr);
    scene->onHomeClick(nullptr);
    m_app.step(2);
    EXPECT_EQ(running(), "HomeScene");
    CAdsDelegate::getInstance()->runViewedCallback();
    m_app.step(70);
    EXPECT_EQ(GameData::getInstance()->getDiamondNum(), 10);
}

TEST_F(GameOverSceneTest, LikeHeartMarksTheSongAndReplayStartsANewRun) {
    // The heart has to start off, because a single tap is expected to switch it on.
    record()->setIsLiked(false);
    showResults(40);
    auto* like = dynamic_cast<LikeButton*>(m_app.find("GameOverScene/like"));
    ASSERT_NE(like, nullptr);
    m_app.tap(engine::testing::TestApp::worldCenter(like), 5);
    EXPECT_TRUE(record()->getIsLiked());
    EXPECT_TRUE(like->getIsLike());
    // Stored: a fresh record store reads it back.
    SongRecordManager::destroyInstance();
    EXPECT_TRUE(record()->getIsLiked());

    engine::Node* replay = m_app.find("GameOverScene/replay");
    ASSERT_NE(replay, nullptr);
    m_app.tap(engine::testing::TestApp::worldCenter(replay), 6);
    m_app.step(3);
    EXPECT_EQ(running(), "GameScene");
    EXPECT_TRUE(m_host.sentEvent("song_009_replay"));
}

TEST_F(GameOverSceneTest, RatingIsAskedOnTheSixthSongOfADay) {
    // With the clock held still the seven songs fall on one day, whatever the time at which the
    // test runs.
    engine::Clock::setFixedTime(1798000000.0);  // a fixed day
    for (int song = 1; song <= 7; ++song) {
        showResults(10);
        m_app.step(35);
        const bool shown = m_app.find("GameOverScene/rate_dialog") != nullptr;
        EXPECT_EQ(shown, song == 6) << "song " << song;
        if (shown) {
            m_app.drawFrame();
            saveFrame("results_rating");
        }
    }
    // Seven songs were played, yet the count stays at 6, and the seventh song brings no second
    // dialog.
    EXPECT_EQ(RateData::getInstance()->getTodaySongsPlayed(), 6);
}

// In "nnn-" three days of refusals leave the fourth day without a dialog; in "y-" one rating is
// enough to silence the next day.
TEST_F(GameOverSceneTest, RefusalsOnThreeDaysOrOneRatingStopTheAsking) {
    const double day0 = 1798000000.0;
    // The answer given on each day's sixth song; '-' means no dialog came.
    const struct { const char* answers; } plans[] = {{"nnn-"}, {"y-"}};
    for (const auto& plan : plans) {
        // Both the object and its stored keys have to go before RateData is used again. Otherwise
        // the second plan would start with the three refusals of the first and see no dialog on
        // its first day.
        RateData::destroyInstance();
        for (const char* key :
             {"rate_ignore_times", "rate_done", "rate_today_songs", "rate_latest_played_date"}) {
            engine::UserDefault::getInstance()->deleteValueForKey(key);
        }
        // The host's count runs on through both plans, so each plan is judged by the difference
        // from here.
        const int rated = m_host.count("doRate");
        for (int day = 0; plan.answers[day] != '\0'; ++day) {
            // A step of 86400 seconds moves the clock exactly one day on, so day 2 is at
            // 1798172800 and the six songs below count for a new day.
            engine::Clock::setFixedTime(day0 + day * 86400.0);
            for (int song = 1; song <= 6; ++song) {
                showResults(10);
                m_app.step(35);
            }
            auto* dialog = dynamic_cast<RateUsDialog*>(m_app.find("GameOverScene/rate_dialog"));
            const char answer = plan.answers[day];
            // This stops the test both when an expected dialog is missing and when one appears on
            // a '-' day, so the code below can rely on the answer being 'y' or 'n'.
            ASSERT_EQ(dialog != nullptr, answer != '-') << plan.answers << " day " << day;
            if (dialog == nullptr) {
                continue;
            }
            m_app.step(20);  // the pop-in
            engine::Node* button =
                dialog->getBgSprite()->getChildByName(answer == 'y' ? "yes" : "no");
            ASSERT_NE(button, nullptr);
            m_app.tap(engine::testing::TestApp::worldCenter(button), 4);
            m_app.step(10);
            EXPECT_EQ(m_app.find("GameOverScene/rate_dialog"), nullptr);
        }
        const bool saidYes = std::string(plan.answers).find('y') != std::string::npos;
        EXPECT_EQ(m_host.count("doRate") - rated, saidYes ? 1 : 0) << plan.answers;
        EXPECT_EQ(RateData::getInstance()->getIgnoreTimes(), saidYes ? 0 : 3) << plan.answers;
    }
}

}  // namespace
}  // namespace scene_test
