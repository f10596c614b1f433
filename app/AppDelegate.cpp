// Start-up sequence and background/foreground handling.
#include "app/AppDelegate.h"

#include "app/GameConfig.h"
#include "app/GameSettings.h"
#include "app/SplashScene.h"
#include "engine/2d/Scene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/base/UserDefault.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/platform/GLViewImpl.h"
#include "gameplay/GameScene.h"
#include "gui/CSceneEx.h"
#include "gui/qelDataDecode.h"
#include "language/CStrinCfg.h"
#include "platform/CPlatformDelegate.h"
#include "screens/HomeScene.h"
#include "songs/SongManager.h"

// Sets up the engine at launch and pairs the background pause with a foreground resume. Launching
// runs in dependency order: the settings supply the picture key, the decoder is installed before
// the first scene loads pictures, and the view must exist before the screen geometry is computed
// from its frame. The first scene comes last because it places its children by the window size.
AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() {
    CSingleton<CStrinCfg>::releaseInstance();
    engine::AudioEngine::getInstance()->end();
}

void AppDelegate::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    engine::Application::setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    // Protected pictures are XOR-coded with the picture key's low byte.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The host may have read the settings already; else take the packaged copy.
    GameSettings& settings = GameSettings::getInstance();
    if (!settings.hasValues()) {
        settings.loadFromText(files->getStringFromFile("config/corvelle.ini"));
    }
    const int pictureKey = settings.getPictureKey();
    files->setDecodeHook(qel_DataDecodeFun);
    files->setDecodeKeyForExtension("png", pictureKey);
    files->setDecodeKeyForExtension("jpg", pictureKey);

    engine::Director* director = engine::Director::getInstance();
    if (director->getOpenGLView() == nullptr) {
        director->setOpenGLView(
            engine::GLViewImpl::createWithRect("My Game", engine::Rect(0, 0, 360, 640)));
    }
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);

    files->addSearchPath("littleGames");
    files->addSearchPath("littleGames/config");

    // The player hears when the settings store cannot keep their progress.
    engine::UserDefault::setProblemListener(
        [](const std::string& message) { CPlatformDelegate::getInstance()->doAlert(message); });

    CPlatformDelegate::getInstance()->setBannerIsAtTop(false);
    CPlatformDelegate::getInstance()->setBannerVisible(false);

    GameConfig::setDesignDeviceSize(engine::Size(720, 1280));
    GameConfig::getInstance();
    GameConfig::adpativeScreen();

    CSceneEx::setEnableBgColor(false);
    // Runs and results started without a home scene below them leave to a new one.
    GameScene::setHomeSceneMaker([] { return HomeScene::create(); });

    engine::Scene* first = SplashScene::create();
    if (director->getRunningScene() != nullptr) {
        director->replaceScene(first);
    } else {
        director->runWithScene(first);
    }
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    engine::AudioEngine::getInstance()->pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    engine::AudioEngine::getInstance()->resumeBackgroundMusic();
    // MIDI files the player dropped into songs/ meanwhile join the list.
    SongManager::rescanOwnSongs();
}
