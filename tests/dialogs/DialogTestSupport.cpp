// The shared dialog fixture (see DialogTestSupport.h).
#include "DialogTestSupport.h"

namespace dialogs_test {

// Puts the test on a running scene whose floor layer, at z -100, hears a touch after the nodes
// above it have let it through. Claiming the touch there raises m_belowTouches once for each
// finger put down. TearDown drops the sheet loaded here.
void DialogTest::SetUp() {
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/home.plist");
    m_scene = engine::Scene::create();
    auto* floor = engine::Layer::create();
    m_scene->addChild(floor, -100);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        ++m_belowTouches;
        return true;
    };
    m_app.director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, floor);
    m_app.runScene(m_scene);
    m_app.step(1);
}

void DialogTest::TearDown() {
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("img/home.plist");
}

// One frame follows the release, so a delayed tap needs more steps from the caller.
void DialogTest::tap(const engine::Vec2& point) {
    m_app.touchDown(0, point);
    m_app.step(1);
    m_app.touchUp(0, point);
    m_app.step(1);
}

}  // namespace dialogs_test
