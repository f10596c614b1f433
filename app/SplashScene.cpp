// The splash: background, loading bar and title; the loading step runs when
// the (unshown) logo texture has loaded, the bar counts to 100 in 100 ticks
// of 0.01 s whatever the loading does, then consent and the game follow.
#include "app/SplashScene.h"

#include "app/GameData.h"
#include "dialogs/ConsentAcceptDialog.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "gameplay/FirstSongScene.h"
#include "gameplay/GameScene.h"
#include "gui/qelSprite.h"
#include "language/MultiLanguageManager.h"
#include "platform/CAdsDelegate.h"
#include "songs/SongManager.h"
#include "songs/SongRecordManager.h"

namespace {

constexpr const char* kTickKey = "splash_progress";
constexpr const char* kLogo = "splash_logo.png";

// The sheets every later screen takes its frames from, in loading order.
constexpr const char* kSheets[] = {"img/home.plist", "img/home_2.plist", "img/block.plist",
                                   "img/game.plist", "img/first_song.plist"};

// The short effects of the game, decoded now so their first play is quick.
constexpr const char* kEffects[] = {"audio/sign_in.mp3",       "audio/unlock_song.mp3",
                                    "audio/error_piano.mp3",   "audio/bouns_time.mp3",
                                    "audio/bonus_diamond.mp3", "audio/bonus_gold.mp3"};

}  // namespace

SplashScene* SplashScene::create() {
    auto* scene = new SplashScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->setName("SplashScene");
    scene->autorelease();
    return scene;
}

SplashScene::~SplashScene() {
    if (m_logoPending) {
        engine::TextureCache::getInstance()->unbindImageAsync(kLogo);
    }
}

void SplashScene::onEnter() {
    CSceneEx::onEnter();
    if (m_viewBuilt) {
        return;
    }
    m_viewBuilt = true;
    initView();
}

void SplashScene::onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) {}

// NOLINTNEXTLINE(bugprone-virtual-near-miss): a new operation, not onkeyBack
void SplashScene::onKeyBack() {}

void SplashScene::initView() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    engine::Sprite* bg = qel_CreateSprite("img/splash/bg.jpg");
    const float bgHeight = bg->getContentSize().height;
    if (bgHeight > 0) {
        bg->setScale(win.height / bgHeight);
    }
    bg->setPosition(win.width * 0.5f, win.height * 0.5f);
    bg->setName("bg");
    addChild(bg, -1);

    m_progressBar =
        qelUIProgressBar::create("img/splash/progress_front.png", "img/splash/progress_bg.png");
    m_progressBar->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_progressBar->setPosition(win.width * 0.5f, win.height * 0.375f);
    m_progressBar->setPercentage(0);
    m_progressBar->setName("progress");
    addChild(m_progressBar);

    // The title sits on the bar's top left corner.
    const engine::Vec2 barAt = m_progressBar->getPosition();
    const engine::Size barSize = m_progressBar->getContentSize();
    engine::Sprite* title = qel_CreateSprite("img/splash/load_title_1.png");
    title->setAnchorPoint(engine::Vec2(0, 0));
    title->setPosition(barAt.x - barSize.width * 0.5f, barAt.y + barSize.height * 0.5f + 5);
    title->setName("title");
    addChild(title);

    // The loading starts once the logo texture is in; the answer comes even
    // for a missing picture. A scene destroyed before it unbinds the call.
    m_logoPending = true;
    engine::TextureCache::getInstance()->addImageAsync(kLogo, [this](engine::Texture2D*) {
        m_logoPending = false;
        loadResources();
    });

    schedule([this](float dt) { tickProgress(dt); }, 0.01f, kTickKey);
}

void SplashScene::loadResources() {
    if (m_loaded) {
        return;
    }
    SongManager* songs = SongManager::getInstance();
    songs->startPreloadingNotes();

    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (const char* sheet : kSheets) {
        frames->addSpriteFramesWithFile(sheet);
    }

    CAdsDelegate::getInstance()->startLoadAds();
    MultiLanguageManager::getInstance()->init("data/language_support.json");
    SongRecordManager::getInstance();

    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->setEffectsVolume(2.0f);  // the engine keeps it at its loudest
    for (const char* effect : kEffects) {
        audio->preloadEffect(effect);
    }

    GameData::getInstance();
    m_loaded = true;
}

void SplashScene::tickProgress(float) {
    if (m_progress < 100) {
        m_progress += 1;
        m_progressBar->setPercentage(m_progress);
        return;
    }
    if (!m_loaded) {
        return;
    }
    unschedule(kTickKey);
    if (GameData::getInstance()->getConsentDialogAccepted()) {
        startGame();
        return;
    }
    // A first launch asks for consent over the full bar; accepting starts the game.
    ConsentAcceptDialog* consent = ConsentAcceptDialog::create();
    consent->setName("consent");
    consent->setOnConfirmCallback([this](engine::Ref*) { startGame(); });
    addChild(consent, 101);
}

void SplashScene::startGame() {
    engine::Scene* next = nullptr;
    if (GameData::getInstance()->getIsFirstSongGuided()) {
        next = GameScene::makeHomeScene();
    } else {
        next = FirstSongScene::create();
    }
    if (next != nullptr) {
        engine::Director::getInstance()->replaceScene(next);
    }
}
