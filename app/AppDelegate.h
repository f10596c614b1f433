// The application delegate: the one object the engine tells when launching
// has finished and when the application goes to the background or comes
// back. Launching configures the file layer (picture decoding, search
// paths), the frame loop and the screen geometry, parks the banner, and runs
// the first scene.
#pragma once

#include "engine/platform/Application.h"

class AppDelegate : public engine::Application {
public:
    AppDelegate();
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    // Stops the frame loop and pauses the background music.
    void applicationDidEnterBackground() override;
    // Restarts the frame loop and resumes the background music.
    void applicationWillEnterForeground() override;
    // 8-bit RGBA, 24-bit depth, 8-bit stencil.
    void initGLContextAttrs() override;
};
