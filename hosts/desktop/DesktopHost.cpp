// The desktop host around SDL_main.
#include "hosts/desktop/DesktopHost.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "app/GameSettings.h"
#include "engine/engine.h"
#include "engine/platform/GLViewImpl.h"
#include "engine/platform/GLViewOffscreen.h"
#include "engine/renderer/Renderer.h"
#include "hosts/desktop/AdOverlay.h"
#include "hosts/desktop/AutoPlayer.h"
#include "hosts/desktop/FirstLaunchGuide.h"
#include "hosts/desktop/Replay.h"
#include "hosts/desktop/ReplayPlayer.h"
#include "hosts/desktop/ReplayRecorder.h"
#include "hosts/desktop/RunOptions.h"
#include "songs/OwnSongLibrary.h"

namespace fs = std::filesystem;

namespace {

// --resources, else $CORVELLE_RESOURCES, else the build's own tree.
std::string resourceRoot(const HostOptions& options, const std::string& fallback) {
    if (!options.resources.empty()) {
        return options.resources;
    }
    // A variable that is set but empty counts as unset, so it falls through to the build's own
    // tree.
    if (const char* env = std::getenv("CORVELLE_RESOURCES"); env && *env) {
        return env;
    }
    return fallback;
}

// Ad simulation: options win over the environment, which wins over the file.
AdSimulator::Config adConfig(const HostOptions& options) {
    const GameSettings& settings = GameSettings::getInstance();
    AdSimulator::Config config;
    config.videosAvailable =
        options.adsAvailable.value_or(settings.getBool("ads.videos_available", true));
    // The setting passes through the same parser as an outcome name; a word the parser does not
    // know counts as Watch, so a typing error in the file does not stop the start.
    config.outcome =
        options.adsOutcome.value_or(parseAdOutcome(settings.getString("ads.video_outcome", "watch"))
                                        .value_or(AdOutcome::Watch));
    // Whole seconds, at least one: a setting of 0 or -4 gives 1.0, and a missing one gives 3.0.
    // The two other durations below are clamped the same way.
    config.videoSeconds = static_cast<float>(std::max(1, settings.getInt("ads.video_seconds", 3)));
    config.interstitialSeconds =
        static_cast<float>(std::max(1, settings.getInt("ads.interstitial_seconds", 2)));
    config.rewardedMethods =
        options.adsMethods.value_or(settings.getBool("ads.rewarded_methods", true));
    config.lateReportSeconds =
        static_cast<float>(std::max(1, settings.getInt("ads.late_report_seconds", 5)));
    return config;
}

// Draws one more frame into an offscreen surface of the view's size and
// saves it (a window's own back buffer cannot be read after presenting).
bool saveScreenshot(engine::GLView* view, const std::string& path) {
    // An offscreen view can save its frame itself, so no further frame is drawn on this path.
    if (auto* offscreen = dynamic_cast<engine::GLViewOffscreen*>(view)) {
        return offscreen->saveFrame(path);
    }
    const engine::Size frame = view->getFrameSize();
    engine::OffscreenRenderer* renderer = engine::OffscreenRenderer::create(
        static_cast<int>(frame.width), static_cast<int>(frame.height));
    if (renderer == nullptr) {
        return false;
    }
    engine::Director* director = engine::Director::getInstance();
    engine::Renderer* previous = view->getRenderer();
    const engine::Size design = view->getDesignResolutionSize();
    // The surface has the frame's pixel size while scenes are laid out in design units; the fit
    // needs both sizes to map one onto the other.
    renderer->setFit(static_cast<int>(frame.width), static_cast<int>(frame.height), design.width,
                     design.height);
    // The director draws into the temporary renderer for one main loop with zero elapsed time. The
    // previous renderer must be back in place before the delete below, or the director would be
    // left with a dangling pointer.
    director->setRenderer(renderer);
    director->mainLoop(0.0f);
    const bool ok = renderer->saveFrame(path);
    director->setRenderer(previous);
    delete renderer;
    return ok;
}
}  // namespace

DesktopHost::DesktopHost(std::string defaultResources)
    : m_defaultResources(std::move(defaultResources)) {}

DesktopHost::~DesktopHost() = default;

std::string DesktopHost::lastReplayWritten() const {
    // Empty during a replay, which has no recorder. finish() keeps the recorder alive, so the path
    // can still be asked for after the run has ended.
    return m_recorder ? m_recorder->lastWritten() : "";
}

// --keys, else [keys] of the settings file, else D F J K.
std::string DesktopHost::resolveKeys() {
    // Starting from the defaults gives each lane missing from the settings file its fallback name.
    KeyLanes::Bindings keys = KeyLanes::defaults();
    std::string error;
    if (!m_options.keys.empty()) {
        // A --keys list replaces the settings file as a whole: the [keys] section is not read
        // then, not even to check it.
        error = KeyLanes::bindList(m_options.keys, "--keys", keys);
    } else {
        const GameSettings& settings = GameSettings::getInstance();
        std::array<std::string, KeyLanes::kLanes> names;
        for (int lane = 0; lane < KeyLanes::kLanes; ++lane) {
            // Lanes count from 0 here and from 1 in the file: lane 2 reads keys.lane3 and falls
            // back to the scancode name of the third default key, J.
            names[lane] = settings.getString("keys.lane" + std::to_string(lane + 1),
                                             SDL_GetScancodeName(keys[lane]));
        }
        error = KeyLanes::bind(names, "the settings file's [keys]", keys);
    }
    if (error.empty()) {
        // Bindings reach the lanes only when the whole list was accepted; on an error the text
        // goes back to prepare(), which ends the start with status 2.
        m_lanes.setBindings(keys);
    }
    return error;
}

// Reads the --replay file and gives the replay a data folder of its own, so
// playing it back touches none of the player's files. Returns -1 to go on.
int DesktopHost::prepareReplay() {
    Replay replay;
    const std::string why = Replay::load(m_options.replay, replay);
    if (!why.empty()) {
        std::fprintf(stderr, "corvelle: replay %s refused: %s\n", m_options.replay.c_str(),
                     why.c_str());
        return 2;
    }
    std::error_code ec;
    std::random_device entropy;
    // create_directory gives false for a name that already exists, so the loop tries another
    // random number, up to 100 times, and stops at the first folder it created itself. A folder
    // left by another replay is therefore never reused.
    for (int attempt = 0; attempt < 100 && m_scratchData.empty(); ++attempt) {
        const fs::path dir =
            fs::temp_directory_path(ec) / ("corvelle-replay-" + std::to_string(entropy()));
        if (fs::create_directory(dir, ec)) {
            m_scratchData = dir.string();
        }
    }
    if (m_scratchData.empty()) {
        std::fprintf(stderr, "corvelle: no temporary folder for the replay\n");
        return 1;
    }
    // An own song's MIDI file comes along from the player's data folder.
    if (OwnSongLibrary::isOwnSongId(replay.songId)) {
        // This must come before m_options.dataDir is overwritten below: here it still names the
        // player's folder, the source of the copy, while the scratch folder is the target.
        const std::string playerData =
            m_options.dataDir.empty() ? engine::UserDefault::getDataFolder() : m_options.dataDir;
        if (!OwnSongLibrary::copySong(replay.songId, playerData, m_scratchData)) {
            std::fprintf(stderr,
                         "corvelle: replay %s refused: song %d is one of the player's own "
                         "songs, and no file in %s gives it\n",
                         m_options.replay.c_str(), replay.songId,
                         (fs::path(playerData) / OwnSongLibrary::kFolderName).c_str());
            // finish() removes the scratch folder only when m_replay exists, and it does not exist
            // yet, so this refusal has to clean up itself.
            fs::remove_all(m_scratchData, ec);
            return 2;
        }
    }
    // From here on the replay is expressed as ordinary options, so the rest of prepare(), the
    // theme and the start of the run take their usual path. Autoplay goes off because the replay
    // brings its own input.
    m_options.dataDir = m_scratchData;
    m_options.songId = replay.songId;
    m_options.theme = replay.theme;
    m_options.autoplay = false;
    // The board's shape follows the view's: the run's own, unless --window says.
    if (!m_options.windowSizeGiven) {
        m_options.windowWidth = replay.viewWidth;
        m_options.windowHeight = replay.viewHeight;
        // Marking the size as given makes createView() build a window of exactly this size instead
        // of returning null.
        m_options.windowSizeGiven = true;
    }
    // The replay is moved from here, so every field needed for the options has to be read above
    // this line.
    m_replay = std::make_unique<ReplayPlayer>(std::move(replay));
    return -1;
}

int DesktopHost::prepare(int argc, char** argv) {
    // A result of -1 means that the start goes on; anything else is the exit status. Status 0
    // follows the help text, 2 a refused option, key list or replay, and 1 trouble with the
    // surroundings, such as a missing resource folder or a data folder that cannot be claimed.
    const std::string error = parseHostOptions(argc, argv, m_options);
    if (!error.empty()) {
        std::fprintf(stderr, "corvelle: %s\n", error.c_str());
        return 2;
    }
    if (m_options.help) {
        std::fputs(hostUsage().c_str(), stdout);
        return 0;
    }
    if (!m_options.replay.empty()) {
        if (const int status = prepareReplay(); status >= 0) {
            return status;
        }
    }
    if (m_options.headless) {
        // SDL reads these variables when its video and audio start, so they must be set before the
        // toolkit opens the audio device at the end of prepare(). The final 1 replaces values
        // already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    const std::string resources = resourceRoot(m_options, m_defaultResources);
    if (!fs::is_directory(resources)) {
        std::fprintf(stderr,
                     "corvelle: resource folder %s not found (build the content target, "
                     "or pass --resources DIR)\n",
                     resources.c_str());
        return 1;
    }
    // The settings must be loaded before resolveKeys() and adConfig() read them. A missing file is
    // only a warning, because each read there carries its own default.
    if (!GameSettings::getInstance().load(
            (fs::path(resources) / "config" / "corvelle.ini").string())) {
        std::fprintf(stderr, "corvelle: no config/corvelle.ini under %s; using built-in defaults\n",
                     resources.c_str());
    }
    if (const std::string bad = resolveKeys(); !bad.empty()) {
        std::fprintf(stderr, "corvelle: %s\n", bad.c_str());
        return 2;
    }

    if (!m_options.dataDir.empty()) {
        // The folder is set first and then read back, so dataDir below is right for the option,
        // the replay's scratch folder and the engine's default alike.
        engine::UserDefault::setDataFolder(m_options.dataDir);
    }
    const std::string dataDir = engine::UserDefault::getDataFolder();
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (!m_options.importFile.empty()) {
        std::string message;
        // The import needs the folder created just above, and it runs before checkRunOptions(), so
        // an imported song is already in place when the requested run is checked.
        const bool imported = OwnSongLibrary::importFile(m_options.importFile, dataDir, message);
        std::fprintf(imported ? stdout : stderr, "corvelle: %s\n", message.c_str());
        if (!imported) {
            return 1;
        }
    }
    if (m_options.seed) {
        engine::seedRandom(*m_options.seed);
    }
    if (!m_options.lang.empty()) {
        engine::Device::setLanguageOverride(m_options.lang);
    }
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(resources);
    if (const std::string bad = checkRunOptions(m_options); !bad.empty()) {
        // In a replay the song and theme come from its file, so the message names that file rather
        // than the command line.
        if (m_replay) {
            std::fprintf(stderr, "corvelle: replay %s refused: %s\n", m_options.replay.c_str(),
                         bad.c_str());
        } else {
            std::fprintf(stderr, "corvelle: %s\n", bad.c_str());
        }
        return 2;
    }
    // One game per data folder: a second one would fight over the player's data.
    if (std::string claimError; !engine::UserDefault::claimDataFolder(&claimError)) {
        std::fprintf(stderr, "corvelle: %s\n", claimError.c_str());
        return 1;
    }
    if (m_replay) {
        if (const std::string bad = m_replay->prepare(); !bad.empty()) {
            std::fprintf(stderr, "corvelle: replay %s refused: %s\n", m_options.replay.c_str(),
                         bad.c_str());
            return 2;
        }
    } else {
        // Each scene's board gets a seed of its own, drawn from --seed when given.
        const uint32_t seeds = m_options.seed ? *m_options.seed : std::random_device{}();
        // Only this branch makes a recorder, so m_recorder and m_replay are never both set: a
        // replay being played back is not recorded again.
        m_recorder =
            std::make_unique<ReplayRecorder>((fs::path(dataDir) / "replays").string(), seeds);
    }

    // The toolkit opens the audio device first, so the game's effects share
    // its small buffer.
    DesktopToolkit::Setup setup;
    setup.resources = resources;
    setup.dataDir = dataDir;
    setup.storePageUrl = GameSettings::getInstance().getStorePageUrl();
    // Without a browser the toolkit still logs the requests to open a page but starts no program.
    setup.openBrowser = !m_options.headless;
    setup.ads = adConfig(m_options);
    m_toolkit.start(setup);
    return -1;
}

engine::GLView* DesktopHost::createView() {
    if (m_options.headless) {
        // Headless comes first, so a given window size then sets the size of the offscreen
        // surface. Null is left for a windowed start without a size; a replay does not get there,
        // since prepareReplay() marks its size as given.
        return engine::GLViewOffscreen::create(m_options.windowWidth, m_options.windowHeight);
    }
    if (m_options.windowSizeGiven) {
        return engine::GLViewImpl::createWithRect(
            "My Game", engine::Rect(0, 0, m_options.windowWidth, m_options.windowHeight));
    }
    return nullptr;
}

void DesktopHost::launched() {
    m_overlay = AdOverlay::create(&m_toolkit);
    if (m_overlay) {
        // This reference is the one that finish() gives back.
        m_overlay->retain();
    }
    // The theme is applied before the first beforeFrame(), where the requested run is started.
    applyRunTheme(m_options);
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (m_replay) {
        m_replay->attach(view);  // live input stays out of a replay
        // Returning here leaves out the lane keys, the autoplayer and the guide, so their touches
        // cannot mix with the recorded ones.
        return;
    }
    m_lanes.listen();
    if (m_recorder) {
        m_recorder->attach(view);
    }
    if (m_options.autoplay) {
        m_player = std::make_unique<AutoPlayer>(view, m_options.missAfterRows);
        m_player->setReport(
            [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    }
    // Without a requested run, autoplay walks the game from its first screen.
    if (m_options.autoplay && m_options.songId <= 0) {
        m_guide = std::make_unique<FirstLaunchGuide>(
            view, m_options.shots,
            [view](const std::string& path) { return saveScreenshot(view, path); });
    }
}

float DesktopHost::frameTime(float dt) {
    // A replay dictates the length of its frames and the measured time is dropped, so playback
    // does not depend on the speed of the machine.
    return m_replay ? m_replay->frameTime() : dt;
}

void DesktopHost::beforeFrame(float dt) {
    // A headless run has no window reading SDL's queue: read it here (lane
    // keys were already seen as they were queued).
    if (m_options.headless && SDL_WasInit(SDL_INIT_EVENTS) != 0) {
        SDL_Event event;
        // The queue is emptied each frame and only a quit request is acted on. It takes effect in
        // afterFrame(), so the current frame is still completed.
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) {
                m_quit = true;
            }
        }
    }
    m_toolkit.update(dt);
    if (m_overlay) {
        // The sync follows the toolkit's update, so the overlay shows the ads as they stand in
        // this frame rather than in the last one.
        m_overlay->sync();
    }
    if (!m_runStarted) {
        bool failed = false;
        // The request is repeated each frame until it returns true; the failure flag is a separate
        // answer and is used only for the message.
        m_runStarted = startRequestedRun(m_options, failed);
        if (failed) {
            std::fprintf(stderr, "corvelle: song %d cannot be started\n", m_options.songId);
        }
    }
    if (m_guide) {
        m_guide->beforeFrame();
    }
    if (m_player) {
        m_player->beforeFrame();
    }
    // Last: the frame's input is complete and a scene about to enter is known.
    if (m_recorder) {
        m_recorder->beforeFrame(dt);
    }
    if (m_replay) {
        m_replay->beforeFrame();
    }
}

bool DesktopHost::afterFrame() {
    if (m_recorder) {
        m_recorder->afterFrame();
    }
    if (m_player) {
        m_player->afterFrame();
    }
    bool more = !m_quit;
    if (m_replay) {
        // The call stands to the left of && so that the replay sees the end of each frame, even
        // one in which a quit was requested.
        more = m_replay->afterFrame() && more;
    } else {
        // A negative limit runs without end. With --frames 2 the counter gives 1 < 2 after the
        // first frame and 2 < 2 after the second, so exactly two frames run; a limit of 0 still
        // lets one frame through.
        more = (m_options.frames < 0 || ++m_frames < m_options.frames) && more;
    }
    // The hook is called even when something above has already ended the run; it can end a run but
    // not prolong it.
    if (m_frameHook && !m_frameHook()) {
        more = false;
    }
    // A headless walk of the first launch has nothing more to show once home.
    if (m_guide && m_guide->isDone() && m_options.headless) {
        more = false;
    }
    return more;
}

void DesktopHost::background(bool inBackground) {
    inBackground ? m_toolkit.onBackground() : m_toolkit.onForeground();
}

int DesktopHost::finish(int status) {
    if (status != 0) {
        std::fprintf(stderr,
                     "corvelle: cannot start (no window could be opened; try --headless)\n");
    } else if (!m_options.screenshot.empty()) {
        engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
        // The picture is taken before anything is taken down, because a windowed view has to draw
        // one more frame for it. Failing to write it turns a good exit status into 1.
        if (saveScreenshot(view, m_options.screenshot)) {
            std::fprintf(stderr, "corvelle: wrote %s\n", m_options.screenshot.c_str());
        } else {
            std::fprintf(stderr, "corvelle: cannot write %s\n", m_options.screenshot.c_str());
            status = 1;
        }
    }
    if (m_recorder) {
        m_recorder->finish();
    }
    // The replay's verdict becomes the exit status only when nothing failed before, so a failed
    // start or screenshot keeps its own status.
    if (m_replay && status == 0) {
        status = m_replay->report();
    }
    m_lanes.stopListening();
    m_player.reset();
    m_guide.reset();
    if (m_overlay) {
        m_overlay->release();
    }
    m_overlay = nullptr;
    // The game's effects share the note player's audio device: they end first.
    engine::AudioEngine::getInstance()->end();
    m_toolkit.stop();
    if (m_replay) {
        m_replay.reset();
        std::error_code ec;
        // The scratch folder goes last, after the toolkit has stopped, since a replay's analytics
        // file lies in it too. An error while deleting does not change the exit status.
        fs::remove_all(m_scratchData, ec);
    }
    return status;
}
