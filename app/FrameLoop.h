// The frame loop of the native entry. Between frames it waits on the view's
// event queue until the next frame is due, and every touch or key that
// arrives meanwhile is dispatched at once (never inside a frame's update
// pass), so a note starts in the next audio period after the touch instead
// of at the next frame. Frames are paced at the display's rate (the
// director's interval when the display does not say). Relies on the
// installed LaunchHost for the frame hooks, the director and its view.
#pragma once

class LaunchHost;

class FrameLoop {
public:
    // How input reaches the engine. AtOnce is the game's; OncePerFrame reads
    // input only at the start of each frame and sleeps out the rest of the
    // frame (kept so the latency benchmark can show what waiting costs).
    enum class InputPolicy { AtOnce, OncePerFrame };

    explicit FrameLoop(LaunchHost& host, InputPolicy policy = InputPolicy::AtOnce)
        : m_host(host), m_policy(policy) {}

    // Steps frames until the view closes, the director ends or the host
    // stops. In the background the director's frames stop: the loop then
    // only waits for events until the application comes back.
    void run();

    // The time between frames in seconds: the display's, else the director's.
    double frameInterval() const;

private:
    LaunchHost& m_host;
    InputPolicy m_policy;
};
