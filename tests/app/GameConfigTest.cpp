// Design resolution and background scale for real screen shapes.
#include <gtest/gtest.h>

#include "app/GameConfig.h"
#include "engine/engine.h"

namespace {

// Runs each screen shape through the real view, GameConfig and director, and compares the design
// size and scales with a table. The design starts at 720x1280 and one side grows to fit the frame:
// 1080x2340 gives 2340 * 720 / 1080 = 1560 high and 1560 / 1280 = 1.21875, while 1536x2048 gives
// 1536 * 1280 / 2048 = 960 wide and 960 / 720 = 1.33333. The view has to be installed before
// adpativeScreen, which also sets its design resolution.
TEST(GameConfig, DesignResolutionFollowsTheScreenShape) {
    const struct {
        float frameW, frameH;
        float designW, designH;
        float wScale, hScale, bgScale;
    } cases[] = {
        {1080, 1920, 720, 1280, 1.0f, 1.0f, 1.0f},           // exactly 9:16
        {1080, 2340, 720, 1560, 1.0f, 1.21875f, 1.21875f},   // taller
        {1536, 2048, 960, 1280, 1.33333f, 0.75f, 1.33333f},  // 3:4, wider
        {360, 640, 720, 1280, 1.0f, 1.0f, 1.0f},             // the desktop window
    };
    engine::Director* director = engine::Director::getInstance();
    for (const auto& c : cases) {
        director->setOpenGLView(engine::GLView::create(c.frameW, c.frameH));
        // A new instance for each row keeps the sizes and scales of the previous shape from
        // passing for this one's results.
        GameConfig::destroyInstance();
        GameConfig::setDesignDeviceSize(engine::Size(720, 1280));
        GameConfig* config = GameConfig::getInstance();
        GameConfig::adpativeScreen();
        const auto label = std::to_string(c.frameW) + "x" + std::to_string(c.frameH);
        EXPECT_NEAR(config->getDesignResolutionSize().width, c.designW, 0.01f) << label;
        EXPECT_NEAR(config->getDesignResolutionSize().height, c.designH, 0.01f) << label;
        EXPECT_NEAR(config->getDesignWScale(), c.wScale, 1e-4f) << label;
        EXPECT_NEAR(config->getDesignHScale(), c.hScale, 1e-4f) << label;
        EXPECT_NEAR(config->getBgScale(), c.bgScale, 1e-4f) << label;
        EXPECT_NEAR(director->getOpenGLView()->getDesignResolutionSize().width, c.designW, 0.01f)
            << label;
        EXPECT_EQ(director->getOpenGLView()->getResolutionPolicy(),
                  engine::ResolutionPolicy::SHOW_ALL);
    }
    GameConfig::destroyInstance();
    director->reset();  // the views wait in the autorelease pool
}

}  // namespace
