// The desktop host: the corvelle executable. It stands in for the phone's
// host application: around the application's native entry (SDL_main, the
// same one the phone library exports) it sets up the engine's file layer,
// settings store and view from the options, starts the desktop host toolkit
// (note player, simulated ads, analytics, browser) and feeds it every frame;
// minimising the window sends the game to the background. corvelle --help
// lists the options.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/GameSettings.h"
#include "app/LaunchHost.h"
#include "engine/engine.h"
#include "engine/platform/GLViewImpl.h"
#include "engine/platform/GLViewOffscreen.h"
#include "engine/renderer/Renderer.h"
#include "hosts/desktop/AdOverlay.h"
#include "hosts/desktop/AutoPlayer.h"
#include "hosts/desktop/DesktopToolkit.h"
#include "hosts/desktop/HostOptions.h"
#include "hosts/desktop/RunOptions.h"
#include "songs/OwnSongLibrary.h"

namespace fs = std::filesystem;

#ifndef CORVELLE_DEFAULT_RES_DIR
#define CORVELLE_DEFAULT_RES_DIR "res"
#endif

namespace {

// --resources, else $CORVELLE_RESOURCES, else the build's own tree.
std::string resourceRoot(const HostOptions& options) {
    if (!options.resources.empty()) return options.resources;
    if (const char* env = std::getenv("CORVELLE_RESOURCES"); env && *env) return env;
    return CORVELLE_DEFAULT_RES_DIR;
}

// Ad simulation: options win over the environment, which wins over the file.
AdSimulator::Config adConfig(const HostOptions& options) {
    const GameSettings& settings = GameSettings::getInstance();
    AdSimulator::Config config;
    config.videosAvailable =
        options.adsAvailable.value_or(settings.getBool("ads.videos_available", true));
    config.outcome =
        options.adsOutcome.value_or(parseAdOutcome(settings.getString("ads.video_outcome", "watch"))
                                        .value_or(AdOutcome::Watch));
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
    if (auto* offscreen = dynamic_cast<engine::GLViewOffscreen*>(view))
        return offscreen->saveFrame(path);
    const engine::Size frame = view->getFrameSize();
    engine::OffscreenRenderer* renderer = engine::OffscreenRenderer::create(
        static_cast<int>(frame.width), static_cast<int>(frame.height));
    if (renderer == nullptr) return false;
    engine::Director* director = engine::Director::getInstance();
    engine::Renderer* previous = view->getRenderer();
    const engine::Size design = view->getDesignResolutionSize();
    renderer->setFit(static_cast<int>(frame.width), static_cast<int>(frame.height), design.width,
                     design.height);
    director->setRenderer(renderer);
    director->mainLoop(0.0f);
    const bool ok = renderer->saveFrame(path);
    director->setRenderer(previous);
    delete renderer;
    return ok;
}

// The desktop around SDL_main: options, the toolkit, the view, the ad
// overlay, the frame count and the screenshot.
class DesktopHost : public LaunchHost {
public:
    int prepare(int argc, char** argv) override {
        const std::string error = parseHostOptions(argc, argv, m_options);
        if (!error.empty()) {
            std::fprintf(stderr, "corvelle: %s\n", error.c_str());
            return 2;
        }
        if (m_options.help) {
            std::fputs(hostUsage().c_str(), stdout);
            return 0;
        }
        if (m_options.headless) {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
        }

        const std::string resources = resourceRoot(m_options);
        if (!fs::is_directory(resources)) {
            std::fprintf(stderr,
                         "corvelle: resource folder %s not found (build the content target, "
                         "or pass --resources DIR)\n",
                         resources.c_str());
            return 1;
        }
        if (!GameSettings::getInstance().load(
                (fs::path(resources) / "config" / "corvelle.ini").string()))
            std::fprintf(stderr,
                         "corvelle: no config/corvelle.ini under %s; using built-in defaults\n",
                         resources.c_str());

        if (!m_options.dataDir.empty()) engine::UserDefault::setDataFolder(m_options.dataDir);
        const std::string dataDir = engine::UserDefault::getDataFolder();
        std::error_code ec;
        fs::create_directories(dataDir, ec);
        if (!m_options.importFile.empty()) {
            std::string message;
            const bool imported = OwnSongLibrary::importFile(m_options.importFile, dataDir, message);
            std::fprintf(imported ? stdout : stderr, "corvelle: %s\n", message.c_str());
            if (!imported) return 1;
        }
        if (m_options.seed) engine::seedRandom(*m_options.seed);
        if (!m_options.lang.empty()) engine::Device::setLanguageOverride(m_options.lang);
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(resources);
        if (const std::string bad = checkRunOptions(m_options); !bad.empty()) {
            std::fprintf(stderr, "corvelle: %s\n", bad.c_str());
            return 2;
        }

        // The toolkit opens the audio device first, so the game's effects share
        // its small buffer.
        DesktopToolkit::Setup setup;
        setup.resources = resources;
        setup.dataDir = dataDir;
        setup.storePageUrl = GameSettings::getInstance().getStorePageUrl();
        setup.openBrowser = !m_options.headless;
        setup.ads = adConfig(m_options);
        m_toolkit.start(setup);
        return -1;
    }

    engine::GLView* createView() override {
        if (m_options.headless)
            return engine::GLViewOffscreen::create(m_options.windowWidth, m_options.windowHeight);
        if (m_options.windowSizeGiven)
            return engine::GLViewImpl::createWithRect(
                "My Game", engine::Rect(0, 0, m_options.windowWidth, m_options.windowHeight));
        return nullptr;
    }

    void launched() override {
        m_overlay = AdOverlay::create(&m_toolkit);
        if (m_overlay) m_overlay->retain();
        applyRunTheme(m_options);
        if (m_options.autoplay)
            m_player = std::make_unique<AutoPlayer>(
                engine::Director::getInstance()->getOpenGLView(), m_options.missAfterRows);
    }

    bool fixedTimeStep() const override { return m_options.headless; }

    void beforeFrame(float dt) override {
        m_toolkit.update(dt);
        if (m_overlay) m_overlay->sync();
        if (!m_runStarted) {
            bool failed = false;
            m_runStarted = startRequestedRun(m_options, failed);
            if (failed)
                std::fprintf(stderr, "corvelle: song %d cannot be started\n", m_options.songId);
        }
        if (m_player) m_player->beforeFrame();
    }

    bool afterFrame() override {
        if (m_player) m_player->afterFrame();
        return m_options.frames < 0 || ++m_frames < m_options.frames;
    }

    void background(bool inBackground) override {
        inBackground ? m_toolkit.onBackground() : m_toolkit.onForeground();
    }

    int finish(int status) override {
        if (status != 0) {
            std::fprintf(stderr,
                         "corvelle: cannot start (no window could be opened; try --headless)\n");
        } else if (!m_options.screenshot.empty()) {
            engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
            if (saveScreenshot(view, m_options.screenshot)) {
                std::fprintf(stderr, "corvelle: wrote %s\n", m_options.screenshot.c_str());
            } else {
                std::fprintf(stderr, "corvelle: cannot write %s\n", m_options.screenshot.c_str());
                status = 1;
            }
        }
        m_player.reset();
        if (m_overlay) m_overlay->release();
        m_overlay = nullptr;
        // The game's effects share the note player's audio device: they end first.
        engine::AudioEngine::getInstance()->end();
        m_toolkit.stop();
        return status;
    }

private:
    HostOptions m_options;
    DesktopToolkit m_toolkit;
    AdOverlay* m_overlay = nullptr;        // retained while the game runs
    std::unique_ptr<AutoPlayer> m_player;  // --autoplay; null without it
    bool m_runStarted = false;             // --song's run has been started (or needs none)
    int m_frames = 0;
};

}  // namespace

int main(int argc, char** argv) {
    DesktopHost host;
    LaunchHost::install(&host);
    const int status = SDL_main(argc, argv);
    LaunchHost::install(nullptr);
    return status;
}
