// The splash as launching runs it: the bar counts to 100 in 100 ticks of
// 0.01 s even when the loading is quick, the loading step asks the host for
// the note samples and the rewarded videos and loads the sheets, language
// and effects, the back key does nothing, and the game follows the full bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/AppDelegate.h"
#include "app/GameData.h"
#include "app/SplashScene.h"
#include "dialogs/ConsentAcceptDialog.h"
#include "engine/audio/AudioEngine.h"
#include "engine/engine.h"
#include "engine/testing/TestApp.h"
#include "gameplay/FirstSongScene.h"
#include "language/MultiLanguageManager.h"
#include "platform/CJavaHelper.h"
#include "platform/HostTransport.h"
#include "songs/SongManager.h"
#include "songs/SongRecordManager.h"

namespace {

// A host that records the names of the methods called on it.
class RecordingHost : public HostTransport {
public:
    std::vector<std::string> methods;
    bool callStatic(const std::string&, const std::string& method, const std::string&,
                    const HostArgs&, HostValue* result) override {
        methods.push_back(method);
        if (result) *result = std::monostate{};
        return true;
    }
    void showMessageBox(const std::string&, const std::string&) override {}
    int count(const std::string& method) const {
        return static_cast<int>(std::count(methods.begin(), methods.end(), method));
    }
};

class SplashSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameData::destroyInstance();
        SongRecordManager::destroyInstance();
        engine::Device::setLanguageOverride("en");
        CJavaHelper::setTransport(&host_);
        audio_ = static_cast<engine::RecordingAudioBackend*>(
            engine::AudioEngine::setBackend(std::make_unique<engine::RecordingAudioBackend>()));
    }

    // Launches as the platform does and returns the splash it runs.
    void launch() {
        // The logo is in the texture cache already, so its load answers at
        // the next frame: the loading is as quick as it can be.
        engine::TextureCache::getInstance()->addImage("splash_logo.png");
        ASSERT_TRUE(app_.launch(delegate_));
        app_.step(1);
        splash_ = dynamic_cast<SplashScene*>(app_.runningScene());
        ASSERT_NE(splash_, nullptr);
        splash_->retain();  // read after it has been replaced
    }

    // A launch after an earlier one that accepted the consent dialog and
    // played the first song.
    void launchAgain() {
        engine::UserDefault::getInstance()->setBoolForKey("consent_dialog", true);
        engine::UserDefault::getInstance()->setBoolForKey("first_song", true);
        launch();
    }

    // Steps until the bar is full and the loading done (the tick has stopped).
    void fillBar() {
        ASSERT_TRUE(app_.stepUntil(
            [this] { return splash_->getProgress() >= 100 && splash_->getIsLoaded(); }, 120));
        app_.step(1);
    }
    void TearDown() override {
        if (splash_ != nullptr) splash_->release();
        CJavaHelper::setTransport(nullptr);
        engine::Device::setLanguageOverride("");
        GameData::destroyInstance();
        SongRecordManager::destroyInstance();
    }

    // Steps frames until the loading step has run (a few frames at most).
    bool waitLoaded() {
        return app_.stepUntil([this] { return splash_->getIsLoaded(); }, 5);
    }

    engine::testing::TestApp app_{360, 640, 720, 1280};
    AppDelegate delegate_;
    RecordingHost host_;
    engine::RecordingAudioBackend* audio_ = nullptr;
    SplashScene* splash_ = nullptr;
};

TEST_F(SplashSceneTest, TheBarCountsToAHundredBeforeTheGameEvenWhenLoadingIsQuick) {
    launchAgain();
    ASSERT_TRUE(waitLoaded());
    EXPECT_LT(splash_->getProgress(), 50);  // the loading was done long before the bar
    app_.step(30);                          // 0.5 s more
    EXPECT_EQ(app_.runningScene(), splash_);
    EXPECT_NEAR(splash_->getProgressBar()->getPercentage(), splash_->getProgress(), 0.01f);
    EXPECT_LT(splash_->getProgress(), 100);

    // 100 ticks of 0.01 s make one second in all.
    ASSERT_TRUE(app_.stepUntil([this] { return app_.runningScene() != splash_; }, 120));
    EXPECT_FLOAT_EQ(splash_->getProgress(), 100);
    EXPECT_FLOAT_EQ(splash_->getProgressBar()->getPercentage(), 100);
}

TEST_F(SplashSceneTest, LoadingAsksTheHostAndLoadsSheetsLanguageAndEffects) {
    launch();
    ASSERT_TRUE(waitLoaded());
    EXPECT_EQ(host_.count("startPreload"), 1);
    EXPECT_EQ(host_.count("startLoadAds"), 1);

    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (const char* frame : {"consent/accept.png", "language/item_bg.png", "block_black.png",
                              "color/select_bg.png", "firstsong/play_btn.png"}) {
        EXPECT_NE(frames->getSpriteFrameByName(frame), nullptr) << frame;
    }
    EXPECT_GT(MultiLanguageManager::getInstance()->getSupportLanguageCount(), 0);
    EXPECT_GT(SongManager::getInstance()->getSongCount(), 0);
    EXPECT_GT(SongRecordManager::getInstance()->getRecordCount(), 0);

    EXPECT_EQ(audio_->count("preloadEffect"), 6);
    EXPECT_EQ(audio_->count("setEffectsVolume"), 1);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getEffectsVolume(), 1.0f);  // 2 is clamped
}

TEST_F(SplashSceneTest, TheBackKeyDoesNothing) {
    launch();
    app_.step(10);
    app_.key(6);
    app_.step(2);
    EXPECT_EQ(app_.runningScene(), splash_);
    EXPECT_TRUE(app_.director()->getRunningScene() != nullptr);
    app_.key(15);  // menu neither
    app_.step(2);
    EXPECT_EQ(app_.runningScene(), splash_);
}

TEST_F(SplashSceneTest, TheTitleSitsOnTheBarsTopLeftCorner) {
    launch();
    const engine::Node* bar = app_.find("SplashScene/progress");
    const engine::Node* title = app_.find("SplashScene/title");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_FLOAT_EQ(bar->getPosition().x, 360);
    EXPECT_FLOAT_EQ(bar->getPosition().y, 1280 * 0.375f);
    ASSERT_GT(bar->getContentSize().width, 0);  // the packaged pictures are there
    const engine::Rect box = title->getBoundingBox();
    EXPECT_FLOAT_EQ(box.getMinX(), 360 - bar->getContentSize().width / 2);
    EXPECT_FLOAT_EQ(box.getMinY(), 480 + bar->getContentSize().height / 2 + 5);
}

TEST_F(SplashSceneTest, AFirstLaunchAsksForConsentOverTheFullBarAndAcceptingLeadsOn) {
    launch();
    fillBar();
    ConsentAcceptDialog* consent =
        dynamic_cast<ConsentAcceptDialog*>(splash_->getChildByName("consent"));
    ASSERT_NE(consent, nullptr);
    EXPECT_EQ(consent->getLocalZOrder(), 101);
    app_.step(60);  // the dialog waits for the player
    EXPECT_EQ(app_.runningScene(), splash_);
    app_.key(6);  // back does not get past it either
    app_.step(2);
    EXPECT_EQ(app_.runningScene(), splash_);

    engine::Node* accept = consent->getPanel()->getChildByName("accept");
    ASSERT_NE(accept, nullptr);
    app_.tap(engine::testing::TestApp::worldCenter(accept));
    ASSERT_TRUE(app_.stepUntil([this] { return app_.runningScene() != splash_; }, 30));
    EXPECT_TRUE(GameData::getInstance()->getConsentDialogAccepted());
    // A fresh installation goes on to the first song.
    app_.step(1);
    EXPECT_NE(dynamic_cast<FirstSongScene*>(app_.runningScene()), nullptr);
}

TEST_F(SplashSceneTest, ASecondLaunchGoesStraightOnWithoutTheDialog) {
    launchAgain();
    fillBar();
    EXPECT_EQ(splash_->getChildByName("consent"), nullptr);
    ASSERT_TRUE(app_.stepUntil([this] { return app_.runningScene() != splash_; }, 2));
    app_.step(1);
    EXPECT_EQ(app_.runningScene()->getName(), "HomeScene");
}

TEST_F(SplashSceneTest, StoredProgressWithoutTheFirstSongFlagAlsoGoesStraightOn) {
    engine::UserDefault::getInstance()->setBoolForKey("consent_dialog", true);
    engine::UserDefault::getInstance()->setIntegerForKey("rank_level", 1);
    launch();
    fillBar();
    ASSERT_TRUE(app_.stepUntil([this] { return app_.runningScene() != splash_; }, 2));
    app_.step(1);
    EXPECT_EQ(dynamic_cast<FirstSongScene*>(app_.runningScene()), nullptr);
}

}  // namespace
