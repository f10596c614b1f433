// What the host around the core does at the edges of the native entry
// (SDL_main, shared by the desktop executable and the phone library): it
// prepares the process before the application starts, may provide the view,
// hears each frame and the background changes, and has the last word on the
// exit status. The desktop host installs one from its main(); the phone
// library installs its own when the JVM loads it.
#pragma once

namespace engine {
class GLView;
}

class LaunchHost {
public:
    virtual ~LaunchHost() = default;

    // The host the next SDL_main call uses (not owned; null = defaults).
    static void install(LaunchHost* host);
    static LaunchHost* installed();

    // Before the application delegate launches: options, data folder,
    // resources, the device language. Returns -1 to go on, or the exit
    // status to end SDL_main with at once.
    virtual int prepare(int argc, char** argv) = 0;
    // The view to show the game on; null lets launching open its own window.
    virtual engine::GLView* createView() { return nullptr; }
    // Launching has finished and the first scene is set.
    virtual void launched() {}
    // True: frames advance by the director's interval and nobody waits
    // (headless runs); false: by the time that really passed.
    virtual bool fixedTimeStep() const { return false; }
    // The time step the coming frame advances by, given the one measured
    // (or the interval); a replay gives back the recorded one.
    virtual float frameTime(float dt) { return dt; }
    // Just before the director's frame of dt seconds.
    virtual void beforeFrame(float dt) { (void)dt; }
    // Just after it; false ends the frame loop.
    virtual bool afterFrame() { return true; }
    // The application went to the background (true) or came back (false).
    virtual void background(bool inBackground) { (void)inBackground; }
    // The frame loop has ended with status (0, or 1 when launching failed);
    // returns SDL_main's exit status.
    virtual int finish(int status) { return status; }
};
