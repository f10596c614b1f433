// The built-in player of --autoplay: through real touches on the engine's
// view it plays a shipped song in the game scene through its bonus rows into
// the endless mode without a miss; with a row limit it misses, the relive
// offer runs out and the run ends on the results scene, whose score, crowns and gold match the
// player state in the settings store. Frames of the states are saved to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DesktopTestSupport.h"
#include "app/AppDelegate.h"
#include "app/GameData.h"
#include "app/GameSettings.h"
#include "dialogs/RateData.h"
#include "engine/2d/LabelAtlas.h"
#include "engine/audio/AudioEngine.h"
#include "engine/engine.h"
#include "engine/testing/TestApp.h"
#include "gameplay/BlocksLayer.h"
#include "gameplay/GameOverScene.h"
#include "gameplay/GameScene.h"
#include "hosts/desktop/AutoPlayer.h"
#include "platform/CAdsDelegate.h"
#include "platform/CJavaHelper.h"
#include "platform/HostTransport.h"
#include "songs/SongManager.h"
#include "songs/SongRecordManager.h"
#include "songs/SongRecordModel.h"

namespace {

constexpr int kSongId = 9;

class AutoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::startReturningPlayer(&m_host);
        ASSERT_TRUE(m_app.launch(m_delegate));
        ASSERT_TRUE(m_app.stepUntil(
            [this] {
                return m_app.runningScene() && m_app.runningScene()->getName() == "HomeScene";
            },
            300));
        SongManager* songs = SongManager::getInstance();
        songs->setIsNotesPreloaded(true);
        songs->loadSong(kSongId);
        ASSERT_EQ(songs->getCurSongID(), kSongId);
        m_scene = GameScene::create();
        m_app.director()->pushScene(m_scene);
        m_app.step(1);
    }
    void TearDown() override { test_support::endReturningPlayer(); }

    void frame(AutoPlayer& player) {
        player.beforeFrame();
        m_app.step(1);
        player.afterFrame();
    }
    void save(const std::string& name) {
        const auto dir = std::filesystem::path(CORVELLE_BINARY_DIR) / "frames";
        std::filesystem::create_directories(dir);
        m_app.saveFrame((dir / (name + ".png")).string());
    }

    engine::testing::TestApp m_app{360, 640, 720, 1280};
    AppDelegate m_delegate;
    test_support::SilentHost m_host;
    GameScene* m_scene = nullptr;
};

TEST_F(AutoPlayerTest, PlaysTheSongThroughItsBonusIntoTheEndlessMode) {
    AutoPlayer player(m_app.view(), -1);
    std::vector<std::string> reports;
    player.setReport([&](const std::string& line) { reports.push_back(line); });
    BlocksLayer* field = m_scene->getField();
    ASSERT_NE(field, nullptr);
    bool sawBonus = false;
    bool savedBonus = false;
    bool savedPlaying = false;
    auto goldShown = [this] {
        auto* value = dynamic_cast<engine::LabelAtlas*>(m_app.find("GameScene/gold_counter/value"));
        return value != nullptr ? std::stoi(value->getString()) : -1;
    };
    for (int i = 0; i < 60 * 300 && field->getGameMode() != GAME_MODE_ENDLESS; ++i) {
        frame(player);
        ASSERT_FALSE(field->getIsGameOver())
            << "missed at frame " << i << " after row " << field->getCurPlayedBlockRowIndex();
        if (!savedPlaying && field->getCurPlayedBlockRowIndex() >= 20) {
            savedPlaying = true;
            save("autoplay_playing");
        }
        if (field->getGameMode() == GAME_MODE_BONUS) {
            sawBonus = true;
        }
        // The bonus frame: once the first gold tiles have reached their counter.
        if (sawBonus && !savedBonus && goldShown() > 0) {
            savedBonus = true;
            save("autoplay_bonus");
        }
    }
    EXPECT_TRUE(sawBonus);
    // The player takes the bonus tiles too.
    EXPECT_GT(goldShown(), 0);
    ASSERT_EQ(field->getGameMode(), GAME_MODE_ENDLESS);
    for (int i = 0; i < 240; ++i) {
        frame(player);
    }
    EXPECT_FALSE(field->getIsGameOver());
    // One line as the bonus begins and one as the endless mode does.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].rfind("[autoplay] bonus after ", 0), 0u) << reports[0];
    EXPECT_EQ(reports[1].rfind("[autoplay] endless after ", 0), 0u) << reports[1];
    EXPECT_GT(field->getScoreTotal(), 0);
    EXPECT_EQ(dynamic_cast<engine::LabelAtlas*>(m_app.find("GameScene/score"))->getString(),
              std::to_string(field->getScoreTotal()));
    save("autoplay_endless");
}

TEST_F(AutoPlayerTest, MissingAfterARowLimitGoesThroughTheReliveOfferToResultsThatMatchTheStore) {
    GameData::getInstance()->setGoldNum(0);
    m_host.videoLoaded = true;  // the relive is offered for a video
    AutoPlayer player(m_app.view(), 12);
    std::vector<std::string> reports;
    player.setReport([&](const std::string& line) { reports.push_back(line); });
    BlocksLayer* field = m_scene->getField();
    field->retain();
    for (int i = 0; i < 60 * 60 && !field->getIsGameOver(); ++i) {
        frame(player);
    }
    ASSERT_TRUE(field->getIsGameOver());
    const int score = field->getScoreTotal();
    field->release();
    EXPECT_GT(score, 0);
    frame(player);  // the end is reported at the next frame
    ASSERT_EQ(reports.size(), 2u);
    // A hold still running when the player stops touching may add to the score.
    EXPECT_EQ(reports[0].rfind("[autoplay] stops touching after 12 rows, score ", 0), 0u)
        << reports[0];
    EXPECT_EQ(reports[1], "[autoplay] run over after 12 rows, score " + std::to_string(score));

    // The relive offer: the player does not take it, its countdown runs out.
    ASSERT_TRUE(m_app.stepUntil([this] { return m_app.find("GameScene/relive") != nullptr; }, 120));
    m_app.step(30);
    save("autoplay_relive");
    GameOverScene* results = nullptr;
    for (int i = 0; i < 60 * 10 && results == nullptr; ++i) {
        frame(player);
        results = dynamic_cast<GameOverScene*>(m_app.runningScene());
    }
    ASSERT_NE(results, nullptr);
    // The player lets go of the run's field, and the field's pictures go.
    frame(player);
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey("img/game_seperator.png"),
              nullptr);
    m_app.step(30);
    save("autoplay_results");
    SongRecordModel* record = SongRecordManager::getInstance()->getRecord(kSongId);
    EXPECT_EQ(results->getScore(), score);
    EXPECT_EQ(
        dynamic_cast<engine::LabelAtlas*>(m_app.find("GameOverScene/panel/score"))->getString(),
        std::to_string(score));
    EXPECT_EQ(results->getCrownNum(), record->getCrownCountByScore(score));
    // The store: a fresh read gives the paid gold and the best score.
    GameData::destroyInstance();
    SongRecordManager::destroyInstance();
    EXPECT_EQ(GameData::getInstance()->getGoldNum(), results->getRewardGold());
    EXPECT_EQ(SongRecordManager::getInstance()->getRecord(kSongId)->getBestScore(), score);
}

TEST_F(AutoPlayerTest, ARowLimitOfZeroStartsTheRunAndMissesItsFirstRow) {
    AutoPlayer player(m_app.view(), 0);
    std::vector<std::string> reports;
    player.setReport([&](const std::string& line) { reports.push_back(line); });
    BlocksLayer* field = m_scene->getField();
    for (int i = 0; i < 60 * 30 && !field->getIsGameOver(); ++i) {
        frame(player);
    }
    EXPECT_TRUE(field->getIsGameOver());
    EXPECT_EQ(field->getScoreTotal(), 0);
    frame(player);  // the end is reported at the next frame
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), "[autoplay] run over after 0 rows, score 0");
}

}  // namespace
