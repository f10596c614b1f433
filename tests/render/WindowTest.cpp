// The desktop window on SDL's dummy video driver: mouse and fingers become
// touches at design points, Escape/Menu become back/menu, a resize keeps
// the fit, and minimising/restoring reach the application.
#include "RenderTestUtil.h"

using namespace engine;

namespace {

// Keeps the calls in order and with repeats, so a change reported twice shows up as an extra
// entry.
struct Recorder : Application {
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { events.push_back("background"); }
    void applicationWillEnterForeground() override { events.push_back("foreground"); }
    std::vector<std::string> events;
};

// Builds the window, the app around it and a scene whose listeners write what they receive into
// log as short text lines. The listeners capture this, so a fixture must stay at the address where
// it was built.
struct WindowFixture {
    WindowFixture() {
        // The final 0 leaves a driver already chosen in the environment alone. This has to come
        // before the window is created, because SDL reads the variable when its video part starts.
        setenv("SDL_VIDEODRIVER", "dummy", 0);  // no real window, even with a display
        window = GLViewImpl::createWithRect("test", Rect(0, 0, 360, 640), 1.0f, true);
        // Leaves both window and app null, so each test checks window first and skips before
        // touching anything else.
        if (!window) {
            return;
        }
        engine::testing::TestApp::Options o;
        o.view = window;
        app = std::make_unique<engine::testing::TestApp>(o);
        // The design size equals the frame, so the scale starts at 1 and window and design points
        // differ only in the direction of y.
        window->setDesignResolutionSize(360, 640, ResolutionPolicy::SHOW_ALL);
        auto* scene = Scene::create();
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch* t, Event*) {
            log.push_back("down " + std::to_string(t->getID()) + " " +
                          std::to_string(int(t->getLocation().x)) + "," +
                          std::to_string(int(t->getLocation().y)));
            // Claiming the touch is what makes the dispatcher send its end to onTouchEnded.
            return true;
        };
        listener->onTouchEnded = [this](Touch* t, Event*) {
            log.push_back("up " + std::to_string(t->getID()));
        };
        scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
        auto* keys = EventListenerKeyboard::create();
        // Only releases are logged, so a key press alone adds no line.
        keys->onKeyReleased = [this](EventKeyboard::KeyCode k, Event*) {
            log.push_back("key " + std::to_string(static_cast<int>(k)));
        };
        scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
        app->runScene(scene);
        app->step(1);
    }
    // Hands the event straight to the window instead of SDL's queue, so a test can look at log
    // right after the call.
    void send(SDL_Event e) { window->handleEvent(e); }
    GLViewImpl* window = nullptr;
    std::unique_ptr<engine::testing::TestApp> app;
    std::vector<std::string> log;
};

SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.which = 0;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode k) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    return e;
}

}  // namespace

TEST(Window, MouseFingersAndKeysBecomeEngineInput) {
    Recorder recorder;
    WindowFixture f;
    if (!f.window) {
        GTEST_SKIP() << "SDL cannot open even a dummy window here";
    }
    // Design y is 640 - 100 = 540.
    f.send(mouse(SDL_MOUSEBUTTONDOWN, 100, 100));  // window y down -> design y up
    f.send(mouse(SDL_MOUSEBUTTONUP, 100, 100));
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 77;
    // SDL gives finger positions as fractions of the window: 0.5 * 360 = 180 across, and 0.25 *
    // 640 = 160 down, which is 640 - 160 = 480 in design points. The touch is expected under id 1,
    // not SDL's 77.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    f.send(finger);
    finger.type = SDL_FINGERUP;
    f.send(finger);
    // Touch-made mouse events are ignored (the finger already counted).
    SDL_Event synthetic = mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    f.send(synthetic);
    f.send(key(SDL_KEYDOWN, SDLK_ESCAPE));
    f.send(key(SDL_KEYUP, SDLK_ESCAPE));
    f.send(key(SDL_KEYUP, SDLK_F1));
    f.send(key(SDL_KEYUP, SDLK_AC_BACK));
    // Escape and the back key both give 6 and F1 gives 15. The synthetic click at 5,5 leaves no
    // line.
    EXPECT_EQ(f.log, (std::vector<std::string>{"down 0 100,540", "up 0", "down 1 180,480", "up 1",
                                               "key 6", "key 15", "key 6"}));
}

TEST(Window, ResizeKeepsTheFitAndMinimiseReachesTheApplication) {
    Recorder recorder;
    WindowFixture f;
    if (!f.window) {
        GTEST_SKIP() << "SDL cannot open even a dummy window here";
    }
    // The scale is the smaller of 720 / 360 and 640 / 640, so 1. The picture stays 360 wide and
    // the other 360 split into bars of 180.
    f.window->setFrameSize(720, 640);  // twice as wide: bars left and right
    EXPECT_FLOAT_EQ(f.window->getViewPortRect().origin.x, 180);
    EXPECT_FLOAT_EQ(f.window->getScaleX(), 1);
    f.log.clear();
    // Past the left bar, x is 190 - 180 = 10, and y is 640 - 630 = 10.
    f.send(mouse(SDL_MOUSEBUTTONDOWN, 190, 630));
    f.send(mouse(SDL_MOUSEBUTTONUP, 190, 630));
    EXPECT_EQ(f.log.front(), "down 0 10,10");

    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    w.window.event = SDL_WINDOWEVENT_MINIMIZED;
    f.send(w);
    f.send(w);  // reported once
    w.window.event = SDL_WINDOWEVENT_RESTORED;
    f.send(w);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"background", "foreground"}));

    // The phone's pause and resume come as app events and window events:
    // the application hears each change once.
    recorder.events.clear();
    SDL_Event app{};
    // Each pair below tells of one change twice, first as an app event and then as a window event,
    // and only the first may reach the recorder.
    app.type = SDL_APP_DIDENTERBACKGROUND;
    f.send(app);
    w.window.event = SDL_WINDOWEVENT_MINIMIZED;
    f.send(w);
    app.type = SDL_APP_DIDENTERFOREGROUND;
    f.send(app);
    w.window.event = SDL_WINDOWEVENT_RESTORED;
    f.send(w);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"background", "foreground"}));
}

TEST(Window, DrawsTheSceneIntoTheWindow) {
    WindowFixture f;
    if (!f.window) {
        GTEST_SKIP() << "SDL cannot open even a dummy window here";
    }
    // The window's renderer draws once the director has it.
    Director::getInstance()->setRenderer(f.window->getRenderer());
    auto* sprite =
        Sprite::createWithTexture(render_test::solidTexture("t:red20", 20, 20, render_test::kRed));
    sprite->setPosition(100, 540);  // window pixels 90..110 x 90..110
    f.app->runningScene()->addChild(sprite);
    f.app->step(1);
    SDL_Renderer* sdl = f.window->getRenderer()->getSDLRenderer();
    uint8_t px[4] = {0, 0, 0, 0};
    // The middle of the red square. RGBA32 puts red in the first byte on any byte order.
    SDL_Rect one{100, 100, 1, 1};
    ASSERT_EQ(SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_RGBA32, px, 4), 0) << SDL_GetError();
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[1], 0);
    // x 150 lies beyond the sprite's right edge at 110, so no red is expected.
    SDL_Rect outside{150, 100, 1, 1};
    ASSERT_EQ(SDL_RenderReadPixels(sdl, &outside, SDL_PIXELFORMAT_RGBA32, px, 4), 0);
    EXPECT_EQ(px[0], 0);
    // The director is shared beyond this test, so it must not keep the renderer of this fixture's
    // window.
    Director::getInstance()->setRenderer(nullptr);
}
