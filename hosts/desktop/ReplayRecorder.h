// Records every run played on the desktop. Each game scene about to enter
// gets its board from a fresh seed, drawn here and kept; when it has entered,
// a run begins with that seed, and from then on every frame's time step, the
// touches and keys given to the game before it and the host reports that
// ran in it are kept. When the run's scene leaves (or the program ends) the
// run is written to replays/ in the data folder as a replay file, and only
// the newest 50 files there are kept.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "hosts/desktop/Replay.h"

namespace engine {
class GLView;
class Scene;
}  // namespace engine
class BlocksLayer;
class SongModel;

class ReplayRecorder {
public:
    static constexpr int kKept = 50;

    // folder: where replay files go; seedBase: where the boards' seeds start.
    ReplayRecorder(std::string folder, uint32_t seedBase);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Hears every touch and key view dispatches.
    void attach(engine::GLView* view);
    // Last thing before the director's frame of dt seconds.
    void beforeFrame(float dt);
    // First thing after it: a run may have begun or ended.
    void afterFrame();
    // The program ends: a run still going is written.
    void finish();

    // The file written last ("" before any).
    const std::string& lastWritten() const { return m_lastWritten; }

    // The running scene's tile field, or null.
    static BlocksLayer* runningField();
    // How a field's run stands: score, crowns of the current song, tiles, rows.
    static Replay::Result resultOf(BlocksLayer* field, const std::string& state);
    // What a run of the current song is recorded with, besides its frames:
    // the song and its digest, the theme, the played flag and the speed.
    static bool describeRun(Replay& replay);
    // The digest a song is recorded with: of its song file, or of the song
    // source an own song (a MIDI file) was converted to.
    static std::string songDigest(const SongModel& song);
    // Removes the oldest replay files (replay-*.txt) of folder until kept
    // are left; other files there are never touched.
    static void prune(const std::string& folder, int kept);

private:
    void write(const std::string& state);

    std::string m_folder;
    std::mt19937 m_seeds;
    engine::GLView* m_view = nullptr;
    engine::Scene* m_seededScene = nullptr;  // compared only
    uint32_t m_sceneSeed = 0;                // the seed the last game scene was given
    bool m_scenePreloaded = false;           // the note samples were loaded as it entered
    float m_lastDt = 0;
    bool m_entering = false;                       // a game scene enters in this frame
    std::vector<Replay::Event> m_enteringReports;  // host reports run in that frame
    bool m_recording = false;
    engine::Scene* m_runScene = nullptr;  // compared only
    BlocksLayer* m_field = nullptr;       // retained while recording
    Replay m_replay;
    std::vector<Replay::Event> m_pending;  // since the last frame
    std::string m_lastWritten;
    int m_written = 0;
};
