// The desktop host: the corvelle executable. It stands in for the phone's
// host application: it sets up the engine's file layer, settings store and
// view from the options, starts the desktop host toolkit (note player,
// simulated ads, analytics, browser), creates the application delegate and
// runs the frame loop; minimising the window sends the game to the
// background. corvelle --help lists the options.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/AppDelegate.h"
#include "app/GameSettings.h"
#include "engine/engine.h"
#include "engine/platform/GLViewImpl.h"
#include "engine/platform/GLViewOffscreen.h"
#include "engine/renderer/Renderer.h"
#include "hosts/desktop/AdOverlay.h"
#include "hosts/desktop/AutoPlayer.h"
#include "hosts/desktop/DesktopToolkit.h"
#include "hosts/desktop/HostOptions.h"
#include "hosts/desktop/RunOptions.h"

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

}  // namespace

int main(int argc, char** argv) {
    HostOptions options;
    const std::string error = parseHostOptions(argc, argv, options);
    if (!error.empty()) {
        std::fprintf(stderr, "corvelle: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(hostUsage().c_str(), stdout);
        return 0;
    }
    if (options.headless) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    const std::string resources = resourceRoot(options);
    if (!fs::is_directory(resources)) {
        std::fprintf(stderr,
                     "corvelle: resource folder %s not found (build the content target, "
                     "or pass --resources DIR)\n",
                     resources.c_str());
        return 1;
    }
    if (!GameSettings::getInstance().load(
            (fs::path(resources) / "config" / "corvelle.ini").string()))
        std::fprintf(stderr, "corvelle: no config/corvelle.ini under %s; using built-in defaults\n",
                     resources.c_str());

    if (!options.dataDir.empty()) engine::UserDefault::setDataFolder(options.dataDir);
    const std::string dataDir = engine::UserDefault::getDataFolder();
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (options.seed) engine::seedRandom(*options.seed);
    if (!options.lang.empty()) engine::Device::setLanguageOverride(options.lang);
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(resources);
    if (const std::string bad = checkRunOptions(options); !bad.empty()) {
        std::fprintf(stderr, "corvelle: %s\n", bad.c_str());
        return 2;
    }

    // The toolkit opens the audio device first, so the game's effects share
    // its small buffer.
    DesktopToolkit toolkit;
    DesktopToolkit::Setup setup;
    setup.resources = resources;
    setup.dataDir = dataDir;
    setup.storePageUrl = GameSettings::getInstance().getStorePageUrl();
    setup.openBrowser = !options.headless;
    setup.ads = adConfig(options);
    toolkit.start(setup);

    AppDelegate app;
    app.initGLContextAttrs();
    engine::Director* director = engine::Director::getInstance();
    if (options.headless) {
        director->setOpenGLView(
            engine::GLViewOffscreen::create(options.windowWidth, options.windowHeight));
    } else if (options.windowSizeGiven) {
        director->setOpenGLView(engine::GLViewImpl::createWithRect(
            "My Game", engine::Rect(0, 0, options.windowWidth, options.windowHeight)));
    }
    if (!app.applicationDidFinishLaunching() || director->getOpenGLView() == nullptr) {
        std::fprintf(stderr,
                     "corvelle: cannot start (no window could be opened; try --headless)\n");
        return 1;
    }

    if (!applyRunOptions(options)) {
        std::fprintf(stderr, "corvelle: song %d cannot be started\n", options.songId);
        return 1;
    }

    AdOverlay* overlay = AdOverlay::create(&toolkit);
    if (overlay) overlay->retain();

    engine::GLView* view = director->getOpenGLView();
    std::unique_ptr<AutoPlayer> player;
    if (options.autoplay) player = std::make_unique<AutoPlayer>(view, options.missAfterRows);
    const float interval = static_cast<float>(director->getAnimationInterval());
    auto last = std::chrono::steady_clock::now();
    bool inBackground = false;
    int frames = 0;
    while (!director->isEnded() && !view->windowShouldClose()) {
        view->pollEvents();
        if (director->isAnimationStopped() != inBackground) {
            inBackground = !inBackground;
            inBackground ? toolkit.onBackground() : toolkit.onForeground();
        }
        if (inBackground) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            last = std::chrono::steady_clock::now();
            continue;
        }
        const auto start = std::chrono::steady_clock::now();
        float dt = interval;
        if (!options.headless)
            dt = std::clamp(std::chrono::duration<float>(start - last).count(), 0.0f, 0.25f);
        last = start;
        toolkit.update(dt);
        if (overlay) overlay->sync();
        if (player) player->beforeFrame();
        director->mainLoop(dt);
        if (player) player->afterFrame();
        if (options.frames >= 0 && ++frames >= options.frames) break;
        if (!options.headless) {
            const auto wait =
                std::chrono::duration<float>(interval) - (std::chrono::steady_clock::now() - start);
            if (wait.count() > 0) std::this_thread::sleep_for(wait);
        }
    }

    int status = 0;
    if (!options.screenshot.empty()) {
        if (saveScreenshot(view, options.screenshot)) {
            std::fprintf(stderr, "corvelle: wrote %s\n", options.screenshot.c_str());
        } else {
            std::fprintf(stderr, "corvelle: cannot write %s\n", options.screenshot.c_str());
            status = 1;
        }
    }
    if (overlay) overlay->release();
    // The game's effects share the note player's audio device: they end first.
    engine::AudioEngine::getInstance()->end();
    toolkit.stop();
    return status;
}
