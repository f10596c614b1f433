// Recording runs as replay files.
#include "hosts/desktop/ReplayRecorder.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>

#include "app/GameData.h"
#include "engine/base/Director.h"
#include "engine/base/Random.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "gameplay/BlocksLayer.h"
#include "gameplay/GameScene.h"
#include "platform/HostCallbacks.h"
#include "progression/ThemeManager.h"
#include "songs/SongManager.h"
#include "songs/SongModel.h"
#include "songs/SongRecordManager.h"

namespace fs = std::filesystem;

// Turns the frames of a running game into replay files. Observers gather touches and keys in
// m_pending between frames; beforeFrame moves them into a new recorded frame, and afterFrame
// compares the running scene with the recorded one to begin or end a run. The two must be called
// as a pair around each director frame, because the seed, the time step and the entering flag pass
// from the first to the second. A run ends in write, reached from afterFrame when its scene is
// gone or from finish.
ReplayRecorder::ReplayRecorder(std::string folder, uint32_t seedBase)
    : m_folder(std::move(folder)), m_seeds(seedBase) {}

// The observers capture this, so they are cleared before the object goes. A run still being
// recorded is not written here, only its field is released; finish has to be called first to keep
// it.
ReplayRecorder::~ReplayRecorder() {
    if (m_view != nullptr) {
        m_view->setInputObservers(nullptr, nullptr);
    }
    HostCallbacks::setDeliveryObserver(nullptr);
    if (m_field != nullptr) {
        m_field->release();
    }
}

void ReplayRecorder::attach(engine::GLView* view) {
    // Host reports run inside a frame: they belong to the frame running.
    HostCallbacks::setDeliveryObserver([this](const char* name) {
        Replay::Event e;
        e.kind = Replay::Event::Kind::Host;
        e.report = name;
        // beforeFrame adds the frame before the director runs it, so the last frame in the list is
        // the one the report ran in.
        if (m_recording && !m_replay.frames.empty()) {
            m_replay.frames.back().events.push_back(e);
        } else if (m_entering) {
            m_enteringReports.push_back(e);  // the frame a game scene enters in
        }
        return true;
    });
    m_view = view;
    if (view == nullptr) {
        return;
    }
    view->setInputObservers(
        [this](engine::EventTouch::EventCode code, intptr_t id, const engine::Vec2& point) {
            Replay::Event e;
            e.kind = Replay::Event::Kind::Touch;
            e.phase = static_cast<int>(code);
            e.id = id;
            e.x = point.x;
            e.y = point.y;
            // Input waits here because its frame does not exist yet: the next beforeFrame takes
            // it, or drops it when no run is being recorded.
            m_pending.push_back(e);
            return true;
        },
        [this](engine::EventKeyboard::KeyCode key, bool pressed) {
            Replay::Event e;
            e.kind = Replay::Event::Kind::Key;
            e.key = static_cast<int>(key);
            e.pressed = pressed;
            m_pending.push_back(e);
            return true;
        });
}

// Looks only at the scene's direct children and returns the first tile field among them.
BlocksLayer* ReplayRecorder::runningField() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) {
        return nullptr;
    }
    for (engine::Node* child : scene->getChildren()) {
        if (auto* field = dynamic_cast<BlocksLayer*>(child)) {
            return field;
        }
    }
    return nullptr;
}

// A null field gives a result holding just the state. Crowns are counted against the song that is
// current at the time of the call.
Replay::Result ReplayRecorder::resultOf(BlocksLayer* field, const std::string& state) {
    Replay::Result r;
    r.state = state;
    if (field == nullptr) {
        return r;
    }
    r.score = field->getScoreTotal();
    r.tiles = field->getCurPlayedBlockCount();
    r.rows = field->getCurPlayedBlockRowIndex();
    if (SongModel* song = SongManager::getInstance()->getSong()) {
        for (int k = 0; k < 3; ++k) {
            const int crown = song->getCrownScore(k);
            // A threshold of zero or less is not counted as a crown. With thresholds 100, 200 and
            // 0, a score of 250 gives two crowns.
            if (crown > 0 && r.score >= crown) {
                ++r.crowns;
            }
        }
    }
    return r;
}

std::string ReplayRecorder::songDigest(const SongModel& song) {
    if (song.isOwnSong()) {
        return Replay::digest(song.getOwnSource());
    }
    return Replay::digest(
        engine::FileUtils::getInstance()->getStringFromFile("song/" + song.getFileName()));
}

// Fills in nothing and answers false when there is no current song or its ID is below 1. Seed,
// view size and frames are left to the caller.
bool ReplayRecorder::describeRun(Replay& replay) {
    SongModel* song = SongManager::getInstance()->getSong();
    if (song == nullptr || song->getID() < 1) {
        return false;
    }
    replay.songId = song->getID();
    replay.songDigest = songDigest(*song);
    replay.theme = ThemeManager::getInstance()->getThemeStr();
    replay.playedBefore = SongRecordManager::getInstance()->getIsPlayed(song->getID());
    replay.speed = GameData::getInstance()->getBlockMoveSpeed();
    return true;
}

void ReplayRecorder::beforeFrame(float dt) {
    m_lastDt = dt;
    // A game scene about to enter gets its board from a seed of its own.
    engine::Scene* next = engine::Director::getInstance()->getNextScene();
    // A scene that stays next for several frames is seeded once, as m_seededScene remembers it.
    if (dynamic_cast<GameScene*>(next) != nullptr && next != m_seededScene) {
        m_seededScene = next;
        m_sceneSeed = static_cast<uint32_t>(m_seeds());
        // Read before the frame runs, so it tells how things stood before the scene entered.
        m_scenePreloaded = SongManager::getInstance()->getIsNotesPreloaded();
        engine::seedRandom(m_sceneSeed);
        m_entering = true;
    }
    if (m_recording) {
        m_replay.frames.push_back(Replay::Frame{dt, std::move(m_pending)});
    }
    // A moved-from vector has no guaranteed content, so it is emptied explicitly. Without a
    // recording this also discards the input, which keeps touches made in menus out of a later
    // run.
    m_pending.clear();
}

void ReplayRecorder::afterFrame() {
    // The flag is taken and reset at once, so it counts only for the frame in which the scene was
    // seeded.
    const bool entered = m_entering;
    m_entering = false;
    std::vector<Replay::Event> reports = std::move(m_enteringReports);
    m_enteringReports.clear();
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // Any other running scene ends the run, including one pushed on top of it. The code then goes
    // on, so a new run can begin in the same frame that ended the old one.
    if (m_recording && running != m_runScene) {
        write("left");
    }
    if (m_recording || running == nullptr || running == m_runScene) {
        return;
    }
    BlocksLayer* field = runningField();
    // The scene must have a tile field and have been seeded for this very frame. A game scene that
    // comes back from under another screen therefore starts no new recording, since its opening
    // frames would be missing.
    if (field == nullptr || running != m_seededScene || !entered) {
        return;
    }
    // A run has begun in this frame.
    m_replay = Replay{};
    if (!describeRun(m_replay)) {
        return;
    }
    m_replay.seed = m_sceneSeed;
    m_replay.notesPreloaded = m_scenePreloaded;
    if (m_view != nullptr) {
        m_replay.viewWidth = static_cast<int>(m_view->getFrameSize().width);
        m_replay.viewHeight = static_cast<int>(m_view->getFrameSize().height);
    }
    // beforeFrame added no frame for this step because recording was still off, so the entering
    // frame is built here from the saved time step and reports. It carries no touches or keys.
    m_replay.frames.push_back(Replay::Frame{m_lastDt, std::move(reports)});
    m_recording = true;
    m_runScene = running;
    m_field = field;
    // The run's end is noticed only after its scene has stopped running, and write still reads the
    // score from the field, so a reference is held until then.
    m_field->retain();
}

void ReplayRecorder::finish() {
    if (m_recording) {
        write("playing");
    }
}

// Requires a recording in progress, as m_field is used without a check. Clearing m_recording first
// makes a later finish do nothing.
void ReplayRecorder::write(const std::string& state) {
    m_recording = false;
    // A finished game is stored as "over" whatever the caller passed; "left" and "playing" remain
    // only for runs cut short.
    m_replay.result = resultOf(m_field, m_field->getIsGameOver() ? "over" : state);
    m_field->release();
    m_field = nullptr;

    std::error_code ec;
    // Errors go to ec instead of being thrown.
    fs::create_directories(m_folder, ec);
    // Names sort by time: replay-20261224-061502-song9-1.txt
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::string path;
    // The counter rises on each attempt, so a name already taken, say one ending in -1, is
    // followed by -2 until a free one is found.
    do {
        path = (fs::path(m_folder) /
                ("replay-" + std::string(stamp) + "-song" + std::to_string(m_replay.songId) + "-" +
                 std::to_string(++m_written) + ".txt"))
                   .string();
    } while (fs::exists(path, ec));
    // Old files are pruned only after a successful save, so a failed one costs no earlier replay.
    if (m_replay.save(path)) {
        m_lastWritten = path;
        prune(m_folder, kKept);
    }
    m_replay = Replay{};
}

void ReplayRecorder::prune(const std::string& folder, int kept) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 matches only at the start of the name, so this is a prefix test.
        if (entry.is_regular_file(ec) && name.rfind("replay-", 0) == 0 &&
            entry.path().extension() == ".txt") {
            files.push_back(entry.path());
        }
    }
    // A negative kept removes nothing. The check also has to precede the loop below, where kept is
    // added to an unsigned index.
    if (kept < 0 || files.size() <= static_cast<size_t>(kept)) {
        return;
    }
    // Oldest first: by modification time, then by name.
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        std::error_code e;
        // A file whose time cannot be read gets the smallest time value and so sorts as the
        // oldest.
        const auto ta = fs::last_write_time(a, e), tb = fs::last_write_time(b, e);
        return ta != tb ? ta < tb : a.filename() < b.filename();
    });
    // With 53 files and kept at 50, indexes 0, 1 and 2 are removed: 2 + 50 is below 53, 3 + 50 is
    // not.
    for (size_t i = 0; i + kept < files.size(); ++i) {
        fs::remove(files[i], ec);
    }
}
