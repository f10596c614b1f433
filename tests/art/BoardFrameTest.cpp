// A board in every colour theme, drawn offscreen from the packaged sheets and
// backgrounds the way the tiles place their pictures (fill scale, long-tile
// parts, press top, colour fill), and saved as
// build/<tree>/art-frames/board_<theme>.png to look at. The checks are the
// art's promises: tiles in the theme's colour stand out from its light
// background, the held long tile's fill meets its press top without a seam,
// the parts of a long tile join without gaps, and the bonus tiles read.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/GameSettings.h"
#include "engine/engine.h"
#include "engine/testing/TestApp.h"
#include "guilib/Classes/gui/qelDataDecode.h"
#include "progression/ThemeManager.h"

using namespace engine;

namespace {

constexpr float kCellW = 180;  // points: a 720 x 1280 board of 4 x 4 cells
constexpr float kCellH = 320;

struct ThemeCase {
    const char* name;
    SDL_Color tile;  // the tile colour the art is drawn in
};

void PrintTo(const ThemeCase& t, std::ostream* os) {
    *os << t.name;
}

const ThemeCase kThemes[] = {
    {"black", {0x1B, 0x1B, 0x22, 255}},  {"pink", {0xFF, 0x5C, 0x8D, 255}},
    {"yellow", {0xF5, 0xB7, 0x00, 255}}, {"violet", {0x8C, 0x5C, 0xF5, 255}},
    {"blue", {0x2F, 0x7F, 0xEA, 255}},   {"cyan", {0x00, 0xB3, 0xC7, 255}},
    {"green", {0x22, 0xA9, 0x5B, 255}},
};

float distance(SDL_Color a, SDL_Color b) {
    float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return std::sqrt(dr * dr + dg * dg + db * db);
}

std::string str(SDL_Color c) {
    char text[32];
    std::snprintf(text, sizeof text, "(%d,%d,%d)", c.r, c.g, c.b);
    return text;
}

// A sprite of a sheet frame; fails the test when the frame is missing.
Sprite* frameSprite(const std::string& name) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(name);
    EXPECT_NE(sprite, nullptr) << "no frame " << name;
    return sprite ? sprite : Sprite::create();
}

// A picture stretched over cell (col, row) from its bottom, as the tiles do.
Sprite* cellPicture(Node* parent, const std::string& name, int col, float bottom, float height,
                    float extra = 0) {
    Sprite* s = frameSprite(name);
    Size size = s->getContentSize();
    s->setAnchorPoint(Vec2(0.5f, 0));
    s->setScaleX(kCellW / size.width);
    s->setScaleY((height + extra) / size.height);
    s->setPosition(col * kCellW + kCellW / 2, bottom);
    parent->addChild(s);
    return s;
}

class BoardFrame : public ::testing::TestWithParam<ThemeCase> {
protected:
    static void SetUpTestSuite() {
        engine::testing::TestApp::Options options;
        options.frameSize = Size(720, 1280);
        options.designSize = Size(720, 1280);
        options.drawFrames = true;
        s_app = new engine::testing::TestApp(options);
        GameSettings::getInstance().load(
            FileUtils::getInstance()->fullPathForFilename("config/corvelle.ini"));
        int key = GameSettings::getInstance().getPictureKey();
        FileUtils::getInstance()->setDecodeHook(qel_DataDecodeFun);
        FileUtils::getInstance()->setDecodeKeyForExtension("png", key);
        FileUtils::getInstance()->setDecodeKeyForExtension("jpg", key);
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/block.plist");
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/game.plist");
    }
    static void TearDownTestSuite() {
        delete s_app;
        s_app = nullptr;
    }

    // Builds the board of theme t and draws it (saving the frame when asked);
    // returns the theme's press colour.
    SDL_Color drawBoard(const ThemeCase& t, bool save = false) {
        ThemeManager* themes = ThemeManager::getInstance();
        themes->setCurrentThemeType(parseThemeType(t.name));
        EXPECT_EQ(themes->getThemeStr(), t.name);
        Color3B press = themes->getThemePressColor();
        std::string name = themes->getThemeStr();

        Scene* scene = Scene::create();
        char bg[64];
        std::snprintf(bg, sizeof bg, "img/game_bg_%d.jpg", themes->getThemeBgIndex());
        Sprite* back = Sprite::create(bg);
        EXPECT_NE(back, nullptr) << "no background " << bg;
        if (back) {
            back->setPosition(360, 640);
            scene->addChild(back, -1);
        }
        // Row 0: the start tile with its marker, a red marker; row 1: a short tile.
        cellPicture(scene, "block_start.png", 1, 0, kCellH);
        Sprite* marker = frameSprite("game_start.png");
        marker->setPosition(1.5f * kCellW, 0.5f * kCellH);
        scene->addChild(marker);
        cellPicture(scene, "block_red.png", 3, 0, kCellH);
        cellPicture(scene, "block_" + name + ".png", 2, kCellH, kCellH);
        // A long tile over rows 1-3 in column 0, held: fill, press top and light spots.
        cellPicture(scene, "block_" + name + "_long_a.png", 0, kCellH, kCellH, 1);
        cellPicture(scene, "block_" + name + "_long_b.png", 0, 2 * kCellH, kCellH, 1);
        cellPicture(scene, "block_" + name + "_long_c.png", 0, 3 * kCellH, kCellH);
        auto* fill = LayerColor::create(Color4B(press.r, press.g, press.b, 255), kCellW, kHeld);
        fill->setPosition(0, kCellH);
        scene->addChild(fill, 1);
        Sprite* top = frameSprite("block_" + name + "_long_press_top.png");
        double s = (kCellW + 2) / (top->getContentSize().width * 0.75);
        top->setScale(static_cast<float>(s));
        top->setAnchorPoint(Vec2(0.5f, 0));
        top->setPosition(kCellW / 2, kCellH + kHeld);
        scene->addChild(top, 1);
        for (float y : {2.3f * kCellH, 2.8f * kCellH}) {
            Sprite* spot = frameSprite("block_" + name + "_light_spot.png");
            spot->setPosition(kCellW / 2, y);
            scene->addChild(spot, 1);
        }
        // Bonus tiles: gold in column 1, a diamond in column 3 (row 2).
        cellPicture(scene, "block_gold.png", 1, 2 * kCellH, kCellH);
        Sprite* coin = frameSprite("block_gold_icon.png");
        coin->setPosition(1.5f * kCellW, 2.5f * kCellH);
        scene->addChild(coin);
        Sprite* light = frameSprite("block_diamond_light.png");
        light->setPosition(3.5f * kCellW, 2.5f * kCellH);
        scene->addChild(light);
        Sprite* gem = frameSprite("block_diamond_icon.png");
        gem->setPosition(light->getContentSize().width / 2, light->getContentSize().height / 2);
        light->addChild(gem);
        // Column separators, tinted white and stretched to the board height.
        for (int i = 1; i < 4; ++i) {
            Sprite* line = Sprite::create("img/game_seperator.png");
            EXPECT_NE(line, nullptr);
            if (!line) {
                continue;
            }
            line->setAnchorPoint(Vec2(0.5f, 0));
            line->setColor(Color3B::WHITE);
            line->setScaleY(1280 / line->getContentSize().height);
            line->setPosition(i * kCellW, 0);
            scene->addChild(line, 1);
        }
        s_app->runScene(scene);
        s_app->step(2);
        if (save) {
            std::filesystem::path dir = std::filesystem::path(CORVELLE_BINARY_DIR) / "art-frames";
            std::filesystem::create_directories(dir);
            EXPECT_TRUE(s_app->saveFrame((dir / ("board_" + name + ".png")).string()));
        }
        return SDL_Color{press.r, press.g, press.b, 255};
    }

    SDL_Color at(float x, float y) { return s_app->offscreenView()->readDesignPixel(Vec2(x, y)); }

    static constexpr float kHeld = 200;  // points of the long tile already held
    static engine::testing::TestApp* s_app;
};

engine::testing::TestApp* BoardFrame::s_app = nullptr;

TEST_P(BoardFrame, TilesStandOutOnTheThemesLightBackground) {
    const ThemeCase& t = GetParam();
    drawBoard(t, true);
    SDL_Color tile = at(2.5f * kCellW, 1.5f * kCellH);
    SDL_Color ground = at(1.5f * kCellW, 3.6f * kCellH);  // an empty cell
    EXPECT_LE(distance(tile, t.tile), 30) << "tile " << str(tile);
    EXPECT_GE(std::min({ground.r, ground.g, ground.b}), 190) << "background " << str(ground);
    EXPECT_GE(distance(tile, ground), 100) << str(tile) << " on " << str(ground);
    SDL_Color line = at(3 * kCellW - 0.5f, 3.6f * kCellH);
    EXPECT_GE(std::min({line.r, line.g, line.b}), 245) << "separator " << str(line);
}

TEST_P(BoardFrame, HeldLongTileIsSeamlessFromFillToPressTopAndAcrossItsParts) {
    const ThemeCase& t = GetParam();
    SDL_Color press = drawBoard(t);
    SDL_Color fill = at(kCellW / 2 + 40, kCellH + kHeld - 6);
    SDL_Color barFoot = at(kCellW / 2 + 40, kCellH + kHeld + 4);
    EXPECT_LE(distance(fill, press), 12) << "fill " << str(fill);
    EXPECT_LE(distance(barFoot, fill), 16)
        << "press top foot " << str(barFoot) << " over " << str(fill);
    // Body colour just above and on the joins between the parts (off the guide line).
    for (float join : {2 * kCellH, 3 * kCellH}) {
        SDL_Color below = at(30, join - 6), on = at(30, join), above = at(30, join + 6);
        EXPECT_LE(distance(on, below), 24)
            << "join at " << join << ": " << str(on) << " vs " << str(below);
        EXPECT_LE(distance(on, above), 24)
            << "join at " << join << ": " << str(on) << " vs " << str(above);
    }
}

TEST_P(BoardFrame, BonusStartAndRedTilesRead) {
    drawBoard(GetParam());
    SDL_Color gold = at(1.5f * kCellW, 2.1f * kCellH);
    EXPECT_TRUE(gold.r > 220 && gold.g > 140 && gold.b < 120) << "gold tile " << str(gold);
    SDL_Color red = at(3.5f * kCellW, 0.5f * kCellH);
    EXPECT_TRUE(red.r > 120 && red.r > red.g + 60 && red.r > red.b + 60) << "red tile " << str(red);
    SDL_Color start = at(1.1f * kCellW, 0.2f * kCellH);
    EXPECT_TRUE(start.b > 180 && start.r < 120) << "start tile " << str(start);
    SDL_Color marker = at(1.5f * kCellW - 55, 0.5f * kCellH);  // on the marker's ring
    EXPECT_GE(std::min({marker.r, marker.g, marker.b}), 230) << "start marker " << str(marker);
    SDL_Color gem = at(3.5f * kCellW, 2.5f * kCellH);
    EXPECT_TRUE(gem.b > 200 && gem.r < 170) << "diamond " << str(gem);
}

INSTANTIATE_TEST_SUITE_P(Themes, BoardFrame, ::testing::ValuesIn(kThemes),
                         [](const ::testing::TestParamInfo<ThemeCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
