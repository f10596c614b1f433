// Launching, and going to the background and back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/GameConfig.h"
#include "engine/engine.h"
#include "engine/testing/TestApp.h"
#include "gui/CSceneEx.h"
#include "platform/CJavaHelper.h"
#include "platform/HostClasses.h"
#include "platform/InProcessHostTransport.h"

namespace {

// Launches AppDelegate against an in-process host and checks what it leaves in the engine. SetUp
// registers the two banner methods with recorders that append to m_calls, so a test can compare
// the host calls in order. The transport, the GameConfig singleton and the CSceneEx background
// flag are shared by the whole process, so SetUp puts them in a known state before a launch. The
// tests then read the results back through the engine's singletons or the TestApp driver.
class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* method : {"setBannerIsTop", "setBannerVisible"}) {
            m_transport.registerMethod(
                kHostFunctionLibrary, method, "(Z)V", [this, method](const HostArgs& args) {
                    // The "(Z)V" signature means one boolean argument; std::get throws if the host
                    // call carries another type, so a wrong argument cannot be recorded as
                    // "(false)".
                    m_calls.push_back(std::string(method) +
                                      (std::get<bool>(args[0]) ? "(true)" : "(false)"));
                    return HostValue{};
                });
        }
        CJavaHelper::setTransport(&m_transport);
        GameConfig::destroyInstance();
        CSceneEx::setEnableBgColor(true);  // launching must switch it off
    }
    void TearDown() override {
        // m_transport is a member of the fixture, so the helper must let go of it before the
        // fixture is destroyed, or it would keep a dangling pointer.
        CJavaHelper::setTransport(nullptr);
        GameConfig::destroyInstance();
    }
    InProcessHostTransport m_transport;
    std::vector<std::string> m_calls;
};

TEST_F(AppDelegateTest, LaunchingConfiguresTheEngineAndRunsTheFirstScene) {
    engine::testing::TestApp driver(1080, 2340, 1080, 2340);
    AppDelegate app;
    ASSERT_TRUE(driver.launch(app));
    driver.step();

    engine::FileUtils* files = engine::FileUtils::getInstance();
    int pngKey = -1, jpgKey = -1, unused = -1;
    EXPECT_TRUE(files->getDecodeKeyForExtension("png", &pngKey));
    EXPECT_TRUE(files->getDecodeKeyForExtension("jpg", &jpgKey));
    EXPECT_FALSE(files->getDecodeKeyForExtension("mp3", &unused));
    EXPECT_EQ(pngKey, 0x5A);
    EXPECT_EQ(jpgKey, 0x5A);
    const std::vector<std::string> paths = files->getSearchPaths();
    // The assertion has to stop the test here: with fewer than two paths, size() - 2 is unsigned
    // and would wrap to a huge index.
    ASSERT_GE(paths.size(), 2u);
    EXPECT_NE(paths[paths.size() - 2].find("littleGames"), std::string::npos);
    EXPECT_NE(paths.back().find("littleGames/config"), std::string::npos);

    engine::Director* director = driver.director();
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(director->isDisplayStats());
    // Comparing the whole list also checks order and count, so a repeated or extra banner call
    // fails.
    EXPECT_EQ(m_calls,
              (std::vector<std::string>{"setBannerIsTop(false)", "setBannerVisible(false)"}));
    // The frame is 1080 wide for a design width of 720, a scale of 1.5, so 2340 / 1.5 gives a
    // design height of 1560.
    EXPECT_NEAR(GameConfig::getInstance()->getDesignResolutionSize().height, 1560, 0.01f);
    EXPECT_NEAR(director->getWinSize().width, 720, 0.01f);
    ASSERT_NE(director->getRunningScene(), nullptr);
    EXPECT_NE(dynamic_cast<CSceneEx*>(director->getRunningScene()), nullptr);
    // Scenes made from now on paint no background colour of their own.
    EXPECT_EQ(director->getRunningScene()->getChildByName("bg_color"), nullptr);
}

TEST_F(AppDelegateTest, BackgroundStopsTheFrameLoopAndMusicAndForegroundRestartsThem) {
    engine::testing::TestApp driver;
    // Ownership of the backend moves into the engine; audio is a borrowed pointer, used to count
    // the recorded calls.
    auto* audio = static_cast<engine::RecordingAudioBackend*>(
        engine::AudioEngine::setBackend(std::make_unique<engine::RecordingAudioBackend>()));
    AppDelegate app;
    ASSERT_TRUE(driver.launch(app));
    driver.step();
    engine::AudioEngine::getInstance()->playBackgroundMusic("audio/bgm.mp3", true);
    int ticks = 0;
    // Interval 0 makes the callback run once per frame, so ticks counts the frames that reached
    // the scheduler.
    engine::Director::getInstance()->getScheduler()->schedule([&](float) { ++ticks; }, this, 0,
                                                              false, "tick");
    driver.step(3);
    EXPECT_EQ(ticks, 3);
    app.applicationDidEnterBackground();
    driver.step(10);
    EXPECT_EQ(ticks, 3);  // no frames, no scheduled callbacks
    EXPECT_EQ(audio->count("pauseBackgroundMusic"), 1);
    EXPECT_FALSE(engine::AudioEngine::getInstance()->isBackgroundMusicPlaying());
    app.applicationWillEnterForeground();
    driver.step(2);
    // 3 + 2 = 5: the ten steps made in the background are not caught up later.
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(audio->count("resumeBackgroundMusic"), 1);
    EXPECT_TRUE(engine::AudioEngine::getInstance()->isBackgroundMusicPlaying());
    // The callback holds a reference to the local ticks, so it must be removed before this
    // function returns.
    engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

TEST_F(AppDelegateTest, ContextAttributesAreRgba8Depth24Stencil8) {
    AppDelegate app;
    app.initGLContextAttrs();
    const engine::GLContextAttrs& attrs = engine::Application::getGLContextAttrs();
    EXPECT_EQ(std::vector<int>({attrs.redBits, attrs.greenBits, attrs.blueBits, attrs.alphaBits,
                                attrs.depthBits, attrs.stencilBits}),
              std::vector<int>({8, 8, 8, 8, 24, 8}));
}

}  // namespace
