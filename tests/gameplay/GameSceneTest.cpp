// The game scene: its waiting view and the run start, crowns at each crown
// score, the bonus and endless announcements, bonus tiles flying to their
// counters, the rewards paid at the end and the hand-over to the results,
// a song without a record, the back button and the ignored keys.
#include <gtest/gtest.h>

#include "GameplayTestSupport.h"
#include "SceneTestSupport.h"
#include "app/GameData.h"
#include "engine/2d/LabelAtlas.h"
#include "engine/ui/Button.h"
#include "gameplay/BlocksLayer.h"
#include "gameplay/GameOverScene.h"
#include "gameplay/GameReliveDialog.h"
#include "gameplay/GameScene.h"
#include "language/CStrinCfg.h"
#include "platform/CAdsDelegate.h"
#include "progression/SignInManager.h"
#include "progression/ThemeManager.h"
#include "songs/SongManager.h"
#include "songs/SongModel.h"
#include "songs/SongRecordManager.h"
#include "songs/SongRecordModel.h"

namespace scene_test {
namespace {

// The start tile of the field's first row.
BlockNode* startTile(BlocksLayer* field) {
    for (auto* row : field->getRows()) {
        for (int c = 0; c < BlockRow::kColumns; ++c) {
            if (BlockNode* t = row->getBlock(c); t && t->getIsStartBlock()) {
                return t;
            }
        }
    }
    return nullptr;
}

class GameSceneTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        m_song = SongManager::getInstance()->getSong();
        for (int k = 0; k < 3; ++k) {
            m_savedCrowns[k] = m_song->getCrownScore(k);
        }
    }
    void TearDown() override {
        for (int k = 0; k < 3; ++k) {
            m_song->setCrownScore(k, m_savedCrowns[k]);
        }
        SceneTest::TearDown();
    }
    void tapStart(GameScene* scene) {
        BlockNode* start = startTile(scene->getField());
        ASSERT_NE(start, nullptr);
        const engine::Vec2 at = engine::testing::TestApp::worldCenter(start);
        m_app.touchDown(1, at);
        m_app.step(1);
        m_app.touchUp(1, at);
        m_app.step(1);
    }

    // Starts the run and lets the first row leave the screen untouched.
    void missFirstRow(GameScene* scene) {
        tapStart(scene);
        ASSERT_TRUE(m_app.stepUntil([&] { return scene->getField()->getIsGameOver(); }, 60 * 20));
        m_app.step(62);  // the field reports the end a second after the miss
    }
    GameReliveDialog* offer() const {
        return dynamic_cast<GameReliveDialog*>(m_app.find("GameScene/relive"));
    }
    void tapConfirm(GameReliveDialog* dialog) {
        ASSERT_NE(dialog, nullptr);
        m_app.step(20);  // the pop-in
        m_app.tap(engine::testing::TestApp::worldCenter(dialog->getConfirmBtn()), 8);
        m_app.step(2);
    }

    SongModel* m_song = nullptr;
    int m_savedCrowns[3] = {};
};

TEST_F(GameSceneTest, WaitingViewShowsTheSongUntilTheStartTileIsTouched) {
    record()->setBestScore(321);
    GameScene* scene = startGameScene();
    ASSERT_EQ(running(), "GameScene");
    EXPECT_EQ(m_app.find("GameScene/score")->getPosition(), engine::Vec2(360, 1280 * 0.94f));
    auto* best = dynamic_cast<engine::LabelAtlas*>(m_app.find("GameScene/song_info/best"));
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->getString(), "321");
    ASSERT_NE(m_app.find("GameScene/back"), nullptr);
    EXPECT_TRUE(m_app.find("GameScene/back")->isVisible());
    engine::Node* selector = m_app.find("GameScene/song_info/theme_selector");
    ASSERT_NE(selector, nullptr);
    EXPECT_TRUE(selector->isVisible());
    EXPECT_TRUE(SongRecordManager::getInstance()->getRecord(kSongId)->getIsPlayStart());
    EXPECT_TRUE(m_host.sentEvent("song_009_clicks"));
    m_app.drawFrame();
    saveFrame("game_waiting");

    tapStart(scene);
    EXPECT_TRUE(scene->getField()->getIsStarted());
    EXPECT_FALSE(m_app.find("GameScene/back")->isVisible());
    m_app.step(10);  // the bar fades out in 0.1 s and goes
    EXPECT_EQ(m_app.find("GameScene/song_info"), nullptr);
}

TEST_F(GameSceneTest, CrownsAppearAtEachCrownScoreCentredInTheBar) {
    m_song->setCrownScore(0, 100);
    m_song->setCrownScore(1, 200);
    m_song->setCrownScore(2, 300);
    GameScene* scene = startGameScene();
    BlocksLayer* field = scene->getField();
    engine::Node* bar = m_app.find("GameScene/crown_bar");
    ASSERT_NE(bar, nullptr);
    auto crown = [&](int i) { return bar->getChildByName("crown_" + std::to_string(i)); };
    const float c = crown(0)->getContentSize().width;
    const float B = bar->getContentSize().width;
    ASSERT_GT(c, 0);

    scene->onScoreIncreasing(field, 99);
    EXPECT_FALSE(crown(0)->isVisible());
    scene->onScoreIncreasing(field, 100);
    EXPECT_TRUE(crown(0)->isVisible());
    EXPECT_FALSE(crown(1)->isVisible());
    EXPECT_FLOAT_EQ(crown(0)->getPositionX(), B * 0.5f);

    // 198 -> 202 (a long tile worth 4) crosses the second crown score.
    scene->onScoreIncreasing(field, 198);
    EXPECT_FALSE(crown(1)->isVisible());
    scene->onScoreIncreasing(field, 202);
    EXPECT_TRUE(crown(0)->isVisible());
    EXPECT_TRUE(crown(1)->isVisible());
    EXPECT_FALSE(crown(2)->isVisible());
    EXPECT_FLOAT_EQ(crown(0)->getPositionX(), (B - 2 * (c + 5)) * 0.5f + (c + 5) * 0.5f);
    EXPECT_FLOAT_EQ(crown(1)->getPositionX(), (B - 2 * (c + 5)) * 0.5f + 3 * (c + 5) * 0.5f);
    EXPECT_FLOAT_EQ(crown(0)->getPositionX() + crown(1)->getPositionX(), B);
    EXPECT_EQ(bar->getOpacity(), 255);
    // The bar fades after 0.9 s of pulse and 4 s of rest.
    m_app.step(60 * 6);
    EXPECT_EQ(bar->getOpacity(), 0);
    EXPECT_EQ(dynamic_cast<engine::LabelAtlas*>(m_app.find("GameScene/score"))->getString(), "202");
}

TEST_F(GameSceneTest, BonusAndEndlessAreAnnouncedAndBonusTilesFlyToTheirCounters) {
    GameScene* scene = startGameScene();
    engine::Node* gold = m_app.find("GameScene/gold_counter");
    engine::Node* diamond = m_app.find("GameScene/diamond_counter");
    ASSERT_NE(gold, nullptr);
    EXPECT_FALSE(gold->isVisible());

    scene->onGameModeChanged(scene->getField(), GAME_MODE_BONUS);
    EXPECT_TRUE(gold->isVisible());
    EXPECT_TRUE(diamond->isVisible());
    EXPECT_EQ(effects("audio/bouns_time.mp3"), 1);
    auto* tip = dynamic_cast<engine::Label*>(m_app.find("GameScene/tips/text"));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getString(), getLocalString("game_tips_bonus_time"));
    m_app.step(20);  // 0.3 s: the banner is in
    EXPECT_FLOAT_EQ(m_app.find("GameScene/tips")->getPositionY(), 1280 * 0.93f);

    scene->pokeGold(engine::Vec2(100, 300));
    scene->pokeGold(engine::Vec2(500, 300));
    scene->pokeDiamond(engine::Vec2(300, 300));
    auto* goldValue = dynamic_cast<engine::LabelAtlas*>(gold->getChildByName("value"));
    auto* diamondValue = dynamic_cast<engine::LabelAtlas*>(diamond->getChildByName("value"));
    EXPECT_EQ(goldValue->getString(), "0");  // until the icons arrive
    m_app.step(60 * 1.3f + 2);
    EXPECT_EQ(goldValue->getString(), "2");
    EXPECT_EQ(diamondValue->getString(), "1");
    m_app.drawFrame();
    saveFrame("game_bonus");

    scene->onGameModeChanged(scene->getField(), GAME_MODE_ENDLESS);
    EXPECT_FALSE(gold->isVisible());
    EXPECT_EQ(dynamic_cast<engine::Label*>(m_app.find("GameScene/tips/text"))->getString(),
              getLocalString("game_tips_endless"));
}

TEST_F(GameSceneTest, RewardsArePaidFromScoreDifficultyAndBonusTiles) {
    const struct {
        int score;
        float difficulty;
        int goldTiles, diamondTiles;
        int gold, diamonds;
    } cases[] = {
        {450, 2.0f, 0, 0, 900, 3},   // 450 x 2 = 900 gold, 900 / 300 = 3 diamonds
        {0, 1.5f, 3, 2, 3, 2},       // no points: the bonus tiles still pay
        {299, 1.0f, 1, 0, 300, 0},   // just short of a diamond
        {151, 1.99f, 0, 0, 300, 1},  // 300.49 truncated, 1.0016 truncated
    };
    for (const auto& c : cases) {
        GameData::getInstance()->setGoldNum(10);
        GameData::getInstance()->setDiamondNum(1);
        record()->setDifficult(c.difficulty);
        GameScene* scene = startGameScene();
        for (int i = 0; i < c.goldTiles; ++i) {
            scene->pokeGold(engine::Vec2(100, 100));
        }
        for (int i = 0; i < c.diamondTiles; ++i) {
            scene->pokeDiamond(engine::Vec2(100, 100));
        }
        if (c.score > 0) {
            scene->onScoreIncreasing(scene->getField(), c.score);
        }
        scene->gameOver();
        m_app.step(1);
        auto* results = dynamic_cast<GameOverScene*>(m_app.runningScene());
        ASSERT_NE(results, nullptr) << c.score;
        EXPECT_EQ(results->getScore(), c.score);
        EXPECT_EQ(results->getRewardGold(), c.gold) << c.score;
        EXPECT_EQ(results->getRewardDiamond(), c.diamonds) << c.score;
        EXPECT_EQ(GameData::getInstance()->getGoldNum(), 10 + c.gold) << c.score;
        EXPECT_EQ(GameData::getInstance()->getDiamondNum(), 1 + c.diamonds) << c.score;
        EXPECT_EQ(results->getRecord(), record());
    }
}

TEST_F(GameSceneTest, ReliveIsOfferedByWhatThePlayerCanPay) {
    const struct {
        int diamonds;
        bool video;
        int offered;  // 0: no offer, straight to the results
    } cases[] = {
        {7, true, RELIVE_BOTH}, {5, false, RELIVE_DIAMOND}, {4, true, RELIVE_VIDEO}, {4, false, 0}};
    for (const auto& c : cases) {
        GameData::getInstance()->setDiamondNum(c.diamonds);
        m_host.videoLoaded = c.video;
        GameScene* scene = startGameScene();
        missFirstRow(scene);
        if (c.offered == 0) {
            EXPECT_EQ(offer(), nullptr);
            EXPECT_EQ(running(), "GameOverScene");
            continue;
        }
        ASSERT_NE(offer(), nullptr) << c.diamonds << " " << c.video;
        EXPECT_EQ(offer()->getReliveType(), c.offered);
        if (c.offered == RELIVE_BOTH) {
            m_app.step(20);
            saveFrame("game_relive");
        }
        // The countdown runs out: the results follow.
        m_app.step(60 * 5 + 5);
        EXPECT_EQ(running(), "GameOverScene") << c.diamonds << " " << c.video;
    }
}

TEST_F(GameSceneTest, SecondDeathAfterADiamondReliveGoesStraightToTheResults) {
    GameData::getInstance()->setDiamondNum(6);
    GameScene* scene = startGameScene();
    missFirstRow(scene);
    tapConfirm(offer());
    EXPECT_EQ(GameData::getInstance()->getDiamondNum(), 1);
    EXPECT_EQ(effects("audio/unlock_song.mp3"), 1);
    EXPECT_FALSE(scene->getField()->getIsGameOver());
    EXPECT_EQ(offer(), nullptr);

    // The one relive is used: the next end offers none.
    scene->onGameOver(scene->getField());
    EXPECT_EQ(offer(), nullptr);
    m_app.step(2);
    EXPECT_EQ(running(), "GameOverScene");
}

TEST_F(GameSceneTest, SecondDeathAfterAVideoReliveShowsTheVideoWhenOneIsLoaded) {
    enum Outcome { kViewed, kCancelled, kNotLoaded };
    const struct {
        Outcome outcome;
        const char* leadsTo;
    } cases[] = {
        {kViewed, "GameOverScene"}, {kCancelled, "HomeScene"}, {kNotLoaded, "GameOverScene"}};
    for (const auto& c : cases) {
        // Each run starts with no home scene below it (a case may have made one).
        GameData::getInstance()->setIsMainSceneLoaded(false);
        GameData::getInstance()->setDiamondNum(0);
        m_host.videoLoaded = true;
        GameScene* scene = startGameScene();
        missFirstRow(scene);
        tapConfirm(offer());
        EXPECT_FALSE(scene->getField()->getIsGameOver());  // relived at once
        EXPECT_EQ(dynamic_cast<engine::Label*>(m_app.find("GameScene/tips/text"))->getString(),
                  getLocalString("game_tips_video_revive"));
        EXPECT_EQ(running(), "GameScene");  // no video yet: it is due at the next end

        m_host.videoLoaded = c.outcome != kNotLoaded;
        const int before = m_host.count("showReardedAd");
        scene->onGameOver(scene->getField());
        EXPECT_EQ(m_host.count("showReardedAd") - before, c.outcome == kNotLoaded ? 0 : 1);
        if (c.outcome == kViewed) {
            CAdsDelegate::getInstance()->runViewedCallback();
            EXPECT_TRUE(m_host.sentEvent("video_ads_relive"));
            EXPECT_EQ(GameData::getInstance()->getGameFailTimes(), 1);
            m_app.step(30);
            EXPECT_EQ(running(), "GameScene");  // the results come 1 s after the video
        } else if (c.outcome == kCancelled) {
            CAdsDelegate::getInstance()->runCanceledCallback();
        }
        m_app.step(70);
        EXPECT_EQ(running(), c.leadsTo) << c.outcome;
    }
}

TEST_F(GameSceneTest, ReportsOfTheReliveVideoAfterTheRunHasGoneTouchNothingOfIt) {
    // The relive video is watched and the results open; then another video
    // (the results' own) is closed early, and the relive video's watched
    // report comes once more: neither may reach the run that has gone.
    GameData::getInstance()->setDiamondNum(0);
    m_host.videoLoaded = true;
    GameScene* scene = startGameScene();
    missFirstRow(scene);
    tapConfirm(offer());
    scene->onGameOver(scene->getField());
    CAdsDelegate* ads = CAdsDelegate::getInstance();
    ads->runViewedCallback();
    m_app.step(70);
    auto* results = dynamic_cast<GameOverScene*>(m_app.runningScene());
    ASSERT_NE(results, nullptr);
    const int shown = m_host.count("showReardedAd");
    results->onVideoAdsClick(nullptr);
    EXPECT_EQ(m_host.count("showReardedAd"), shown + 1);
    ads->runCanceledCallback();
    m_app.step(40);
    EXPECT_EQ(running(), "GameOverScene");  // not left as the relive's cancel would
    EXPECT_FALSE(ads->canceledCallback);
}

TEST_F(GameSceneTest, AReliveVideoNeverReportedLeavesNothingForALaterVideo) {
    GameData::getInstance()->setDiamondNum(0);
    m_host.videoLoaded = true;
    GameScene* scene = startGameScene();
    missFirstRow(scene);
    tapConfirm(offer());
    scene->onGameOver(scene->getField());  // the video shows; no report ever comes
    scene->onkeyBack();                    // the run is over: the player leaves
    m_app.step(3);
    ASSERT_EQ(running(), "HomeScene");

    // Another screen's video, closed early: its viewed callback stays its own.
    CAdsDelegate* ads = CAdsDelegate::getInstance();
    int viewed = 0;
    ads->viewedCallback = [&viewed] { ++viewed; };
    ads->runCanceledCallback();
    m_app.step(40);
    EXPECT_EQ(running(), "HomeScene");
    EXPECT_FALSE(ads->canceledCallback);
    ads->runViewedCallback();
    EXPECT_EQ(viewed, 1);
    ads->cleanRewardedCallbacks();
}

TEST_F(GameSceneTest, FirstSongRunHidesTheChoicesAndMarksTheGuideDone) {
    SignInManager::destroyInstance();  // loaded again from this test's store
    GameScene* scene = GameScene::create();
    scene->setGameMode(GAME_MODE_FIRST_SONG);
    // A fresh installation has no home scene yet: the run replaces the one
    // the fixture's launch opened.
    GameData::getInstance()->setIsMainSceneLoaded(false);
    m_app.runScene(scene);
    m_app.step(1);
    EXPECT_FALSE(m_app.find("GameScene/back")->isVisible());
    EXPECT_FALSE(m_app.find("GameScene/song_info/theme_selector")->isVisible());
    // The first death goes to the results at once: no relive in the guide.
    GameData::getInstance()->setDiamondNum(9);
    missFirstRow(scene);
    EXPECT_EQ(offer(), nullptr);
    m_app.step(1);
    auto* results = dynamic_cast<GameOverScene*>(m_app.runningScene());
    ASSERT_NE(results, nullptr);
    EXPECT_TRUE(results->getIsFromFirstSong());
    EXPECT_TRUE(GameData::getInstance()->getIsFirstSongGuided());
    EXPECT_TRUE(m_host.sentEvent("first_song_over"));
    // The first song counts as the day's sign-in, without its reward.
    EXPECT_TRUE(SignInManager::getInstance()->hasSignInToday());
    EXPECT_EQ(SignInManager::getInstance()->getContinuousSignInDays(), 1);
}

TEST_F(GameSceneTest, RunStatisticsAreStoredAtTheEnd) {
    GameScene* scene = startGameScene();
    scene->getField()->setCurPlayedBlockCount(37);
    scene->getField()->setCurPlayedBestSpeed(4.5f);
    GameData::getInstance()->setTotalTiles(100);
    scene->onScoreIncreasing(scene->getField(), 12);
    scene->gameOver();
    scene->gameOver();  // a second report changes nothing
    EXPECT_EQ(GameData::getInstance()->getBestTiles(), 37);
    EXPECT_FLOAT_EQ(GameData::getInstance()->getBestRate(), 4.5f);
    EXPECT_EQ(GameData::getInstance()->getTotalTiles(), 137);
    EXPECT_EQ(m_host.count("doEventVaule"), 2);  // the run's time and score, once
}

TEST_F(GameSceneTest, SongWithoutARecordHasNoInfoBarAndNoResults) {
    gameplay_test::installFixtureSong({"c1[L],d1[L],e1[L],f1[L]"}, {}, 120, 1.0f);
    GameData::getInstance()->setGoldNum(5);
    GameScene* scene = startGameScene();
    EXPECT_EQ(m_app.find("GameScene/song_info"), nullptr);
    EXPECT_EQ(m_app.find("GameScene/back"), nullptr);
    ASSERT_NE(scene->getField(), nullptr);
    scene->onScoreIncreasing(scene->getField(), 50);
    scene->gameOver();
    m_app.step(2);
    EXPECT_EQ(running(), "GameScene");
    EXPECT_EQ(GameData::getInstance()->getGoldNum(), 5);
    // With nothing to show, the run leaves to a new home scene a moment later.
    m_app.step(65);
    EXPECT_EQ(running(), "HomeScene");
}

TEST_F(GameSceneTest, BackButtonPausesARunningFieldAndLeavesAWaitingOne) {
    GameScene* scene = startGameScene();
    tapStart(scene);
    ASSERT_TRUE(scene->getField()->getIsStarted());
    scene->onkeyBack();
    EXPECT_TRUE(scene->getField()->getIsPaused());
    EXPECT_EQ(running(), "GameScene");
    scene->onkeyBack();
    m_app.step(1);
    EXPECT_EQ(running(), "HomeScene");
}

TEST_F(GameSceneTest, BackButtonBeforeTheStartLeavesTheRun) {
    startGameScene();
    engine::Node* back = m_app.find("GameScene/back");
    ASSERT_NE(back, nullptr);
    m_app.tap(engine::testing::TestApp::worldCenter(back), 3);
    m_app.step(10);
    EXPECT_EQ(running(), "HomeScene");
}

TEST_F(GameSceneTest, KeysAreIgnoredDuringARun) {
    GameScene* scene = startGameScene();
    tapStart(scene);
    m_app.key(6);
    m_app.key(15);
    m_app.step(2);
    EXPECT_EQ(running(), "GameScene");
    EXPECT_FALSE(scene->getField()->getIsPaused());
}

TEST_F(GameSceneTest, ThemeChoiceChangesTheBackground) {
    GameScene* scene = startGameScene();
    scene->onThemeSelect(THEME_PINK);
    EXPECT_EQ(ThemeManager::getInstance()->getCurrentThemeType(), THEME_PINK);
    auto* bg = dynamic_cast<engine::Sprite*>(m_app.find("GameScene/bg"));
    ASSERT_NE(bg, nullptr);
    EXPECT_GT(bg->getContentSize().width, 0);
    m_app.drawFrame();
    saveFrame("game_theme_pink");
}

}  // namespace
}  // namespace scene_test
