// The --autoplay walk through the game as a new player meets it: the guide
// presses, between frames and with real touches, the one button each screen
// of the first launch waits for (accept on the consent dialog, play on the
// first song, the first playable reward song on the gift, home on the
// results), while the built-in player plays the runs. Each step is reported
// on stderr ("corvelle: guide: ..."), optionally with a frame of the screen
// as it was when the step was taken; on reaching the home scene it reports
// the player's state and retires. Relies on the scenes' node names.
#pragma once

#include <functional>
#include <string>

#include "engine/math/Vec2.h"

namespace engine {
class GLView;
class Node;
}  // namespace engine

class FirstLaunchGuide {
public:
    // Saves the current frame to a PNG path; true when written.
    using FrameSaver = std::function<bool(const std::string& path)>;

    // Touches through view; with a shots folder, saveFrame writes a frame
    // of each step there as NN-step.png.
    FirstLaunchGuide(engine::GLView* view, std::string shotsDir, FrameSaver saveFrame);

    // Before a frame: ends the last tap, then takes the step the screen waits for.
    void beforeFrame();
    // Whether the home scene has been reached (the guide does nothing more).
    bool isDone() const { return m_done; }

private:
    enum Step {
        kConsent,
        kFirstSong,
        kBonusRows,
        kRewardLayer,
        kRewardRun,
        kRelive,
        kResults,
        kHome,
        kStepCount
    };

    // The step the running scene waits for, or kStepCount for none.
    Step currentStep(engine::Node** target) const;
    void take(Step step, engine::Node* target);
    void tap(engine::Node* target);
    void shoot(const char* name);
    void reportHome() const;

    engine::GLView* m_view;
    std::string m_shotsDir;  // empty: no frames
    FrameSaver m_saveFrame;
    bool m_taken[kStepCount] = {};
    Step m_waiting = kStepCount;  // the step being settled before it is taken
    int m_settleFrames = 0;       // frames the waiting step has been on screen
    int m_shots = 0;              // frames written so far (their number prefix)
    bool m_tapDown = false;       // a tap to release before the next frame
    engine::Vec2 m_tapPoint;      // design points
    bool m_done = false;
    int m_frame = 0;  // frames seen, for the report lines
};
