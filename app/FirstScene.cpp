// The start screen after the splash until the home scene exists: the splash
// background with the game's title and a "Tap to play" caption. A tap loads
// the first playable song of the catalogue and starts a run of it.
#include "app/FirstScene.h"

#include "gameplay/GameScene.h"
#include "gui/CSceneEx.h"
#include "gui/qelSprite.h"
#include "songs/SongManager.h"
#include "songs/SongModel.h"
#include "songs/SongRecordManager.h"
#include "songs/SongRecordModel.h"

namespace {

// The ID of the first catalogue song the player may play, 0 without one.
int firstPlayableSongId() {
    SongManager* songs = SongManager::getInstance();
    for (int i = 0; i < songs->getSongCount(); ++i) {
        SongModel* song = songs->getSongAt(i);
        if (song == nullptr || song->getID() < 1) continue;
        SongRecordModel* record = SongRecordManager::getInstance()->getRecord(song->getID());
        const bool playable = record != nullptr ? record->isAvailableForPlay()
                                                : song->getUnlockType() == SONG_UNLOCK_FREE;
        if (playable) return song->getID();
    }
    return 0;
}

class StartScene : public CSceneEx {
public:
    static StartScene* create() {
        auto* scene = new StartScene();
        if (!scene->init()) {
            delete scene;
            return nullptr;
        }
        scene->autorelease();
        return scene;
    }

    bool init() override {
        if (!CSceneEx::init()) return false;
        setName("StartScene");
        const engine::Size win = engine::Director::getInstance()->getWinSize();

        // Background: scaled so its height fills the window, centred.
        engine::Sprite* bg = qel_CreateSprite("img/splash/bg.jpg");
        const float bgHeight = bg->getContentSize().height;
        if (bgHeight > 0) bg->setScale(win.height / bgHeight);
        bg->setPosition(win.width / 2, win.height / 2);
        bg->setName("bg");
        addChild(bg, -1);

        engine::Label* title =
            engine::Label::createWithTTF("Play the piano, tile by tile", "fonts/arial.ttf", 40);
        if (title != nullptr) {
            title->setName("title");
            title->setTextColor(engine::Color4B(38, 92, 150, 255));
            title->setPosition(win.width / 2, win.height * 0.40f);
            addChild(title);
        }

        m_caption = engine::Label::createWithTTF("Tap to play", "fonts/arial.ttf", 52);
        if (m_caption != nullptr) {
            m_caption->setName("play");
            m_caption->setTextColor(engine::Color4B(20, 20, 20, 255));
            m_caption->setPosition(win.width / 2, win.height * 0.30f);
            addChild(m_caption);
            // A gentle pulse so the caption reads as something to touch.
            m_caption->runAction(engine::RepeatForever::create(
                engine::Sequence::create(engine::ScaleTo::create(0.6f, 1.08f),
                                         engine::ScaleTo::create(0.6f, 1.0f), nullptr)));
        }

        // The whole screen is the button: any tap starts the run.
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
        listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { play(); };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

        return true;
    }

private:
    // Loads the first playable song and replaces this scene with a run of it;
    // without a playable song the caption says so and nothing else happens.
    void play() {
        if (m_isStarting) return;
        const int songId = firstPlayableSongId();
        SongManager* songs = SongManager::getInstance();
        if (songId > 0) songs->loadSong(songId);
        SongModel* song = songs->getSong();
        GameScene* run = nullptr;
        if (songId > 0 && song != nullptr && song->getID() == songId && song->getIsSongLoaded()) {
            run = GameScene::create();
        }
        if (run == nullptr) {
            if (m_caption != nullptr) m_caption->setString("No song to play");
            return;
        }
        m_isStarting = true;
        engine::Director::getInstance()->replaceScene(run);
    }

    engine::Label* m_caption = nullptr;  // child; null when the font is missing
    bool m_isStarting = false;           // a run has been asked for: later taps do nothing
};

}  // namespace

engine::Scene* createFirstScene() {
    return StartScene::create();
}
