// The application's one native entry, SDL_main: the desktop executable's
// main() calls it, and on the phone SDL's activity calls it (by that name,
// from the library it loads last) on its own frame thread. It lets the
// installed host prepare the process, creates the application delegate
// unless the library's loader already did, launches, and runs the frame loop
// (FrameLoop) until the view closes or the director ends.
#include <SDL.h>

#include <memory>

#include "app/AppDelegate.h"
#include "app/FrameLoop.h"
#include "app/LaunchHost.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/GLView.h"

namespace {

// The host used when none is installed: nothing to prepare.
class PlainHost : public LaunchHost {
public:
    int prepare(int, char**) override { return -1; }
    int finish(int status) override {
        if (status != 0) {
            ENGINE_LOG_ERROR("corvelle", "cannot start (no window could be opened)");
        }
        return status;
    }
};

}  // namespace

extern "C" int SDL_main(int argc, char* argv[]) {
    // Not SDL's own main: tell SDL that the program has started properly.
    SDL_SetMainReady();
    PlainHost plain;
    LaunchHost& host = LaunchHost::installed() ? *LaunchHost::installed() : plain;
    const int early = host.prepare(argc, argv);
    if (early >= 0) {
        return early;
    }

    // The phone library's loader creates the delegate; the desktop gets one here.
    std::unique_ptr<AppDelegate> owned;
    engine::Application* app = engine::Application::getInstance();
    if (app == nullptr) {
        owned = std::make_unique<AppDelegate>();
        app = owned.get();
    }
    app->initGLContextAttrs();
    engine::Director* director = engine::Director::getInstance();
    if (engine::GLView* view = host.createView()) {
        director->setOpenGLView(view);
    }
    if (!app->applicationDidFinishLaunching() || director->getOpenGLView() == nullptr) {
        return host.finish(1);
    }
    host.launched();
    FrameLoop(host).run();
    return host.finish(0);
}
