// Application life cycle and the frame loop.
#include "engine/platform/Application.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/base/Director.h"
#include "engine/platform/Clock.h"

namespace engine {

// Drives the frames: both run() and runFrames() set the context attributes, launch the delegate,
// then repeatedly poll the view's events and step the director. run() measures real time and
// sleeps between frames, while runFrames() passes the same dt each time and does not wait.
static Application* s_application = nullptr;

Application::Application() {
    s_application = this;
}

Application::~Application() {
    // An older object destroyed late must not clear the pointer to a newer one.
    if (s_application == this) {
        s_application = nullptr;
    }
}

Application* Application::getInstance() {
    return s_application;
}

int Application::run() {
    initGLContextAttrs();
    if (!applicationDidFinishLaunching()) {
        return 1;
    }
    Director* director = Director::getInstance();
    double last = Clock::monotonic();
    while (!director->isEnded()) {
        GLView* view = director->getOpenGLView();
        if (view && view->windowShouldClose()) {
            break;
        }
        const double start = Clock::monotonic();
        if (view) {
            view->pollEvents();
        }
        // A frame never advances more than a quarter second (a stall or a breakpoint).
        const float dt = static_cast<float>(std::min(0.25, std::max(0.0, start - last)));
        last = start;
        director->mainLoop(dt);
        const double spent = Clock::monotonic() - start;
        // The frame's own work counts towards the interval: with 16 ms per frame and 5 ms spent,
        // it sleeps 11 ms.
        const double wait = director->getAnimationInterval() - spent;
        if (wait > 0.0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
    }
    // True when the view closed first; the last step has dt 0, so no game time passes.
    if (!director->isEnded()) {
        director->end();
        director->mainLoop(0.0f);
    }
    return 0;
}

int Application::runFrames(int maxFrames, float dt) {
    initGLContextAttrs();
    if (!applicationDidFinishLaunching()) {
        return 0;
    }
    Director* director = Director::getInstance();
    int frames = 0;
    for (; frames < maxFrames && !director->isEnded(); ++frames) {
        if (GLView* view = director->getOpenGLView()) {
            view->pollEvents();
        }
        director->mainLoop(dt);
    }
    return frames;
}

}  // namespace engine
