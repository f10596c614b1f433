// A relive taken for a video, played for real: the launched game, the game
// scene of a shipped song played by the bot, the relive offer, and the
// desktop host's simulated rewarded video with each way its report can come
// (watched, twice, after a click, late after the player left, cancelled).
// The run's rewards are paid once or not at all, as the settings store shows.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "../PlayerTestSupport.h"
#include "FieldBot.h"
#include "app/AppDelegate.h"
#include "app/GameData.h"
#include "engine/engine.h"
#include "engine/testing/TestApp.h"
#include "gameplay/BlocksLayer.h"
#include "gameplay/GameReliveDialog.h"
#include "gameplay/GameScene.h"
#include "hosts/desktop/DesktopToolkit.h"
#include "platform/CAdsDelegate.h"
#include "songs/SongManager.h"
#include "songs/SongRecordManager.h"

namespace {

constexpr int kSongId = 9;  // a free shipped song with a record
constexpr float kDt = 1.0f / 60.0f;

class ReliveVideoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The host is the desktop toolkit, plugged in at launch.
        test_support::startReturningPlayer(nullptr);
        CAdsDelegate::getInstance()->cleanRewardedCallbacks();
    }
    void TearDown() override {
        CAdsDelegate::getInstance()->cleanRewardedCallbacks();
        CAdsDelegate::getInstance()->setIsCurrentSceneActive(false);
        m_toolkit.stop();
        test_support::endReturningPlayer();
    }

    // Launches the game on the simulated host (2 s videos, reports 3 s
    // late with Late) and opens the game scene of the song.
    void launch(AdOutcome outcome) {
        DesktopToolkit::Setup setup;
        setup.resources = m_app.dataFolder();
        setup.dataDir = m_app.dataFolder();
        setup.openBrowser = false;
        setup.logCalls = false;
        setup.ads = {true, outcome, 2.0f, 1.0f, 0.2f, 0.5f, 3.0f, 0.5f, true};
        m_toolkit.start(setup);
        ASSERT_TRUE(m_app.launch(m_delegate));
        for (int i = 0; i < 600 && running() != "HomeScene"; ++i) {
            frames(kDt);
        }
        ASSERT_EQ(running(), "HomeScene");
        SongManager::getInstance()->setIsNotesPreloaded(true);
        SongManager::getInstance()->loadSong(kSongId);
        frames(0.3f);  // the video the splash asked for has loaded
        ASSERT_TRUE(CAdsDelegate::getInstance()->isRewardedAdLoaded());
        m_scene = GameScene::create();
        m_app.director()->pushScene(m_scene);  // over the home scene, as the song list does
        frames(kDt);
    }
    // Runs frames with the host's ads advanced first, as the host's loop does.
    void frames(float seconds) {
        for (int i = 0; i < std::lround(seconds * 60); ++i) {
            m_toolkit.update(kDt);
            if (m_bot) {
                m_bot->frame(kDt);
            } else {
                m_app.step(1, kDt);
            }
        }
    }
    // The bot plays for a while, then misses; the field reports the end.
    void playThenMiss(float seconds) {
        m_bot = std::make_unique<e2e::FieldBot>(m_app, m_scene->getField());
        m_bot->setPlaying(true);
        frames(seconds);
        m_bot->setPlaying(false);
        for (int i = 0; i < 60 * 20 && !m_scene->getField()->getIsGameOver(); ++i) {
            frames(kDt);
        }
        ASSERT_TRUE(m_scene->getField()->getIsGameOver());
        frames(1.1f);  // the field reports the end a second after the miss
        m_bot.reset();
    }
    std::string running() const {
        engine::Scene* scene = m_app.runningScene();
        return scene != nullptr ? scene->getName() : "";
    }
    GameReliveDialog* offer() const {
        return dynamic_cast<GameReliveDialog*>(m_app.find("GameScene/relive"));
    }
    // The player's gold as the settings store keeps it.
    static int storedGold() {
        GameData::destroyInstance();
        return GameData::getInstance()->getGoldNum();
    }

    engine::testing::TestApp m_app{360, 640, 720, 1280};
    AppDelegate m_delegate;
    DesktopToolkit m_toolkit;
    GameScene* m_scene = nullptr;
    std::unique_ptr<e2e::FieldBot> m_bot;
};

TEST_F(ReliveVideoTest, TheRunIsPaidOnceOrNotAtAllWhateverTheReport) {
    const struct {
        AdOutcome outcome;
        bool leaveBeforeTheReport;
        const char* endsOn;
        bool paid;
    } cases[] = {
        {AdOutcome::Watch, false, "GameOverScene", true},
        {AdOutcome::Twice, false, "GameOverScene", true},
        {AdOutcome::Click, false, "GameOverScene", true},
        {AdOutcome::Late, true, "HomeScene", false},
        {AdOutcome::Cancel, false, "HomeScene", false},
    };
    int paidGold = -1;  // what a paid run of this length pays; the same every time
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        TearDown();
        SetUp();
        launch(c.outcome);
        GameData::getInstance()->setDiamondNum(0);  // the offer is the video alone
        playThenMiss(3.0f);
        ASSERT_NE(offer(), nullptr);
        ASSERT_EQ(offer()->getReliveType(), RELIVE_VIDEO);
        frames(0.4f);  // the pop-in
        m_app.tap(engine::testing::TestApp::worldCenter(offer()->getConfirmBtn()), 8);
        frames(0.1f);
        ASSERT_EQ(offer(), nullptr);
        ASSERT_FALSE(m_scene->getField()->getIsGameOver());  // relived

        const int goldBefore = GameData::getInstance()->getGoldNum();
        playThenMiss(1.0f);  // the second end shows the video that paid for the relive
        EXPECT_EQ(m_toolkit.ads()->overlay(), AdSimulator::Overlay::RewardedVideo);
        frames(2.2f);  // the video closes
        if (c.leaveBeforeTheReport) {
            m_scene->onkeyBack();  // the run is over: the scene is left
            frames(0.2f);
            EXPECT_NE(running(), "GameScene");
            EXPECT_FALSE(CAdsDelegate::getInstance()->getIsCurrentSceneActive());
        }
        frames(5.0f);  // late and repeated reports, the second before the results
        EXPECT_EQ(m_toolkit.ads()->pendingReports(), 0u);
        EXPECT_EQ(running(), c.endsOn);
        const int gained = storedGold() - goldBefore;
        if (c.paid) {
            EXPECT_GT(gained, 0);
            if (paidGold < 0) {
                paidGold = gained;
            }
            EXPECT_EQ(gained, paidGold);  // not twice for a report that came twice
        } else {
            EXPECT_EQ(gained, 0);
        }
    }
}

}  // namespace
