// From launch to whole runs through the home scene: the splash of a
// returning player hands over to the home scene, the back key
// closes the sign-in offer, start on the first song's row begins a run, a
// bot plays some rows and then misses; with no video and too few diamonds
// for a relive the results follow. Replay runs the same song again, and the
// results' home button returns to the home scene, whose row now shows the
// new best score and its crowns.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "../PlayerTestSupport.h"
#include "../e2e/FieldBot.h"
#include "app/AppDelegate.h"
#include "app/GameData.h"
#include "engine/engine.h"
#include "engine/testing/TestApp.h"
#include "gameplay/GameOverScene.h"
#include "gameplay/GameScene.h"
#include "platform/HostCallbacks.h"
#include "platform/HostTransport.h"
#include "progression/SignInManager.h"
#include "screens/HomeScene.h"
#include "screens/SongSelectItem.h"
#include "songs/SongManager.h"
#include "songs/SongModel.h"
#include "songs/SongRecordManager.h"
#include "songs/SongRecordModel.h"

namespace {

// A note player that reports its preload as done at once; no rewarded videos.
class PreloadingHost : public HostTransport {
public:
    bool callStatic(const std::string&, const std::string& method, const std::string&,
                    const HostArgs&, HostValue* result) override {
        if (method == "startPreload") {
            HostCallbacks::onPreloadCompleted();
        }
        if (result) {
            *result = std::monostate{};
        }
        return true;
    }
    void showMessageBox(const std::string&, const std::string&) override {}
};

class StartRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::startReturningPlayer(&m_host);
        ASSERT_TRUE(m_app.launch(m_delegate));
        ASSERT_TRUE(m_app.stepUntil([this] { return running() == "HomeScene"; }, 300));
    }
    void TearDown() override { test_support::endReturningPlayer(); }
    std::string running() const {
        engine::Scene* scene = m_app.director()->getRunningScene();
        return scene != nullptr ? scene->getName() : "";
    }
    void tapAt(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        m_app.tap(engine::testing::TestApp::worldCenter(node), 1);
        m_app.step(2);
    }
    // Plays the running game scene's field for `tiles` black tiles, then
    // misses and waits for the results; returns the run's score.
    int playAndMiss(int tiles) {
        auto* run = dynamic_cast<GameScene*>(m_app.runningScene());
        EXPECT_NE(run, nullptr) << "running: " << running();
        if (run == nullptr) {
            return -1;
        }
        BlocksLayer* field = run->getField();
        field->retain();  // read after the scene has gone
        e2e::FieldBot bot(m_app, field);
        for (int i = 0; i < 3000 && bot.blackTilesTouched() < tiles && !field->getIsGameOver();
             ++i) {
            bot.frame();
        }
        while (bot.isHolding()) {
            bot.frame();
        }
        bot.setPlaying(false);
        for (int i = 0; i < 2000 && !field->getIsGameOver(); ++i) {
            bot.frame();
        }
        EXPECT_TRUE(field->getIsGameOver());
        const int score = field->getScoreTotal();
        field->release();
        EXPECT_TRUE(m_app.stepUntil([this] { return running() == "GameOverScene"; }, 120));
        m_app.step(10);
        return score;
    }
    // The home scene's row of songId while it is on screen.
    SongSelectItem* rowOf(int songId) const {
        auto* home = dynamic_cast<HomeScene*>(m_app.runningScene());
        if (home == nullptr) {
            return nullptr;
        }
        std::vector<engine::Node*> stack{home};
        while (!stack.empty()) {
            engine::Node* node = stack.back();
            stack.pop_back();
            if (auto* row = dynamic_cast<SongSelectItem*>(node);
                row != nullptr && row->getRecord()->getID() == songId) {
                return row;
            }
            for (engine::Node* child : node->getChildren()) {
                stack.push_back(child);
            }
        }
        return nullptr;
    }

    engine::testing::TestApp m_app{360, 640, 720, 1280};
    AppDelegate m_delegate;
    PreloadingHost m_host;
};

TEST_F(StartRunTest, ARunFromTheHomeSceneReturnsWithItsBestScoreAndCrowns) {
    ASSERT_EQ(running(), "HomeScene");
    ASSERT_TRUE(m_app.stepUntil([this] { return m_app.find("HomeScene/signin") != nullptr; }, 30));
    m_app.key(6);  // closes the sign-in offer
    m_app.step(2);
    EXPECT_EQ(m_app.find("HomeScene/signin"), nullptr);

    // The first row is the first song that is not a trial song; low crown
    // scores so that a short run earns all three.
    SongSelectItem* row = rowOf(2);
    ASSERT_NE(row, nullptr);
    SongRecordModel* record = row->getRecord();
    for (int k = 0; k < 3; ++k) {
        record->setCrownScore(k, 3 * (k + 1));
    }
    EXPECT_FALSE(row->getChildByName("best_score")->isVisible());
    tapAt(row->getChildByName("start"));
    ASSERT_EQ(running(), "GameScene");
    EXPECT_EQ(SongManager::getInstance()->getCurSongID(), 2);

    const int best = playAndMiss(12);
    EXPECT_GE(best, 9);
    // Replay: the same song again, a shorter run this time.
    tapAt(m_app.find("GameOverScene/replay"));
    ASSERT_EQ(running(), "GameScene");
    EXPECT_EQ(SongManager::getInstance()->getCurSongID(), 2);
    const int second = playAndMiss(2);
    EXPECT_LT(second, best);

    tapAt(m_app.find("GameOverScene/home"));
    ASSERT_EQ(running(), "HomeScene");
    row = rowOf(2);
    ASSERT_NE(row, nullptr);
    auto* score = static_cast<engine::Label*>(row->getChildByName("best_score"));
    EXPECT_TRUE(score->isVisible());
    EXPECT_EQ(score->getString(), "Best: " + std::to_string(best));
    engine::SpriteFrame* earned =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("song/crown_enable.png");
    for (int k = 0; k < 3; ++k) {
        auto* crown =
            static_cast<engine::Sprite*>(row->getChildByName("crown_" + std::to_string(k)));
        EXPECT_TRUE(crown->isVisible());
        EXPECT_EQ(crown->getSpriteFrame(), earned) << "crown " << k;
    }
}

}  // namespace
