// A song started from the home scene and played by the built-in player of
// --autoplay: after its miss (no relive without a video or diamonds) the
// results' home button returns to the home scene, whose row of the song
// shows the new best score and its crowns; replay on the way runs the same
// song again. The home scene after the runs is saved as
// build/<tree>/frames/home_after_autoplay.png to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>

#include "DesktopTestSupport.h"
#include "app/AppDelegate.h"
#include "app/GameData.h"
#include "dialogs/RateData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/engine.h"
#include "engine/testing/TestApp.h"
#include "gameplay/BlocksLayer.h"
#include "gameplay/GameOverScene.h"
#include "gameplay/GameScene.h"
#include "hosts/desktop/AutoPlayer.h"
#include "platform/CJavaHelper.h"
#include "platform/HostTransport.h"
#include "progression/SignInManager.h"
#include "screens/SongSelectItem.h"
#include "songs/SongManager.h"
#include "songs/SongRecordManager.h"
#include "songs/SongRecordModel.h"

namespace {

class HomeAutoplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::startReturningPlayer(&m_host);
        ASSERT_TRUE(m_app.launch(m_delegate));
        ASSERT_TRUE(m_app.stepUntil([this] { return running() == "HomeScene"; }, 300));
        SongManager::getInstance()->setIsNotesPreloaded(true);
    }
    void TearDown() override { test_support::endReturningPlayer(); }
    std::string running() const {
        engine::Scene* scene = m_app.runningScene();
        return scene != nullptr ? scene->getName() : "";
    }
    void tapAt(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        m_app.tap(engine::testing::TestApp::worldCenter(node), 1);
        m_app.step(2);
    }
    // The first row showing songId below the running scene, or null.
    SongSelectItem* rowOf(int songId) const {
        return desktop_test::findSongRow(m_app.runningScene(), [songId](const SongSelectItem& row) {
            return row.getRecord()->getID() == songId;
        });
    }

    engine::testing::TestApp m_app{360, 640, 720, 1280};
    AppDelegate m_delegate;
    test_support::SilentHost m_host;
};

TEST_F(HomeAutoplayTest, ASongPlayedFromTheHomeSceneComesBackWithItsBestScoreAndCrowns) {
    ASSERT_EQ(running(), "HomeScene");
    ASSERT_TRUE(m_app.stepUntil([this] { return m_app.find("HomeScene/signin") != nullptr; }, 30));
    m_app.key(6);  // the sign-in offer closes
    m_app.step(2);
    SongSelectItem* row = rowOf(2);
    ASSERT_NE(row, nullptr);
    tapAt(row->getChildByName("start"));
    auto* run = dynamic_cast<GameScene*>(m_app.runningScene());
    ASSERT_NE(run, nullptr) << running();

    AutoPlayer player(m_app.view(), 130);  // enough for a crown or two
    BlocksLayer* field = run->getField();
    field->retain();
    for (int i = 0; i < 60 * 300 && !field->getIsGameOver(); ++i) {
        player.beforeFrame();
        m_app.step(1);
        player.afterFrame();
    }
    ASSERT_TRUE(field->getIsGameOver());
    const int score = field->getScoreTotal();
    field->release();
    ASSERT_TRUE(m_app.stepUntil([this] { return running() == "GameOverScene"; }, 600));
    m_app.step(30);

    // Replay runs the same song again above the home scene; this shorter run
    // ends after a few rows and leaves the best score as it was.
    tapAt(m_app.find("GameOverScene/replay"));
    run = dynamic_cast<GameScene*>(m_app.runningScene());
    ASSERT_NE(run, nullptr) << running();
    EXPECT_EQ(SongManager::getInstance()->getCurSongID(), 2);
    AutoPlayer shortPlayer(m_app.view(), 3);
    field = run->getField();
    field->retain();
    for (int i = 0; i < 60 * 120 && !field->getIsGameOver(); ++i) {
        shortPlayer.beforeFrame();
        m_app.step(1);
        shortPlayer.afterFrame();
    }
    ASSERT_TRUE(field->getIsGameOver());
    EXPECT_LT(field->getScoreTotal(), score);
    field->release();
    ASSERT_TRUE(m_app.stepUntil([this] { return running() == "GameOverScene"; }, 900));
    m_app.step(30);
    tapAt(m_app.find("GameOverScene/home"));
    ASSERT_EQ(running(), "HomeScene");
    m_app.step(30);

    row = rowOf(2);
    ASSERT_NE(row, nullptr);
    SongRecordModel* record = SongRecordManager::getInstance()->getRecord(2);
    EXPECT_EQ(record->getBestScore(), score);
    auto* best = static_cast<engine::Label*>(row->getChildByName("best_score"));
    EXPECT_TRUE(best->isVisible());
    EXPECT_EQ(best->getString(), "Best: " + std::to_string(score));
    const int crowns = record->getCrownCount();
    EXPECT_GE(crowns, 1);
    auto* frames = engine::SpriteFrameCache::getInstance();
    for (int k = 0; k < 3; ++k) {
        auto* crown =
            static_cast<engine::Sprite*>(row->getChildByName("crown_" + std::to_string(k)));
        EXPECT_EQ(crown->getSpriteFrame(),
                  frames->getSpriteFrameByName(k < crowns ? "song/crown_enable.png"
                                                          : "song/crown_disable.png"))
            << "crown " << k;
    }
    const auto dir = std::filesystem::path(CORVELLE_BINARY_DIR) / "frames";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(m_app.saveFrame((dir / "home_after_autoplay.png").string()));
}

}  // namespace
