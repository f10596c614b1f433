// Shared fixture of the dialog tests: a headless 720 x 1280 application with
// the home sheet loaded (the dialogs' nine-patches), a bare running scene and
// a catch-all touch listener at its bottom that counts the touches nothing
// above took; and two bare dialogs of the two bases.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "dialogs/BaseDialog.h"
#include "dialogs/NinePNGBaseDialog.h"
#include "engine/engine.h"
#include "engine/testing/TestApp.h"

namespace dialogs_test {

// A picture-panel dialog with nothing of its own.
class PictureDialog : public BaseDialog {
public:
    static PictureDialog* create() {
        auto* dialog = new PictureDialog();
        dialog->init();
        dialog->autorelease();
        return dialog;
    }
};

// A nine-patch dialog of a size and close picture that notes whether its
// own view builder found the base's panel.
class PanelDialog : public NinePNGBaseDialog {
public:
    static PanelDialog* create(engine::Size size, const std::string& cancel) {
        auto* dialog = new PanelDialog();
        dialog->init();
        dialog->setBgSize(size);
        dialog->setCancelPNG(cancel);
        dialog->autorelease();
        return dialog;
    }
    void initView() override {
        NinePNGBaseDialog::initView();
        builtWithPanel = getBgSprite() != nullptr;
    }
    bool builtWithPanel = false;
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Down and up at one point with a frame between and after.
    void tap(const engine::Vec2& point);

    engine::testing::TestApp m_app{360, 640, 720, 1280};
    engine::Scene* m_scene = nullptr;
    int m_belowTouches = 0;  // touches that reached the bottom of the scene
};

}  // namespace dialogs_test
