// The shared dialog fixture (see DialogTestSupport.h).
#include "DialogTestSupport.h"

namespace dialogs_test {

void DialogTest::SetUp() {
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/home.plist");
    scene_ = engine::Scene::create();
    auto* floor = engine::Layer::create();
    scene_->addChild(floor, -100);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        ++belowTouches_;
        return true;
    };
    app_.director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, floor);
    app_.runScene(scene_);
    app_.step(1);
}

void DialogTest::TearDown() {
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("img/home.plist");
}

void DialogTest::tap(const engine::Vec2& point) {
    app_.touchDown(0, point);
    app_.step(1);
    app_.touchUp(0, point);
    app_.step(1);
}

}  // namespace dialogs_test
