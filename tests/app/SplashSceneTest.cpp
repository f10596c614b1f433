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
#include "gui/qelUIProgressBar.h"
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
        if (result) {
            *result = std::monostate{};
        }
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
        CJavaHelper::setTransport(&m_host);
        m_audio = static_cast<engine::RecordingAudioBackend*>(
            engine::AudioEngine::setBackend(std::make_unique<engine::RecordingAudioBackend>()));
    }

    // Launches as the platform does and returns the splash it runs.
    void launch() {
        // The logo is in the texture cache already, so its load answers at
        // the next frame: the loading is as quick as it can be.
        engine::TextureCache::getInstance()->addImage("splash_logo.png");
        ASSERT_TRUE(m_app.launch(m_delegate));
        m_app.step(1);
        m_splash = dynamic_cast<SplashScene*>(m_app.runningScene());
        ASSERT_NE(m_splash, nullptr);
        m_splash->retain();  // read after it has been replaced
    }

    // A launch after an earlier one that accepted the consent dialog and
    // played the first song.
    void launchAgain() {
        engine::UserDefault::getInstance()->setBoolForKey("consent_dialog", true);
        engine::UserDefault::getInstance()->setBoolForKey("first_song", true);
        launch();
    }

    // The percentage the splash's progress bar shows.
    float shown() const {
        auto* bar = engine::testing::TestApp::findBelow<qelUIProgressBar>(m_splash, "progress");
        return bar != nullptr ? bar->getPercentage() : -1.0f;
    }
    // Steps until the bar is full and the loading done (the tick has stopped).
    void fillBar() {
        ASSERT_TRUE(
            m_app.stepUntil([this] { return shown() >= 100 && m_splash->getIsLoaded(); }, 120));
        m_app.step(1);
    }
    void TearDown() override {
        if (m_splash != nullptr) {
            m_splash->release();
        }
        CJavaHelper::setTransport(nullptr);
        engine::Device::setLanguageOverride("");
        GameData::destroyInstance();
        SongRecordManager::destroyInstance();
    }

    // Steps frames until the loading step has run (a few frames at most).
    bool waitLoaded() {
        return m_app.stepUntil([this] { return m_splash->getIsLoaded(); }, 5);
    }

    engine::testing::TestApp m_app{360, 640, 720, 1280};
    AppDelegate m_delegate;
    RecordingHost m_host;
    engine::RecordingAudioBackend* m_audio = nullptr;
    SplashScene* m_splash = nullptr;
};

TEST_F(SplashSceneTest, TheBarCountsToAHundredBeforeTheGameEvenWhenLoadingIsQuick) {
    launchAgain();
    ASSERT_TRUE(waitLoaded());
    EXPECT_LT(shown(), 50);  // the loading was done long before the bar
    m_app.step(30);          // 0.5 s more
    EXPECT_EQ(m_app.runningScene(), m_splash);
    EXPECT_GT(shown(), 0);
    EXPECT_LT(shown(), 100);

    // 100 ticks of 0.01 s make one second in all.
    ASSERT_TRUE(m_app.stepUntil([this] { return m_app.runningScene() != m_splash; }, 120));
    EXPECT_FLOAT_EQ(shown(), 100);
}

TEST_F(SplashSceneTest, LoadingAsksTheHostAndLoadsSheetsLanguageAndEffects) {
    launch();
    ASSERT_TRUE(waitLoaded());
    EXPECT_EQ(m_host.count("startPreload"), 1);
    EXPECT_EQ(m_host.count("startLoadAds"), 1);

    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (const char* frame : {"consent/accept.png", "language/item_bg.png", "block_black.png",
                              "color/select_bg.png", "firstsong/play_btn.png"}) {
        EXPECT_NE(frames->getSpriteFrameByName(frame), nullptr) << frame;
    }
    EXPECT_GT(MultiLanguageManager::getInstance()->getSupportLanguageCount(), 0);
    EXPECT_GT(SongManager::getInstance()->getSongCount(), 0);
    EXPECT_GT(SongRecordManager::getInstance()->getRecordCount(), 0);

    EXPECT_EQ(m_audio->count("preloadEffect"), 6);
    EXPECT_EQ(m_audio->count("setEffectsVolume"), 1);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getEffectsVolume(), 1.0f);  // 2 is clamped
}

TEST_F(SplashSceneTest, TheBackKeyDoesNothing) {
    launch();
    m_app.step(10);
    m_app.key(6);
    m_app.step(2);
    EXPECT_EQ(m_app.runningScene(), m_splash);
    EXPECT_TRUE(m_app.director()->getRunningScene() != nullptr);
    m_app.key(15);  // menu neither
    m_app.step(2);
    EXPECT_EQ(m_app.runningScene(), m_splash);
}

TEST_F(SplashSceneTest, TheTitleSitsOnTheBarsTopLeftCorner) {
    launch();
    const engine::Node* bar = m_app.find("SplashScene/progress");
    const engine::Node* title = m_app.find("SplashScene/title");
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
        dynamic_cast<ConsentAcceptDialog*>(m_splash->getChildByName("consent"));
    ASSERT_NE(consent, nullptr);
    EXPECT_EQ(consent->getLocalZOrder(), 101);
    m_app.step(60);  // the dialog waits for the player
    EXPECT_EQ(m_app.runningScene(), m_splash);
    m_app.key(6);  // back does not get past it either
    m_app.step(2);
    EXPECT_EQ(m_app.runningScene(), m_splash);

    engine::Node* accept = consent->getPanel()->getChildByName("accept");
    ASSERT_NE(accept, nullptr);
    m_app.tap(engine::testing::TestApp::worldCenter(accept));
    ASSERT_TRUE(m_app.stepUntil([this] { return m_app.runningScene() != m_splash; }, 30));
    EXPECT_TRUE(GameData::getInstance()->getConsentDialogAccepted());
    // A fresh installation goes on to the first song.
    m_app.step(1);
    EXPECT_NE(dynamic_cast<FirstSongScene*>(m_app.runningScene()), nullptr);
}

TEST_F(SplashSceneTest, ASecondLaunchGoesStraightOnWithoutTheDialog) {
    launchAgain();
    fillBar();
    EXPECT_EQ(m_splash->getChildByName("consent"), nullptr);
    ASSERT_TRUE(m_app.stepUntil([this] { return m_app.runningScene() != m_splash; }, 2));
    m_app.step(1);
    EXPECT_EQ(m_app.runningScene()->getName(), "HomeScene");
}

TEST_F(SplashSceneTest, StoredProgressWithoutTheFirstSongFlagAlsoGoesStraightOn) {
    engine::UserDefault::getInstance()->setBoolForKey("consent_dialog", true);
    engine::UserDefault::getInstance()->setIntegerForKey("rank_level", 1);
    launch();
    fillBar();
    ASSERT_TRUE(m_app.stepUntil([this] { return m_app.runningScene() != m_splash; }, 2));
    m_app.step(1);
    EXPECT_EQ(dynamic_cast<FirstSongScene*>(m_app.runningScene()), nullptr);
}

}  // namespace
