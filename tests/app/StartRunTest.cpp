// From launch to a whole run: the splash hands over to the start screen, a
// tap there starts a game scene of the first free song, a bot plays a few
// rows and then misses; with no video and too few diamonds for a relive the
// results follow, and home returns to the start screen.
#include <gtest/gtest.h>

#include <variant>

#include "../e2e/FieldBot.h"
#include "app/AppDelegate.h"
#include "app/GameData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/engine.h"
#include "engine/testing/TestApp.h"
#include "gameplay/GameOverScene.h"
#include "gameplay/GameScene.h"
#include "platform/CJavaHelper.h"
#include "platform/HostCallbacks.h"
#include "platform/HostTransport.h"
#include "songs/SongManager.h"
#include "songs/SongModel.h"

namespace {

// A note player that reports its preload as done at once; no rewarded videos.
class PreloadingHost : public HostTransport {
public:
    bool callStatic(const std::string&, const std::string& method, const std::string&,
                    const HostArgs&, HostValue* result) override {
        if (method == "startPreload") HostCallbacks::onPreloadCompleted();
        if (result) *result = std::monostate{};
        return true;
    }
    void showMessageBox(const std::string&, const std::string&) override {}
};

class StartRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        CJavaHelper::setTransport(&host_);
        engine::AudioEngine::setBackend(std::make_unique<engine::RecordingAudioBackend>());
        engine::TextureCache::getInstance()->addImage("splash_logo.png");
        GameData::destroyInstance();
        engine::UserDefault::getInstance()->setBoolForKey("consent_dialog", true);
        ASSERT_TRUE(app_.launch(delegate_));
        ASSERT_TRUE(app_.stepUntil([this] { return running() == "StartScene"; }, 300));
    }
    void TearDown() override {
        CJavaHelper::setTransport(nullptr);
        GameData::destroyInstance();
    }
    std::string running() const {
        engine::Scene* scene = app_.director()->getRunningScene();
        return scene != nullptr ? scene->getName() : "";
    }
    void tapNode(const std::string& path) {
        engine::Node* node = app_.find(path);
        ASSERT_NE(node, nullptr) << path;
        app_.tap(engine::testing::TestApp::worldCenter(node), 1);
        app_.step(2);
    }

    engine::testing::TestApp app_{360, 640, 720, 1280};
    AppDelegate delegate_;
    PreloadingHost host_;
};

TEST_F(StartRunTest, TapPlaysTheFirstFreeSongThroughToTheResultsAndHome) {
    tapNode("StartScene/play");
    auto* run = dynamic_cast<GameScene*>(app_.runningScene());
    ASSERT_NE(run, nullptr) << "running: " << running();
    SongModel* song = SongManager::getInstance()->getSong();
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->getUnlockType(), SONG_UNLOCK_FREE);

    BlocksLayer* field = run->getField();
    field->retain();  // read after the scene has gone
    e2e::FieldBot bot(app_, field);
    for (int i = 0; i < 3000 && bot.blackTilesTouched() < 12 && !field->getIsGameOver(); ++i)
        bot.frame();
    ASSERT_FALSE(field->getIsGameOver());
    while (bot.isHolding()) bot.frame();
    const int score = field->getScoreTotal();
    EXPECT_GT(score, 0);

    bot.setPlaying(false);
    for (int i = 0; i < 2000 && !field->getIsGameOver(); ++i) bot.frame();
    ASSERT_TRUE(field->getIsGameOver());
    ASSERT_TRUE(app_.stepUntil([this] { return running() == "GameOverScene"; }, 120));
    auto* results = dynamic_cast<GameOverScene*>(app_.runningScene());
    EXPECT_GE(results->getScore(), score);
    EXPECT_EQ(results->getScore(), field->getScoreTotal());
    field->release();

    app_.step(10);
    tapNode("GameOverScene/home");
    EXPECT_EQ(running(), "StartScene");
}

}  // namespace
