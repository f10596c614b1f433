// First checks that the engine core links and steps frames.
#include <gtest/gtest.h>

#include "engine/testing/TestApp.h"

using namespace engine;

TEST(EngineSmoke, RunsAScene) {
    engine::testing::TestApp app;
    Scene* scene = Scene::create();
    app.runScene(scene);
    app.step(2);
    EXPECT_EQ(app.runningScene(), scene);
    EXPECT_EQ(Director::getInstance()->getWinSize(), Size(360, 640));
}
