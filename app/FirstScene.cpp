// The start screen the splash hands over to: the splash background with the
// game's title and a "Tap to play" caption. A tap opens the home scene.
#include "app/FirstScene.h"

#include "gui/CSceneEx.h"
#include "gui/qelSprite.h"
#include "screens/HomeScene.h"

namespace {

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

        // The whole screen is the button: any tap opens the home scene.
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
        listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { play(); };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

        return true;
    }

private:
    // Replaces this scene with the home scene (once).
    void play() {
        if (m_isStarting) return;
        HomeScene* home = HomeScene::create();
        if (home == nullptr) return;
        m_isStarting = true;
        engine::Director::getInstance()->replaceScene(home);
    }

    engine::Label* m_caption = nullptr;  // child; null when the font is missing
    bool m_isStarting = false;           // the home scene has been asked for: later taps do nothing
};

}  // namespace

engine::Scene* createFirstScene() {
    return StartScene::create();
}
