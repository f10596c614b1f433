// The frame loop on a real SDL window (dummy video driver): a touch or key
// pushed onto the event queue between frames reaches the engine's dispatch
// before the next frame starts and outside any update pass, and the loop
// ends when the host says so.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "app/FrameLoop.h"
#include "app/LaunchHost.h"
#include "engine/engine.h"
#include "engine/platform/GLViewImpl.h"
#include "engine/testing/TestApp.h"

namespace {

// Counts frames, pushes one SDL event after a chosen frame, stops after a few.
class PushingHost : public LaunchHost {
public:
    int prepare(int, char**) override { return -1; }
    void beforeFrame(float) override { inFrame = true; }
    bool afterFrame() override {
        inFrame = false;
        ++frames;
        if (frames == pushAfter) {
            SDL_PushEvent(&event);
        }
        return frames < stopAfter;
    }
    int frames = 0;
    int pushAfter = 2;
    int stopAfter = 6;
    bool inFrame = false;
    SDL_Event event{};
};

class FrameLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_view = engine::GLViewImpl::createWithRect("frame loop", engine::Rect(0, 0, 360, 640));
        ASSERT_NE(m_view, nullptr) << "no SDL window (dummy video driver)";
        m_view->setDesignResolutionSize(360, 640, engine::ResolutionPolicy::SHOW_ALL);
        m_options.view = m_view;
        m_app = std::make_unique<engine::testing::TestApp>(m_options);
        engine::Director::getInstance()->setAnimationInterval(1.0 / 60);
        m_scene = engine::Scene::create();
        m_app->runScene(m_scene);
        m_app->step(1);
    }
    void TearDown() override { m_app.reset(); }

    engine::GLViewImpl* m_view = nullptr;
    engine::testing::TestApp::Options m_options;
    std::unique_ptr<engine::testing::TestApp> m_app;
    engine::Scene* m_scene = nullptr;
};

TEST_F(FrameLoopTest, InputBetweenFramesIsDispatchedBeforeTheNextFrame) {
    PushingHost host;
    host.event.type = SDL_MOUSEBUTTONDOWN;
    host.event.button.button = SDL_BUTTON_LEFT;
    host.event.button.which = 0;
    host.event.button.x = 180;
    host.event.button.y = 320;
    int touchedAtFrame = -1;
    bool touchedInFrame = true;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        touchedAtFrame = host.frames;
        touchedInFrame = host.inFrame;
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        listener, 1);
    FrameLoop(host).run();
    EXPECT_EQ(host.frames, 6);  // the host ended the loop
    EXPECT_EQ(touchedAtFrame, 2);
    EXPECT_FALSE(touchedInFrame);
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(FrameLoopTest, KeysArriveBetweenFramesToo) {
    PushingHost host;
    host.pushAfter = 3;
    host.event.type = SDL_KEYDOWN;
    host.event.key.keysym.sym = SDLK_ESCAPE;
    host.event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    std::vector<int> keysAtFrame;
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [&](engine::EventKeyboard::KeyCode code, engine::Event*) {
        if (static_cast<int>(code) == 6) {
            keysAtFrame.push_back(host.inFrame ? -1 : host.frames);
        }
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keys,
                                                                                             1);
    FrameLoop(host).run();
    EXPECT_EQ(keysAtFrame, std::vector<int>{3});
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(keys);
}

TEST_F(FrameLoopTest, FramesFollowTheDisplaysIntervalOrTheDirectors) {
    PushingHost host;
    FrameLoop loop(host);
    const double display = m_view->getRefreshInterval();
    EXPECT_DOUBLE_EQ(loop.frameInterval(), display > 0 ? display : 1.0 / 60);
}

}  // namespace
