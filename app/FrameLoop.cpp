// The frame loop: event waits between frames, pacing, background (see
// FrameLoop.h).
#include "app/FrameLoop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/LaunchHost.h"
#include "engine/base/Director.h"
#include "engine/platform/GLView.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kBackgroundWait = 0.05;  // seconds between looks while in the background
constexpr float kLongestFrame = 0.25f;    // seconds: a longer pause counts as this much

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

}  // namespace

double FrameLoop::frameInterval() const {
    engine::Director* director = engine::Director::getInstance();
    const engine::GLView* view = director->getOpenGLView();
    const double display = view ? view->getRefreshInterval() : 0.0;
    return display > 0.0 ? display : director->getAnimationInterval();
}

void FrameLoop::run() {
    // A touch wakes this thread and the mixing thread (SDL raises that one
    // itself); on a busy machine a thread of ordinary priority can wait
    // milliseconds for a core. Kept as it is where the system refuses.
    SDL_SetThreadPriority(SDL_THREAD_PRIORITY_HIGH);
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    const bool fixed = m_host.fixedTimeStep();
    const double interval = fixed ? director->getAnimationInterval() : frameInterval();
    const auto frameTime =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
    auto last = Clock::now();
    auto due = last;  // when the next frame starts
    bool inBackground = false;
    while (!director->isEnded() && !view->windowShouldClose()) {
        if (!fixed && m_policy == InputPolicy::AtOnce) {
            // Until the frame is due, each event is handled as it arrives.
            for (auto now = Clock::now(); now < due; now = Clock::now()) {
                view->waitEvents(seconds(due - now));
                if (director->isEnded() || view->windowShouldClose()) {
                    return;
                }
            }
        }
        view->pollEvents();
        if (director->isAnimationStopped() != inBackground) {
            inBackground = !inBackground;
            m_host.background(inBackground);
        }
        if (inBackground) {
            view->waitEvents(kBackgroundWait);
            last = due = Clock::now();
            continue;
        }
        const auto start = Clock::now();
        float dt = static_cast<float>(interval);
        if (!fixed) {
            dt = std::clamp(static_cast<float>(seconds(start - last)), 0.0f, kLongestFrame);
        }
        last = start;
        dt = m_host.frameTime(dt);
        m_host.beforeFrame(dt);
        director->mainLoop(dt);
        if (!m_host.afterFrame()) {
            break;
        }
        if (fixed) {
            continue;
        }
        // The next frame is one interval after this one was due; after a
        // stall the loop starts afresh instead of rushing to catch up.
        due += frameTime;
        const auto now = Clock::now();
        if (due < now) {
            due = now;
        }
        if (m_policy == InputPolicy::OncePerFrame && due > now) {
            std::this_thread::sleep_for(due - now);
        }
    }
}
