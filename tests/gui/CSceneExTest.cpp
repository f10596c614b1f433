// The scene base: key routing, the on-stage flag and the background layer.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/testing/TestApp.h"
#include "gui/BaseScene.h"
#include "gui/CSceneEx.h"

namespace {

// Drives small CSceneEx and BaseScene subclasses through a TestApp, which puts scenes on stage,
// advances frames and injects keys and taps. The test scenes only count hook calls, so key routing
// is read from their counters. A scene is run and stepped before input is sent, because it becomes
// active by entering the stage and not by being created.
constexpr int kBack = 6;
constexpr int kMenu = 15;

// Constructs, initialises and auto-releases a scene, as the scenes' create() do.
template <class T>
T* make() {
    // After autorelease the caller does not own the scene and must not delete it.
    auto* scene = new T();
    scene->init();
    scene->autorelease();
    return scene;
}

// Counts the hooks the base routes keys to.
class KeyScene : public CSceneEx {
public:
    static KeyScene* create() { return make<KeyScene>(); }
    // The lower-case k is the base's spelling. The override keyword makes the compiler reject a
    // name that does not match a base virtual.
    void onkeyBack() override { ++backs; }
    void onKeyMenu() override { ++menus; }
    int backs = 0;
    int menus = 0;
};

// Declares its own onKeyBack, which the base never calls.
class WrongHookScene : public BaseScene {
public:
    static WrongHookScene* create() { return make<WrongHookScene>(); }
    // Differs from the hook that KeyScene overrides only in the capital K. C++ names are
    // case-sensitive, so these are two unrelated functions, and a scene that picks this spelling
    // gets no back key.
    virtual void onKeyBack() { ++backs; }
    int backs = 0;
};

class CSceneExTest : public ::testing::Test {
protected:
    void TearDown() override { CSceneEx::setEnableBgColor(false); }
    engine::testing::TestApp m_app;
};

TEST_F(CSceneExTest, KeysActOnReleaseOnly) {
    auto* scene = KeyScene::create();
    m_app.runScene(scene);
    m_app.step();
    m_app.keyPress(kBack);
    m_app.step(30);  // held: nothing yet
    EXPECT_EQ(scene->backs, 0);
    m_app.keyRelease(kBack);
    EXPECT_EQ(scene->backs, 1);
    m_app.key(kMenu);
    m_app.key(7);  // any other key is ignored
    m_app.key(kBack);
    EXPECT_EQ(scene->backs, 2);
    EXPECT_EQ(scene->menus, 1);
}

TEST_F(CSceneExTest, OwnOnKeyBackIsNotTheBackHook) {
    auto* scene = WrongHookScene::create();
    m_app.runScene(scene);
    m_app.step();
    m_app.key(kBack);
    EXPECT_EQ(scene->backs, 0);
}

TEST_F(CSceneExTest, ActiveWhileOnStageWithOneKeyListenerPerEntry) {
    auto* first = KeyScene::create();
    EXPECT_FALSE(first->getIsActive());
    m_app.runScene(first);
    m_app.step();
    EXPECT_TRUE(first->getIsActive());

    auto* second = KeyScene::create();
    m_app.director()->pushScene(second);
    m_app.step();
    EXPECT_FALSE(first->getIsActive());
    EXPECT_TRUE(second->getIsActive());
    m_app.key(kBack);
    EXPECT_EQ(first->backs, 0);  // only the scene on stage hears keys
    EXPECT_EQ(second->backs, 1);

    m_app.director()->popScene();
    m_app.step();
    EXPECT_TRUE(first->getIsActive());
    m_app.key(kBack);
    EXPECT_EQ(first->backs, 1);  // re-entry did not leave a second listener
}

// A scene's background colour layer, found by name; null when it has none.
engine::LayerColor* bgColor(const CSceneEx* scene) {
    return dynamic_cast<engine::LayerColor*>(scene->getChildByName("bg_color"));
}

TEST_F(CSceneExTest, BackgroundColourLayer) {
    CSceneEx::setEnableBgColor(false);
    auto* plain = KeyScene::create();
    EXPECT_EQ(bgColor(plain), nullptr);
    plain->removeBgColor();  // nothing to remove
    EXPECT_EQ(plain->getChildrenCount(), 0u);

    plain->setSceneBgColor(engine::Color4B(10, 20, 30, 128));
    plain->setSceneBgColor(engine::Color4B(200, 100, 50, 255));
    engine::LayerColor* layer = bgColor(plain);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(plain->getChildrenCount(), 1u);
    EXPECT_EQ(layer->getLocalZOrder(), -2);
    EXPECT_EQ(layer->getColor(), engine::Color3B(200, 100, 50));
    EXPECT_EQ(layer->getOpacity(), 128);  // the first call's opacity stays
    plain->removeBgColor();
    EXPECT_EQ(bgColor(plain), nullptr);
    EXPECT_EQ(plain->getChildrenCount(), 0u);

    CSceneEx::setEnableBgColor(true);
    auto* white = KeyScene::create();
    ASSERT_NE(bgColor(white), nullptr);
    EXPECT_EQ(bgColor(white)->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_EQ(bgColor(white)->getOpacity(), 255);
}

TEST_F(CSceneExTest, TouchesReachChildrenUnhindered) {
    auto* scene = KeyScene::create();
    auto* child = engine::Node::create();
    child->setContentSize(engine::Size(360, 640));
    scene->addChild(child);
    int touches = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++touches > 0; };
    m_app.director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, child);
    m_app.runScene(scene);
    m_app.step();
    m_app.tap(engine::Vec2(100, 100));
    EXPECT_EQ(touches, 1);
}

}  // namespace
