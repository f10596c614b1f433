// The first-song introduction: background, bubbles, title, disc with its
// light spots, the song's title, the play button and the headphone hint;
// the preview loops until play.
#include "gameplay/FirstSongScene.h"

#include "dialogs/MySprite.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/Label.h"
#include "engine/2d/ParticleSystem.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/NotificationCenter.h"
#include "gameplay/GameScene.h"
#include "gui/qelSprite.h"
#include "language/MultiLanguageManager.h"
#include "platform/CPlatformDelegate.h"
#include "songs/SongManager.h"
#include "songs/SongRecordManager.h"
#include "songs/SongRecordModel.h"

namespace {

// Shared by the scheduleOnce in initView and the unschedule in onExit; both must use the same key,
// or a pending start could not be cancelled.
constexpr const char* kDiscStartKey = "first_song_disc";

// A particle effect that removes itself when it has finished.
engine::ParticleSystem* addParticles(engine::Node* parent, const char* plist,
                                     const engine::Vec2& at, int z) {
    engine::ParticleSystemQuad* particles = engine::ParticleSystemQuad::create(plist);
    particles->setAutoRemoveOnFinish(true);
    particles->setPosition(at);
    parent->addChild(particles, z);
    // The pointer is not retained and the effect deletes itself at its end, so a caller that keeps
    // it must retain it first; the calls in initView drop it.
    return particles;
}

}  // namespace

FirstSongScene::FirstSongScene() {
    // The observer stays registered for the scene's whole lifetime, not just while it is on
    // screen, which is why onListenFinish tests getIsActive itself.
    engine::NotificationCenter::getInstance()->addObserver(
        this, [this](engine::Ref* sender) { onListenFinish(sender); }, "listen_finish", nullptr);
}

FirstSongScene::~FirstSongScene() {
    // The registered lambda holds a raw this, so the registration must end with the object;
    // otherwise the next "listen_finish" would call into freed memory.
    engine::NotificationCenter::getInstance()->removeObserver(this, "listen_finish");
    unscheduleAllCallbacks();
}

FirstSongScene* FirstSongScene::create() {
    auto* scene = new FirstSongScene();
    // The object starts with one reference. A failed init releases it and so destroys it; success
    // hands that reference to the autorelease pool, so the caller must run or retain the scene
    // before the pool drains.
    if (!scene->init()) {
        scene->release();
        return nullptr;
    }
    scene->setName("FirstSongScene");
    scene->autorelease();
    return scene;
}

void FirstSongScene::onEnter() {
    CSceneEx::onEnter();
    // The engine calls onEnter each time the scene comes on stage, so this flag keeps a second
    // entry from adding every node again.
    if (m_isViewBuilt) {
        return;
    }
    m_isViewBuilt = true;
    initView();
}

void FirstSongScene::onExit() {
    // Leaving within the first half second finds startDisc still pending; it must not start the
    // preview after the scene has gone.
    unschedule(kDiscStartKey);
    if (m_disc != nullptr) {
        m_disc->stopAllActions();
    }
    SongManager::getInstance()->stopPlaySong();
    CSceneEx::onExit();
}

void FirstSongScene::onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) {}

// NOLINTNEXTLINE(bugprone-virtual-near-miss): a new operation, not onkeyBack
void FirstSongScene::onKeyBack() {}

void FirstSongScene::initView() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    m_firstSong = SongRecordManager::getInstance()->getFirstSong();

    engine::Sprite* bg = qel_CreateSprite("img/first_song/bg.jpg");
    const engine::Size bgSize = bg->getContentSize();
    // The picture is scaled to fill the window's height: 1280 high in a window of 1920 gives 1.5.
    // A height of zero would divide by zero, so the scale then stays at 1.
    if (bgSize.height > 0) {
        bg->setScale(win.height / bgSize.height);
    }
    bg->setPosition(win.width * 0.5f, win.height * 0.5f);
    bg->setName("bg");
    addChild(bg, -1);

    addParticles(this, "particle/first_bubble.plist", engine::Vec2(win.width, win.height) * 0.5f,
                 0);

    engine::Sprite* title = qel_CreateSprite("firstsong/firstsong_title_label.png");
    title->setPosition(win.width * 0.5f, win.height * 0.92f);
    addChild(title);

    m_disc = qel_CreateSprite("img/first_song/disc.png");
    m_disc->setName("disc");
    // The disc is a child of the background, so its place is in the picture's unscaled points and
    // follows the picture's scale. For a picture of 1000 x 2000 it is (487.5, 1200).
    m_disc->setPosition(bgSize.width * 0.4875f, bgSize.height * 0.6f);
    bg->addChild(m_disc);
    addParticles(bg, "particle/light_spot.plist", m_disc->getPosition(), 1);

    // Without a first song the screen still builds, but shows no title; startDisc then turns the
    // disc in silence and play does nothing.
    if (m_firstSong != nullptr) {
        engine::Label* name = engine::Label::createWithTTF(
            m_firstSong->getTitle(), MultiLanguageManager::getInstance()->getLanguageFont(), 68);
        name->setName("song_title");
        // A long title is shrunk to stay inside the window.
        const float room = win.width * 0.9f;
        const float width = name->getContentSize().width;
        // Names are shrunk but not enlarged. In a window 1000 wide the room is 900, so a name 1200
        // wide is scaled by 0.75.
        if (width > room) {
            name->setScale(room / width);
        }
        name->setPosition(win.width * 0.5f, win.height * 0.323f);
        addChild(name);
    }

    MySprite* playButton = MySprite::createWithSpriteFrameName(
        "firstsong/play_btn.png", [this](engine::Ref* sender) { play(sender); },
        CLICK_EFFECT_SHRINK);
    if (playButton != nullptr) {
        playButton->setName("play");
        playButton->setPosition(win.width * 0.5f, win.height * 0.226f);
        engine::Sprite* caption = qel_CreateSprite("firstsong/firstsong_play_label.png");
        const engine::Size button = playButton->getContentSize();
        caption->setPosition(button.width * 0.5f, button.height * 0.5f);
        playButton->addChild(caption);
        addChild(playButton);
    }

    // The headphone hint: picture and text centred as a pair with a 10-point gap.
    engine::Sprite* headphone = qel_CreateSprite("firstsong/headphone.png");
    engine::Label* tips = engine::Label::createWithTTF(getLocalString("firstsong_headphone_tips"),
                                                       "fonts/arial.ttf", 41);
    const float pictureWidth = headphone->getContentSize().width;
    const float labelWidth = tips->getContentSize().width;
    // Shifts the seam between the two so that the pair as a whole is centred. With a picture of
    // 60, a label of 300 and a window of 1000, the offset is -120: the picture spans 315 to 375
    // and the label 385 to 685, with their middle at 500.
    const float pairOffset = (pictureWidth - labelWidth) * 0.5f;
    headphone->setAnchorPoint(engine::Vec2(1, 0));
    headphone->setPosition(pairOffset + win.width * 0.5f - 5, win.height * 0.035f);
    addChild(headphone);
    tips->setName("headphone_tips");
    tips->setAnchorPoint(engine::Vec2(0, 0));
    tips->setPosition(pairOffset + win.width * 0.5f + 5, win.height * 0.035f);
    addChild(tips);

    CPlatformDelegate::getInstance()->doEventByName("first_song_enter");
    scheduleOnce([this](float dt) { startDisc(dt); }, 0.5f, kDiscStartKey);
}

void FirstSongScene::startDisc(float) {
    // Half a turn in 3 s makes a full turn every 6 s; the action has no end of its own, so onExit
    // stops it.
    m_disc->runAction(engine::RepeatForever::create(engine::RotateBy::create(3.0f, 180)));
    if (m_firstSong != nullptr) {
        SongManager::getInstance()->playSong(m_firstSong->getID());
    }
}

void FirstSongScene::onListenFinish(engine::Ref*) {
    // Only while the scene is up and waiting for play.
    if (!getIsActive() || m_isStarted) {
        return;
    }
    // Playing the song anew from each end notice is what makes the preview loop.
    if (m_firstSong != nullptr) {
        SongManager::getInstance()->playSong(m_firstSong->getID());
    }
}

void FirstSongScene::play(engine::Ref*) {
    if (m_isStarted || m_firstSong == nullptr) {
        return;
    }
    // Set before anything else, so that a second tap or a late "listen_finish" finds the song
    // already taken and does not restart the preview.
    m_isStarted = true;
    // GameScene::create takes no song, so the choice has to be in the song manager before the run
    // is created.
    SongManager::getInstance()->loadSong(m_firstSong->getID());
    GameScene* run = GameScene::create();
    if (run == nullptr) {
        return;
    }
    run->setGameMode(GAME_MODE_FIRST_SONG);
    engine::Director::getInstance()->replaceScene(run);
    CPlatformDelegate::getInstance()->doEventByName("first_song_play");
}
