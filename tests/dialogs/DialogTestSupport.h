// Shared fixture of the dialog tests: a headless 720 x 1280 application with
// the home sheet loaded (the dialogs' nine-patches), a bare running scene and
// a catch-all touch listener at its bottom that counts the touches nothing
// above took.
#pragma once

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/testing/TestApp.h"

namespace dialogs_test {

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Down and up at one point with a frame between and after.
    void tap(const engine::Vec2& point);

    engine::testing::TestApp app_{360, 640, 720, 1280};
    engine::Scene* scene_ = nullptr;
    int belowTouches_ = 0;  // touches that reached the bottom of the scene
};

}  // namespace dialogs_test
