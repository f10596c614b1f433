// Playing replay files back.
#include "hosts/desktop/ReplayPlayer.h"

#include <algorithm>
#include <cstdio>

#include "app/GameData.h"
#include "engine/base/Director.h"
#include "engine/base/Random.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "gameplay/BlockRow.h"
#include "gameplay/BlocksLayer.h"
#include "gameplay/GameScene.h"
#include "hosts/desktop/ReplayRecorder.h"
#include "platform/HostCallbacks.h"
#include "songs/SongManager.h"
#include "songs/SongModel.h"
#include "songs/SongRecordManager.h"

// The observers set in attach() capture `this` and would be called on a dead object if they
// stayed. The release pairs with the retain in afterFrame().
ReplayPlayer::~ReplayPlayer() {
    if (m_view != nullptr) {
        m_view->setInputObservers(nullptr, nullptr);
    }
    HostCallbacks::setDeliveryObserver(nullptr);
    if (m_field != nullptr) {
        m_field->release();
    }
}

// Returns "" when the song is present and unchanged, otherwise the reason the recording can't be
// played.
std::string ReplayPlayer::prepare() {
    SongManager* songs = SongManager::getInstance();
    songs->finishOwnScan();  // an own song must be in the list now
    SongModel* song = nullptr;
    for (int i = 0; i < songs->getSongCount() && song == nullptr; ++i) {
        SongModel* s = songs->getSongAt(i);
        if (s != nullptr && s->getID() == m_replay.songId) {
            song = s;
        }
    }
    if (song == nullptr) {
        return "song " + std::to_string(m_replay.songId) + " is not in this game's song list";
    }
    // An id alone doesn't prove the same notes, so the song file's digest has to match as well.
    if (ReplayRecorder::songDigest(*song) != m_replay.songDigest) {
        return "song " + std::to_string(m_replay.songId) +
               " is not the one the run was recorded with (its song file differs)";
    }
    // Sets the flag to its recorded value, false included, so that the run doesn't start from what
    // this player's own record says.
    SongRecordManager::getInstance()->saveIsPlayed(m_replay.songId, m_replay.playedBefore);
    return "";
}

void ReplayPlayer::attach(engine::GLView* view) {
    // Once the run's scene is chosen only the recorded host reports run.
    HostCallbacks::setDeliveryObserver([this](const char* name) {
        // Until beforeFrame() has picked the run's scene, reports pass as usual.
        if (m_runScene == nullptr) {
            return true;
        }
        // m_owed counts, by name, the recorded reports not yet delivered. dispatch() raises a
        // count from 0 to 1, the delivery takes it back to 0, and a live report of that name then
        // finds nothing owed and is held back.
        auto it = m_owed.find(name);
        if (it == m_owed.end() || it->second == 0) {
            return false;
        }
        --it->second;
        return true;
    });
    m_view = view;
    if (view == nullptr) {
        return;
    }
    // Both observers answer true only while dispatch() is feeding recorded input, so live touches
    // and keys don't mix with the recording.
    view->setInputObservers([this](engine::EventTouch::EventCode, intptr_t,
                                   const engine::Vec2&) { return m_dispatching; },
                            [this](engine::EventKeyboard::KeyCode, bool) { return m_dispatching; });
}

// Gives the recorded step for the frame at m_next, and the last frame's step once m_next is past
// the end. The empty check also keeps size() - 1 from wrapping round.
float ReplayPlayer::frameTime() const {
    if (m_replay.frames.empty()) {
        return 0;
    }
    return m_replay.frames[std::min(m_next, m_replay.frames.size() - 1)].dt;
}

void ReplayPlayer::beforeFrame() {
    // The game scene about to enter gets the run's seed and finds the note
    // samples as the recorded run found them.
    if (!m_started) {
        engine::Scene* next = engine::Director::getInstance()->getNextScene();
        // The comparison with m_runScene makes this happen once per scene, even if it stays the
        // next scene for several frames; otherwise frame 0's reports would be sent again.
        if (dynamic_cast<GameScene*>(next) != nullptr && next != m_runScene) {
            // Set before the reports below go out, so the delivery observer is already filtering
            // when they arrive.
            m_runScene = next;
            engine::seedRandom(m_replay.seed);
            SongManager::getInstance()->setIsNotesPreloaded(m_replay.notesPreloaded);
            // The host reports of the frame the scene enters in.
            if (!m_replay.frames.empty()) {
                for (const Replay::Event& e : m_replay.frames[0].events) {
                    if (e.kind == Replay::Event::Kind::Host) {
                        dispatch(e);
                    }
                }
            }
        }
        // Recorded frame 0 is the one in which the scene enters. afterFrame() counts it once the
        // field is running, so the dispatch below starts with frame 1.
        return;
    }
    if (m_next < m_replay.frames.size()) {
        for (const Replay::Event& e : m_replay.frames[m_next].events) {
            dispatch(e);
        }
    }
}

void ReplayPlayer::dispatch(const Replay::Event& e) {
    if (e.kind == Replay::Event::Kind::Host) {
        // Raised before the call, because a delivery made inside report() must already find it
        // owed.
        ++m_owed[e.report];
        if (!HostCallbacks::report(e.report)) {
            // Takes back the count, as nothing will be delivered for it. The failure text makes
            // afterFrame() end the playback.
            --m_owed[e.report];
            m_failure = "it holds an unknown host report \"" + e.report + "\"";
        }
        return;
    }
    if (m_view == nullptr) {
        return;
    }
    // Opens the input observers for this one event; it must be cleared again below or live input
    // would pass too.
    m_dispatching = true;
    if (e.kind == Replay::Event::Kind::Key) {
        m_view->handleKey(static_cast<engine::EventKeyboard::KeyCode>(e.key), e.pressed);
    } else {
        const auto code = static_cast<engine::EventTouch::EventCode>(e.phase);
        // How far the row due was from its miss moment when this tap came.
        BlockRow* due = nullptr;
        int playedBefore = 0;
        float rowY = 0;
        if (code == engine::EventTouch::EventCode::BEGAN && m_field != nullptr) {
            // Read before the touch is handled, since playing the tile changes which row is due
            // and the count of played rows.
            due = m_field->getNextBlockForPlay();
            playedBefore = m_field->getCurPlayedBlockCount();
            if (due != nullptr) {
                rowY = due->getPositionY();
            }
        }
        m_view->handleTouch(code, static_cast<intptr_t>(e.id), engine::Vec2(e.x, e.y));
        GameData* data = GameData::getInstance();
        // A higher count means this tap played a row; other taps leave no margin. The speed test
        // avoids a division by zero.
        if (due != nullptr && m_field->getCurPlayedBlockCount() > playedBefore &&
            data->getBlockMoveSpeed() > 0) {
            // Time in milliseconds until the row's upper edge reaches y = 0 at the current speed.
            // With the row at 100, a unit height of 160 and 520 points per second, 260 / 520 gives
            // 500 ms.
            m_margins.push_back(1000.0 * (rowY + data->getBlockUnitHeight()) /
                                data->getBlockMoveSpeed());
        }
    }
    m_dispatching = false;
}

// Returns whether playback should go on. A failure noted by dispatch() during the frame stops it
// here.
bool ReplayPlayer::afterFrame() {
    if (!m_started) {
        BlocksLayer* field = ReplayRecorder::runningField();
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        if (field == nullptr || running != m_runScene) {
            return true;  // not entered yet
        }
        m_started = true;
        m_field = field;
        // Keeps the layer alive after its scene is left, so result() can still read the score from
        // it.
        m_field->retain();
        const float speed = GameData::getInstance()->getBlockMoveSpeed();
        // An exact comparison works because the text format preserves every bit of the float. A
        // different start speed would move the rows differently from the first frame on.
        if (speed != m_replay.speed) {
            char text[128];
            std::snprintf(text, sizeof text,
                          "the run starts at %g points per second, the recording at %g", speed,
                          m_replay.speed);
            m_failure = text;
            return false;
        }
    }
    // Counts the frame just run, the entering one included. With three recorded frames, the call
    // that raises m_next to 3 returns false.
    ++m_next;
    return m_failure.empty() && m_next < m_replay.frames.size();
}

Replay::Result ReplayPlayer::result() const {
    if (m_field == nullptr) {
        return Replay::Result{};
    }
    std::string state = "playing";
    // Tested first, so a run that was lost and then left still counts as "over".
    if (m_field->getIsGameOver()) {
        state = "over";
    } else if (ReplayRecorder::runningField() != m_field) {
        state = "left";
    }
    return ReplayRecorder::resultOf(m_field, state);
}

// Returns 0 when the results agree or the recording holds none, and 1 when playback failed or the
// results differ.
int ReplayPlayer::report() const {
    std::printf("replay: song %d, %zu frames, seed %u, theme %s\n", m_replay.songId,
                m_replay.frames.size(), m_replay.seed, m_replay.theme.c_str());
    if (!m_failure.empty() || m_field == nullptr) {
        std::printf("cannot play it back: %s\n",
                    m_failure.empty() ? "the run never started" : m_failure.c_str());
        return 1;
    }
    const Replay::Result r = result();
    std::printf("score %d, crowns %d, tiles %d, rows %d, state %s\n", r.score, r.crowns, r.tiles,
                r.rows, r.state.c_str());
    if (m_margins.empty()) {
        std::printf("no tap played a tile\n");
    } else {
        std::vector<double> sorted = m_margins;
        std::sort(sorted.begin(), sorted.end());
        const size_t n = sorted.size();
        // An even count averages the two middle values: 40, 60, 100 and 200 give 80. n is at least
        // 1 here, so the indexes are valid.
        const double median = n % 2 ? sorted[n / 2] : 0.5 * (sorted[n / 2 - 1] + sorted[n / 2]);
        std::printf("tap margins to the miss moment: smallest %.0f ms, median %.0f ms (%zu taps)\n",
                    sorted.front(), median, n);
    }
    if (!m_replay.result) {
        std::printf("the recording holds no result to compare with\n");
        return 0;
    }
    const Replay::Result& want = *m_replay.result;
    // Compares all five fields, so an equal score with a different end state still counts as a
    // difference.
    if (r == want) {
        std::printf("the same as the recorded run\n");
        return 0;
    }
    std::printf("differs from the recorded run: score %d, crowns %d, tiles %d, rows %d, state %s\n",
                want.score, want.crowns, want.tiles, want.rows, want.state.c_str());
    return 1;
}
