// The first scene until the splash scene exists: the splash background
// with the game's title, so a launch shows a real screen.
#include "app/FirstScene.h"

#include "gui/CSceneEx.h"
#include "gui/qelSprite.h"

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
        return true;
    }
};

}  // namespace

engine::Scene* createFirstScene() {
    return StartScene::create();
}
