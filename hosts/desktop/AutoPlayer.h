// The built-in player of --autoplay: it plays whatever run the game scene on
// stage holds through real touches given to the engine's view between
// frames, as a finger would. It taps the start tile (or the marked tile of
// a paused or relived run), each row's tiles as the row reaches the bottom
// of the screen, holds long tiles until their hold is complete, takes both
// halves of double rows and every bonus tile. With a row limit it stops
// touching rows after that many (the start tile is always touched), so the
// run ends with a miss (not in the first song's run, which ends by itself).
// It reports what the run goes through (bonus, endless, the miss, the end)
// in one line each, so a headless run shows how far it got.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Vector.h"
#include "engine/math/Vec2.h"

namespace engine {
class GLView;
}  // namespace engine
class BlocksLayer;
class BlockNode;
class BlockRow;

class AutoPlayer {
public:
    // Plays through view; missAfterRows < 0 plays on for ever.
    AutoPlayer(engine::GLView* view, int missAfterRows);
    ~AutoPlayer();

    // Before a frame: releases finished taps and holds, touches what is due.
    void beforeFrame();
    // After a frame: notes which touches the tiles took.
    void afterFrame();

    // Receives one line per event of the run; none is sent without it.
    using Report = std::function<void(const std::string& line)>;
    void setReport(Report report) { m_report = std::move(report); }

    // Whether the row limit has been reached (the player only waits now).
    // The first song's run is always played to its end, which comes by itself
    // after its bonus rows.
    bool isMissing() const {
        return m_missAfterRows >= 0 && !m_isFirstSongRun && m_rowsPlayed >= m_missAfterRows;
    }

private:
    struct Touch {
        int id;
        BlockNode* tile;  // retained while listed
        engine::Vec2 point;
    };

    BlocksLayer* currentField() const;
    void follow(BlocksLayer* field);
    void releaseAll();
    void touchNext();
    void touch(BlockNode* tile);
    engine::Vec2 pointFor(BlockNode* tile) const;
    void reportProgress();

    engine::GLView* m_view;
    int m_missAfterRows;
    BlocksLayer* m_field = nullptr;  // retained; the field being played
    int m_nextId = 100;              // touch ids, clear of the mouse's
    int m_rowsPlayed = 0;
    bool m_isFirstSongRun = false;  // the field is the first-song introduction's run
    int m_lastRowIndex = -1;        // index of the row last touched
    std::vector<Touch> m_pending;   // touched this frame, not yet settled
    std::vector<bool> m_pendingWasPlayed;
    std::vector<Touch> m_holds;  // long tiles being held
    std::vector<Touch> m_taps;   // taps to release before the next frame
    Report m_report;
    int m_reportedMode = 0;  // the field's mode last reported (0: the song)
    bool m_reportedMiss = false;
    bool m_reportedOver = false;
};
