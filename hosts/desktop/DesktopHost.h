// The desktop around the application's native entry (SDL_main, the same one
// the phone library exports): it reads the options, sets up the engine's file
// layer, settings store and view, starts the desktop host toolkit (note
// player, simulated ads, analytics, browser) and feeds it every frame, opens
// a --song run, plays with --autoplay, turns the lane keys into touches,
// records every run as a replay file (replays/ in the data folder) or plays
// one back with --replay, and writes the --screenshot. main() installs one;
// tests drive the real host the same way.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/LaunchHost.h"
#include "hosts/desktop/DesktopToolkit.h"
#include "hosts/desktop/HostOptions.h"
#include "hosts/desktop/KeyLanes.h"

class AdOverlay;
class AutoPlayer;
class FirstLaunchGuide;
class ReplayPlayer;
class ReplayRecorder;

class DesktopHost : public LaunchHost {
public:
    // defaultResources: the packaged tree used when neither --resources nor
    // $CORVELLE_RESOURCES names one.
    explicit DesktopHost(std::string defaultResources);
    ~DesktopHost() override;

    int prepare(int argc, char** argv) override;
    engine::GLView* createView() override;
    void launched() override;
    bool fixedTimeStep() const override { return m_options.headless; }
    float frameTime(float dt) override;
    void beforeFrame(float dt) override;
    bool afterFrame() override;
    void background(bool inBackground) override;
    int finish(int status) override;

    // Called after every frame (a test's hand on the running host: it may
    // push SDL events for the next frame); returning false ends the run.
    void setFrameHook(std::function<bool()> hook) { m_frameHook = std::move(hook); }
    const HostOptions& options() const { return m_options; }
    // The replay file written last in this process ("" before any).
    std::string lastReplayWritten() const;

private:
    std::string resolveKeys();
    int prepareReplay();

    std::string m_defaultResources;
    HostOptions m_options;
    DesktopToolkit m_toolkit;
    AdOverlay* m_overlay = nullptr;             // retained while the game runs
    std::unique_ptr<AutoPlayer> m_player;       // --autoplay; null without it
    std::unique_ptr<FirstLaunchGuide> m_guide;  // --autoplay without --song; may be null
    KeyLanes m_lanes;
    std::unique_ptr<ReplayRecorder> m_recorder;  // every run but a replay's
    std::unique_ptr<ReplayPlayer> m_replay;      // --replay; null without it
    std::string m_scratchData;                   // a replay's own data folder
    std::function<bool()> m_frameHook;
    bool m_quit = false;        // SDL asked to quit (a headless run reads its queue)
    bool m_runStarted = false;  // --song's run has been started (or needs none)
    int m_frames = 0;
};
