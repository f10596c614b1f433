// Plays a replay file back frame for frame: the run's song is opened with
// the recorded theme and played flag, its board gets the recorded seed, each
// frame takes its recorded time step, and the recorded touches and keys are
// given to the game before their frames and the recorded host reports
// queued for theirs (live input and live reports are kept out). At the
// end it reports the score, crowns, played tiles and rows, how close each
// tap came to its row's miss moment, and whether all of it matches the
// recording.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "hosts/desktop/Replay.h"

namespace engine {
class GLView;
class Scene;
}  // namespace engine
class BlocksLayer;

class ReplayPlayer {
public:
    explicit ReplayPlayer(Replay replay) : m_replay(std::move(replay)) {}
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    const Replay& replay() const { return m_replay; }

    // Once the catalogue is read: checks the song against the one recorded
    // and sets its played flag as it was; "" or why the replay is refused.
    // (The host opens the run of the song in the recorded theme.)
    std::string prepare();
    // Keeps live input out of the view; only the replay's events go in.
    void attach(engine::GLView* view);
    // The time step of the coming frame.
    float frameTime() const;
    // Before the director's frame: the seed for a board about to be made,
    // and the frame's events.
    void beforeFrame();
    // After it; false once the last recorded frame has run (or the run
    // cannot be reproduced).
    bool afterFrame();
    // Prints the outcome; returns the exit status (0: the same as recorded).
    int report() const;

    // The margins (ms) of the taps that played a tile so far.
    const std::vector<double>& margins() const { return m_margins; }
    Replay::Result result() const;

private:
    void dispatch(const Replay::Event& event);

    Replay m_replay;
    engine::GLView* m_view = nullptr;
    bool m_dispatching = false;           // the replay's own events are going in
    bool m_started = false;               // the run's first frame has run
    engine::Scene* m_runScene = nullptr;  // the game scene given the seed; compared only
    std::map<std::string, int> m_owed;    // host reports the replay has queued
    size_t m_next = 0;                    // the next recorded frame
    BlocksLayer* m_field = nullptr;       // retained once the run has begun
    std::string m_failure;                // why the run could not be reproduced
    std::vector<double> m_margins;
};
