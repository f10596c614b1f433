// The frame loop on a real SDL window (dummy video driver): a touch or key
// pushed onto the event queue between frames, by the loop's thread or
// another one, reaches the engine's dispatch before the next frame starts
// and outside any update pass, and the loop ends when the host says so.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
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
        if (frames == pushAfter && fromThread) {
            // As the window system's input arrives: while the loop waits.
            pusher = std::thread([this] {
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
                SDL_PushEvent(&event);
            });
        } else if (frames == pushAfter) {
            SDL_PushEvent(&event);
        }
        return frames < stopAfter;
    }
    ~PushingHost() override {
        if (pusher.joinable()) {
            pusher.join();
        }
    }
    int frames = 0;
    int pushAfter = 2;
    int stopAfter = 6;
    bool fromThread = false;
    std::thread pusher;
    bool inFrame = false;
    SDL_Event event{};
};

SDL_Event mousePress(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.which = 0;
    event.button.x = x;
    event.button.y = y;
    return event;
}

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
    for (const bool fromThread : {false, true}) {
        SCOPED_TRACE(fromThread ? "pushed by another thread" : "pushed by the loop's");
        PushingHost host;
        host.fromThread = fromThread;
        host.event = mousePress(180, 320);
        int touchedAtFrame = -1;
        bool touchedInFrame = true;
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [&](engine::Touch*, engine::Event*) {
            touchedAtFrame = host.frames;
            touchedInFrame = host.inFrame;
            return true;
        };
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        dispatcher->addEventListenerWithFixedPriority(listener, 1);
        FrameLoop(host).run();
        EXPECT_EQ(host.frames, 6);  // the host ended the loop
        // From another thread it may land just after the next frame began.
        if (fromThread) {
            EXPECT_GE(touchedAtFrame, 2);
        } else {
            EXPECT_EQ(touchedAtFrame, 2);
        }
        EXPECT_FALSE(touchedInFrame);
        dispatcher->removeEventListener(listener);
        SDL_Event release = host.event;  // touch 0 ends before the next pass presses again
        release.type = SDL_MOUSEBUTTONUP;
        m_view->handleEvent(release);
    }
}

// The dummy driver cannot sleep on a window system, so SDL itself would poll
// in 1 ms sleeps: the view's wait must end when another thread queues an
// event, and must not end early for nothing (every poll queues a sentinel
// of SDL's own).
TEST_F(FrameLoopTest, TheWaitEndsWhenAnotherThreadQueuesAnEventAndOnlyThen) {
    using Clock = std::chrono::steady_clock;
    bool touched = false;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        touched = true;
        return true;
    };
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithFixedPriority(listener, 1);
    m_view->pollEvents();  // the window's own start-up events

    const auto quiet = Clock::now();
    EXPECT_FALSE(m_view->waitEvents(0.05));
    EXPECT_GE(Clock::now() - quiet, std::chrono::milliseconds(49));

    SDL_Event press = mousePress(180, 320);
    std::thread pusher([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        SDL_PushEvent(&press);
    });
    const auto start = Clock::now();
    const bool got = m_view->waitEvents(30.0);
    const auto waited = Clock::now() - start;
    pusher.join();
    EXPECT_TRUE(got);
    EXPECT_TRUE(touched);
    EXPECT_LT(waited, std::chrono::seconds(10));  // not the 30 s it was allowed
    dispatcher->removeEventListener(listener);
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
