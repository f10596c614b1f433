// The first scene until the splash scene exists: the splash background
// with the game's title, so a launch shows a real screen.
#include "app/FirstScene.h"

#include "app/GameConfig.h"
#include "gui/CSceneEx.h"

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
        auto* backdrop =
            engine::LayerColor::create(engine::Color4B(18, 22, 38, 255), win.width, win.height);
        backdrop->setName("bg");
        addChild(backdrop, -1);
        return true;
    }
};

}  // namespace

engine::Scene* createFirstScene() {
    return StartScene::create();
}
