// Colours every player can tell apart. Every shipped theme (data/theme_list.json)
// is drawn offscreen from the packaged pictures: its board, its tile, the
// wrong-touch marker on its board, and the gold and diamond bonus tiles. Each
// look is reduced to its mean colour (in linear light), seen with normal
// vision and under simulated protanopia, deuteranopia and tritanopia, and
// compared by CIEDE2000: tiles against their board, the marker against every
// theme's tiles and board, gold against diamond. The smallest difference per
// pair and vision is printed; each must reach kMinimumDifference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ColourVision.h"
#include "app/GameSettings.h"
#include "engine/engine.h"
#include "engine/testing/TestApp.h"
#include "guilib/Classes/gui/qelDataDecode.h"
#include "progression/ThemeManager.h"

using namespace engine;
using colour::Vision;

namespace {

// The smallest CIEDE2000 difference the check accepts between two things a
// player must tell apart at a glance while the board scrolls.
constexpr double kMinimumDifference = 15.0;

constexpr float kCellW = 180;  // one board cell, in points and pixels
constexpr float kCellH = 320;
constexpr Vision kVisions[] = {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia,
                               Vision::Tritanopia};

TEST(ColourVision, Ciede2000MatchesSharmasTestPairs) {
    // Sharma, Wu and Dalal (2005), pairs 1, 7, 13, 15, 17-21 and 25.
    struct Pair {
        colour::Lab x, y;
        double expected;
    };
    const Pair pairs[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, 0, 0}, {50, -1, 2}, 2.3669},
        {{50, 2.49, -0.001}, {50, -2.49, 0.0009}, 7.1792},
        {{50, 2.49, -0.001}, {50, -2.49, 0.0011}, 7.2195},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{50, 2.5, 0}, {61, -5, 29}, 22.8977},
        {{50, 2.5, 0}, {56, -27, -3}, 31.9030},
        {{50, 2.5, 0}, {58, 24, 15}, 19.4535},
        {{50, 2.5, 0}, {50, 3.1736, 0.5854}, 1.0000},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    };
    for (const Pair& p : pairs) {
        EXPECT_NEAR(colour::deltaE2000(p.x, p.y), p.expected, 1e-4);
        EXPECT_NEAR(colour::deltaE2000(p.y, p.x), p.expected, 1e-4);
    }
}

TEST(ColourVision, DichromaciesKeepGreysAndMergeTheirConfusionColours) {
    const colour::Rgb grey{0.4, 0.4, 0.4};
    auto lab = [](Vision v, const colour::Rgb& c) { return colour::toLab(colour::simulate(v, c)); };
    for (Vision v : kVisions) {
        EXPECT_LT(colour::deltaE2000(lab(v, grey), colour::toLab(grey)), 0.5) << visionName(v);
    }
    // Red against green: far apart normally, close for protanopes and deuteranopes.
    const colour::Rgb red{colour::toLinear(200), colour::toLinear(60), colour::toLinear(40)};
    const colour::Rgb green{colour::toLinear(110), colour::toLinear(120), colour::toLinear(30)};
    EXPECT_GT(colour::deltaE2000(lab(Vision::Normal, red), lab(Vision::Normal, green)), 25);
    EXPECT_LT(colour::deltaE2000(lab(Vision::Deuteranopia, red), lab(Vision::Deuteranopia, green)),
              10);
    EXPECT_LT(colour::deltaE2000(lab(Vision::Protanopia, red), lab(Vision::Protanopia, green)), 12);
    // Blue against green-grey merge for tritanopes.
    const colour::Rgb blue{colour::toLinear(40), colour::toLinear(90), colour::toLinear(200)};
    const colour::Rgb teal{colour::toLinear(40), colour::toLinear(140), colour::toLinear(150)};
    EXPECT_LT(colour::deltaE2000(lab(Vision::Tritanopia, blue), lab(Vision::Tritanopia, teal)),
              colour::deltaE2000(lab(Vision::Normal, blue), lab(Vision::Normal, teal)));
}

class ShippedColours : public ::testing::Test {
protected:
    void SetUp() override {
        engine::testing::TestApp::Options options;
        options.frameSize = Size(kCellW, kCellH);
        options.designSize = Size(kCellW, kCellH);
        options.drawFrames = true;
        m_app = std::make_unique<engine::testing::TestApp>(options);
        GameSettings::getInstance().load(
            FileUtils::getInstance()->fullPathForFilename("config/corvelle.ini"));
        const int key = GameSettings::getInstance().getPictureKey();
        FileUtils::getInstance()->setDecodeHook(qel_DataDecodeFun);
        FileUtils::getInstance()->setDecodeKeyForExtension("png", key);
        FileUtils::getInstance()->setDecodeKeyForExtension("jpg", key);
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/block.plist");
        ThemeManager::getInstance()->init();  // the shipped list, read again
    }

    // The board picture scaled to fill the cell, under the scene's other children.
    static void addBoard(Scene* scene, int bgIndex) {
        char name[64];
        std::snprintf(name, sizeof name, "img/game_bg_%d.jpg", bgIndex);
        Sprite* board = Sprite::create(name);
        ASSERT_NE(board, nullptr) << "no board picture " << name;
        board->setScaleX(kCellW / board->getContentSize().width);
        board->setScaleY(kCellH / board->getContentSize().height);
        board->setPosition(kCellW / 2, kCellH / 2);
        scene->addChild(board, -1);
    }

    // A sheet frame stretched over the whole cell, or centred at its own size.
    static void addFrame(Node* parent, const std::string& name, bool stretch) {
        Sprite* sprite = Sprite::createWithSpriteFrameName(name);
        ASSERT_NE(sprite, nullptr) << "no frame " << name;
        if (stretch) {
            sprite->setScaleX(kCellW / sprite->getContentSize().width);
            sprite->setScaleY(kCellH / sprite->getContentSize().height);
        }
        sprite->setPosition(kCellW / 2, kCellH / 2);
        parent->addChild(sprite);
    }

    // Draws the scene and returns the mean colour of the cell in linear light.
    colour::Rgb meanOf(Scene* scene) {
        m_app->runScene(scene);
        m_app->step(1);
        m_app->drawFrame();
        colour::Rgb sum{0, 0, 0};
        int count = 0;
        for (float y = 2; y < kCellH; y += 4) {
            for (float x = 2; x < kCellW; x += 4) {
                const SDL_Color c = m_app->offscreenView()->readDesignPixel(Vec2(x, y));
                sum[0] += colour::toLinear(c.r);
                sum[1] += colour::toLinear(c.g);
                sum[2] += colour::toLinear(c.b);
                ++count;
            }
        }
        for (double& s : sum) {
            s /= count;
        }
        return sum;
    }

    std::unique_ptr<engine::testing::TestApp> m_app;
};

struct ThemeLooks {
    std::string name;
    colour::Rgb board, tile, marker, diamond;
};

TEST_F(ShippedColours, EveryThemeStandsApartUnderEveryColourVision) {
    ThemeManager* themes = ThemeManager::getInstance();
    ASSERT_GT(themes->getThemeCount(), 0) << "no shipped themes";
    std::vector<ThemeLooks> looks;
    for (int i = 0; i < themes->getThemeCount(); ++i) {
        ThemeModel* theme = themes->getThemeList()[i];
        themes->setCurrentThemeType(theme->getType());
        ThemeLooks l;
        l.name = themes->getThemeStr();
        Scene* scene = Scene::create();
        addBoard(scene, theme->getBgIndex());
        l.board = meanOf(scene);
        scene = Scene::create();
        addBoard(scene, theme->getBgIndex());
        addFrame(scene, "block_" + l.name + ".png", true);
        l.tile = meanOf(scene);
        scene = Scene::create();
        addBoard(scene, theme->getBgIndex());
        addFrame(scene, "block_red.png", true);
        l.marker = meanOf(scene);
        // The diamond tile is its glow and gem over the board.
        scene = Scene::create();
        addBoard(scene, theme->getBgIndex());
        addFrame(scene, "block_diamond_light.png", false);
        addFrame(scene, "block_diamond_icon.png", false);
        l.diamond = meanOf(scene);
        looks.push_back(l);
    }
    Scene* scene = Scene::create();
    addFrame(scene, "block_gold.png", true);
    addFrame(scene, "block_gold_icon.png", false);
    const colour::Rgb gold = meanOf(scene);
    if (HasFatalFailure()) {
        return;
    }

    // pair -> vision -> (smallest difference, where)
    std::map<std::string, std::map<Vision, std::pair<double, std::string>>> smallest;
    auto note = [&](const std::string& pair, Vision v, const colour::Rgb& x, const colour::Rgb& y,
                    const std::string& where) {
        const double d = colour::deltaE2000(colour::toLab(colour::simulate(v, x)),
                                            colour::toLab(colour::simulate(v, y)));
        auto [it, fresh] = smallest[pair].try_emplace(v, d, where);
        if (!fresh && d < it->second.first) {
            it->second = {d, where};
        }
    };
    for (Vision v : kVisions) {
        for (const ThemeLooks& l : looks) {
            note("tile / its board", v, l.tile, l.board, l.name);
            note("wrong-touch marker / board", v, l.marker, l.board, l.name);
            note("gold / diamond", v, gold, l.diamond, l.name);
            for (const ThemeLooks& other : looks) {
                note("wrong-touch marker / tiles", v, l.marker, other.tile,
                     other.name + " tile on the " + l.name + " board");
            }
        }
    }

    std::printf("Mean colours: gold tile %s\n", colour::hex(gold).c_str());
    for (const ThemeLooks& l : looks) {
        std::printf("  %-7s board %s  tile %s  marker %s  diamond %s\n", l.name.c_str(),
                    colour::hex(l.board).c_str(), colour::hex(l.tile).c_str(),
                    colour::hex(l.marker).c_str(), colour::hex(l.diamond).c_str());
    }
    std::printf("Smallest CIEDE2000 difference per pair (minimum %.0f):\n", kMinimumDifference);
    for (const auto& [pair, byVision] : smallest) {
        for (const auto& [v, figure] : byVision) {
            std::printf("  %-28s %-13s %6.1f  (%s)\n", pair.c_str(), visionName(v), figure.first,
                        figure.second.c_str());
            EXPECT_GE(figure.first, kMinimumDifference)
                << pair << " under " << visionName(v) << " at " << figure.second;
        }
    }
}

}  // namespace
