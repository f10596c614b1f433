// The playable placeholder: a tap on the first scene starts a practice run of
// the first free song, a bot plays a few rows, a deliberate miss ends the run
// and the first scene comes back; the back key leaves a run at once. A frame
// of the run is saved to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>

#include "../e2e/FieldBot.h"
#include "app/AppDelegate.h"
#include "app/GameData.h"
#include "app/PracticeScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/engine.h"
#include "engine/testing/TestApp.h"
#include "platform/CJavaHelper.h"
#include "platform/HostCallbacks.h"
#include "platform/HostTransport.h"
#include "songs/SongManager.h"
#include "songs/SongModel.h"

namespace {

// A note player that reports its preload as done at once.
class PreloadingHost : public HostTransport {
public:
    int preloads = 0;
    bool callStatic(const std::string&, const std::string& method, const std::string&,
                    const HostArgs&, HostValue* result) override {
        if (method == "startPreload") {
            ++preloads;
            HostCallbacks::onPreloadCompleted();
        }
        if (result) *result = std::monostate{};
        return true;
    }
    void showMessageBox(const std::string&, const std::string&) override {}
};

class PracticeSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        CJavaHelper::setTransport(&host_);
        engine::AudioEngine::setBackend(std::make_unique<engine::RecordingAudioBackend>());
        // The real start: the delegate configures the files and runs the
        // splash; its logo is cached already, so its loading runs at once.
        // Consent was given on an earlier launch.
        engine::TextureCache::getInstance()->addImage("splash_logo.png");
        GameData::destroyInstance();
        engine::UserDefault::getInstance()->setBoolForKey("consent_dialog", true);
        ASSERT_TRUE(app_.launch(delegate_));
        // The splash fills its bar, then hands over to the start screen.
        ASSERT_TRUE(app_.stepUntil([this] { return runningName() == "StartScene"; }, 300));
    }
    void TearDown() override {
        CJavaHelper::setTransport(nullptr);
        GameData::destroyInstance();
    }

    std::string runningName() const {
        engine::Scene* running = app_.director()->getRunningScene();
        return running != nullptr ? running->getName() : "";
    }

    // Taps the "Tap to play" caption and returns the run it started.
    PracticeScene* tapToPlay() {
        engine::Node* caption = app_.find("StartScene/play");
        if (caption == nullptr) {
            ADD_FAILURE() << "no caption";
            return nullptr;
        }
        const engine::Vec2 at = caption->getParent()->convertToWorldSpace(caption->getPosition());
        app_.touchDown(1, at);
        app_.step(1);
        app_.touchUp(1, at);
        app_.step(2);
        return dynamic_cast<PracticeScene*>(app_.director()->getRunningScene());
    }

    engine::testing::TestApp app_{360, 640, 720, 1280};
    AppDelegate delegate_;
    PreloadingHost host_;
};

TEST_F(PracticeSceneTest, TapPlaysTheFirstFreeSongAndAMissReturnsToTheStart) {
    // The first scene of the process asked for the samples (once), and the
    // host's report arrived: only that report marks them preloaded.
    EXPECT_LE(host_.preloads, 1);
    EXPECT_TRUE(SongManager::getInstance()->getIsNotesPreloaded());
    ASSERT_EQ(runningName(), "StartScene");

    PracticeScene* run = tapToPlay();
    ASSERT_NE(run, nullptr) << "running: " << runningName();
    BlocksLayer* field = run->getField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getParent(), run);
    EXPECT_EQ(field->getContentSize().width, 720);
    SongModel* song = SongManager::getInstance()->getSong();
    ASSERT_NE(song, nullptr);
    EXPECT_TRUE(song->getIsSongLoaded());
    EXPECT_EQ(song->getUnlockType(), SONG_UNLOCK_FREE);

    run->retain();  // read after the scene has been replaced
    e2e::FieldBot bot(app_, field);
    for (int i = 0; i < 3000 && bot.blackTilesTouched() < 12 && !field->getIsGameOver(); ++i) {
        bot.frame();
    }
    ASSERT_FALSE(field->getIsGameOver());
    ASSERT_TRUE(field->getIsStarted());
    EXPECT_GE(bot.blackTilesTouched(), 12);
    while (bot.isHolding()) bot.frame();
    ASSERT_NE(run->getScoreLabel(), nullptr);
    EXPECT_GT(field->getScoreTotal(), 0);
    EXPECT_EQ(run->getScoreLabel()->getString(), std::to_string(field->getScoreTotal()));

    const auto dir = std::filesystem::path(CORVELLE_BINARY_DIR) / "frames";
    std::filesystem::create_directories(dir);
    app_.saveFrame((dir / "practice_run.png").string());

    // A miss ends the run; the start comes back only after the delay.
    bot.setPlaying(false);
    int frames = 0;
    while (!field->getIsGameOver() && frames < 2000) {
        bot.frame();
        ++frames;
    }
    ASSERT_TRUE(field->getIsGameOver());
    int afterMiss = 0;
    while (!run->isLeaving() && afterMiss < 600) {
        app_.step(1);
        ++afterMiss;
    }
    ASSERT_TRUE(run->isLeaving()) << "no game-over report";
    app_.step(static_cast<int>(PracticeScene::kReturnDelay * 60) - 10);
    EXPECT_EQ(runningName(), "PracticeScene");
    app_.step(20);
    EXPECT_EQ(runningName(), "StartScene");
    run->release();

    // The preload is not asked for again, and a second run starts fresh.
    EXPECT_LE(host_.preloads, 1);
    PracticeScene* again = tapToPlay();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->isLeaving());
    EXPECT_FALSE(again->getField()->getIsStarted());
    EXPECT_EQ(again->getScoreLabel()->getString(), "0");
}

TEST_F(PracticeSceneTest, BackKeyLeavesARunningRunAtOnce) {
    PracticeScene* run = tapToPlay();
    ASSERT_NE(run, nullptr);
    e2e::FieldBot bot(app_, run->getField());
    for (int i = 0; i < 120; ++i) bot.frame();
    ASSERT_TRUE(run->getField()->getIsStarted());

    app_.keyPress(static_cast<int>(engine::EventKeyboard::KeyCode::KEY_BACK));
    app_.keyRelease(static_cast<int>(engine::EventKeyboard::KeyCode::KEY_BACK));
    app_.step(2);
    EXPECT_EQ(runningName(), "StartScene");
    app_.step(200);  // nothing of the left run comes back
    EXPECT_EQ(runningName(), "StartScene");
}

}  // namespace
