// A swatch tapped on the song bar before the run repaints the board at once:
// the background and the note tiles are drawn as a scene opened with that
// theme draws them, and the choice is kept for the next run.
#include <cstdlib>

#include "SceneTestSupport.h"
#include "engine/platform/GLViewOffscreen.h"
#include "gameplay/BlockNode.h"
#include "gameplay/BlockRow.h"
#include "gameplay/BlocksLayer.h"
#include "gameplay/GameScene.h"
#include "progression/ThemeManager.h"
#include "progression/ThemeSelectSlider.h"

namespace scene_test {
namespace {

// The lowest black note tile on screen that is not the start tile (which
// keeps its own colour in every theme), or null.
BlockNode* noteTile(BlocksLayer* field) {
    for (auto* row : field->getRows()) {
        for (int c = 0; c < BlockRow::kColumns; ++c) {
            if (BlockNode* t = row->getBlock(c);
                t && !t->getIsStartBlock() && t->getBlockType() == BLOCK_NORMAL &&
                engine::testing::TestApp::worldCenter(t).y < 1280) {
                return t;
            }
        }
    }
    return nullptr;
}

// The start row's empty cells show the background.
engine::Vec2 emptyCellPoint(BlocksLayer* field) {
    for (auto* row : field->getRows()) {
        for (int c = 0; c < BlockRow::kColumns; ++c) {
            if (BlockNode* t = row->getBlock(c); t && t->getIsStartBlock()) {
                const engine::Vec2 at = engine::testing::TestApp::worldCenter(t);
                return engine::Vec2(c == 0 ? at.x + 180 : at.x - 180, at.y);
            }
        }
    }
    return engine::Vec2(90, 200);
}

bool same(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Tiles shade from top to bottom, and tiles differ in length: the same
// tile picture is within a few steps of each channel at a tile's centre.
bool near(const SDL_Color& a, const SDL_Color& b) {
    auto close = [](int x, int y) { return std::abs(x - y) <= 24; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

class ThemeRepaintTest : public SceneTest {
protected:
    // What the board shows: a pixel of a note tile and one of the background.
    struct Look {
        SDL_Color tile{};
        SDL_Color background{};
    };
    Look look(GameScene* scene) {
        EXPECT_TRUE(m_app.drawFrame());
        BlockNode* tile = noteTile(scene->getField());
        EXPECT_NE(tile, nullptr);
        if (tile == nullptr) {
            return {};
        }
        return {m_app.offscreenView()->readDesignPixel(engine::testing::TestApp::worldCenter(tile)),
                m_app.offscreenView()->readDesignPixel(emptyCellPoint(scene->getField()))};
    }
    engine::Texture2D* backgroundTexture() const {
        auto* bg = dynamic_cast<engine::Sprite*>(m_app.find("GameScene/bg"));
        return bg != nullptr ? bg->getTexture() : nullptr;
    }
};

TEST_F(ThemeRepaintTest, ASwatchRepaintsBoardAndBackgroundBeforeTheRun) {
    ThemeManager::getInstance()->setCurrentThemeType(THEME_BLACK);
    GameScene* scene = startGameScene();
    m_app.step(10);
    const Look black = look(scene);

    engine::Node* swatch = m_app.findDeep("theme_selector") != nullptr
                               ? m_app.findDeep("theme_selector")->getChildByTag(THEME_PINK)
                               : nullptr;
    ASSERT_NE(swatch, nullptr);
    m_app.tap(engine::testing::TestApp::worldCenter(swatch), 1);
    m_app.step(5);  // a swatch fires 0.05 s after the release
    EXPECT_EQ(ThemeManager::getInstance()->getCurrentThemeType(), THEME_PINK);
    EXPECT_FALSE(scene->getField()->getIsStarted());
    const Look repainted = look(scene);
    EXPECT_FALSE(near(repainted.tile, black.tile));
    EXPECT_FALSE(same(repainted.background, black.background));
    engine::Texture2D* repaintedBg = backgroundTexture();
    if (repaintedBg != nullptr) {
        repaintedBg->retain();
    }
    saveFrame("theme_repainted_pink");

    // A scene opened with the theme already chosen looks the same.
    m_app.director()->popScene();
    m_app.step(2);
    GameScene* fresh = startGameScene();
    m_app.step(10);
    const Look pink = look(fresh);
    EXPECT_TRUE(near(pink.tile, repainted.tile))
        << int(pink.tile.r) << "," << int(pink.tile.g) << "," << int(pink.tile.b) << " vs "
        << int(repainted.tile.r) << "," << int(repainted.tile.g) << "," << int(repainted.tile.b);
    ASSERT_NE(backgroundTexture(), nullptr);
    ASSERT_NE(repaintedBg, nullptr);
    EXPECT_EQ(backgroundTexture()->getPath(), repaintedBg->getPath());
    EXPECT_EQ(backgroundTexture()->getPixelsWide(), repaintedBg->getPixelsWide());
    repaintedBg->release();
}

}  // namespace
}  // namespace scene_test
