// Application: the one object the engine tells about launching, going to
// the background and coming back. The game derives its delegate from it;
// run() drives the frame loop until the view closes or the director ends.
#pragma once

#include "engine/platform/GLView.h"

namespace engine {

class Application {
public:
    Application();
    virtual ~Application();

    // The application object (the last one created), or null.
    static Application* getInstance();

    // Context attributes the window is created with.
    virtual void initGLContextAttrs() {}
    // Called once the engine is ready; returns false to quit.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    // Launches, then steps frames at the director's animation interval until
    // the view closes or the director ends. Returns the process exit code.
    virtual int run();
    // Steps at most maxFrames frames (headless runs); returns the frames run.
    int runFrames(int maxFrames, float dt);

    static void setGLContextAttrs(const GLContextAttrs& attrs) { s_contextAttrs = attrs; }
    static const GLContextAttrs& getGLContextAttrs() { return s_contextAttrs; }

private:
    static inline GLContextAttrs s_contextAttrs{};
};

}  // namespace engine
