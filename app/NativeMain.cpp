// The application's one native entry, SDL_main: the desktop executable's
// main() calls it, and on the phone SDL's activity calls it (by that name,
// from the library it loads last) on its own frame thread. It lets the
// installed host prepare the process, creates the application delegate
// unless the library's loader already did, launches, and runs the frame loop
// until the view closes or the director ends.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/AppDelegate.h"
#include "app/LaunchHost.h"
#include "engine/base/Director.h"
#include "engine/platform/GLView.h"

namespace {

// The host used when none is installed: nothing to prepare.
class PlainHost : public LaunchHost {
public:
    int prepare(int, char**) override { return -1; }
    int finish(int status) override {
        if (status != 0)
            std::fprintf(stderr, "corvelle: cannot start (no window could be opened)\n");
        return status;
    }
};

// Steps frames until the view closes, the director ends or the host stops.
// Going to the background stops the director's frames: the loop then only
// reads events, slowly, until the application comes back.
void runFrames(LaunchHost& host) {
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    const float interval = static_cast<float>(director->getAnimationInterval());
    auto last = std::chrono::steady_clock::now();
    bool inBackground = false;
    while (!director->isEnded() && !view->windowShouldClose()) {
        view->pollEvents();
        if (director->isAnimationStopped() != inBackground) {
            inBackground = !inBackground;
            host.background(inBackground);
        }
        if (inBackground) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            last = std::chrono::steady_clock::now();
            continue;
        }
        const auto start = std::chrono::steady_clock::now();
        float dt = interval;
        if (!host.fixedTimeStep())
            dt = std::clamp(std::chrono::duration<float>(start - last).count(), 0.0f, 0.25f);
        last = start;
        dt = host.frameTime(dt);
        host.beforeFrame(dt);
        director->mainLoop(dt);
        if (!host.afterFrame()) break;
        if (!host.fixedTimeStep()) {
            const auto wait =
                std::chrono::duration<float>(interval) - (std::chrono::steady_clock::now() - start);
            if (wait.count() > 0) std::this_thread::sleep_for(wait);
        }
    }
}

}  // namespace

extern "C" int SDL_main(int argc, char* argv[]) {
    // Not SDL's own main: tell SDL that the program has started properly.
    SDL_SetMainReady();
    PlainHost plain;
    LaunchHost& host = LaunchHost::installed() ? *LaunchHost::installed() : plain;
    const int early = host.prepare(argc, argv);
    if (early >= 0) return early;

    // The phone library's loader creates the delegate; the desktop gets one here.
    std::unique_ptr<AppDelegate> owned;
    engine::Application* app = engine::Application::getInstance();
    if (app == nullptr) {
        owned = std::make_unique<AppDelegate>();
        app = owned.get();
    }
    app->initGLContextAttrs();
    engine::Director* director = engine::Director::getInstance();
    if (engine::GLView* view = host.createView()) director->setOpenGLView(view);
    if (!app->applicationDidFinishLaunching() || director->getOpenGLView() == nullptr)
        return host.finish(1);
    host.launched();
    runFrames(host);
    return host.finish(0);
}
