// The engine reads the packaged content as the game will: the splash sheets
// through the sprite-frame cache, protected backgrounds through the game's
// decode hook, the char-map atlases, the particle files and the fonts. A board
// is drawn offscreen in every colour theme and saved as
// build/<tree>/contact/board_<theme>.png to look at; its pixels are checked.
#include <gtest/gtest.h>

#include <filesystem>

#include "ContentTree.h"
#include "engine/engine.h"
#include "engine/testing/TestApp.h"
#include "imagekit/Image.h"
#include "imagekit/Sheet.h"

using namespace engine;

namespace {

// Checks packaged pictures, atlases and particles by loading them through the engine and reading
// back what an offscreen view drew. Each test builds its own TestApp, then usually calls
// loadLikeTheSplash so that the shared FileUtils and SpriteFrameCache can serve decoded pictures
// and named frames. A scene is filled and stepped before pixels are read, since the checks look at
// drawn frames. The last test instead packs a small sheet itself and follows it from packer to
// screen.
struct Theme {
    // Spliced into frame names such as "block_pink_pressed.png" and into the saved picture's name,
    // so it must match the names in the sheets.
    const char* name;
    int bgIndex;
    // Expected colour at the middle of the plain tile, compared with a tolerance of 40 per
    // channel.
    SDL_Color tile;
};

const Theme kThemes[] = {
    {"black", 1, {0x1B, 0x1B, 0x22, 255}},  {"pink", 2, {0xFF, 0x5C, 0x8D, 255}},
    {"yellow", 3, {0xF5, 0xB7, 0x00, 255}}, {"violet", 4, {0x8C, 0x5C, 0xF5, 255}},
    {"blue", 5, {0x2F, 0x7F, 0xEA, 255}},   {"cyan", 6, {0x00, 0xB3, 0xC7, 255}},
    {"green", 7, {0x22, 0xA9, 0x5B, 255}},
};

constexpr float kCellW = 180, kCellH = 320;  // a 4 x 4 board on 720 x 1280

engine::testing::TestApp::Options boardOptions() {
    engine::testing::TestApp::Options o;
    o.designSize = Size(720, 1280);
    // Half the design size, so one frame pixel covers 2 x 2 design units. readDesignPixel below is
    // given design coordinates, while the readPixel loops run over 360 x 640 frame pixels.
    o.frameSize = Size(360, 640);
    o.drawFrames = true;
    return o;
}

// Installs the game's picture decoding and loads the sheets the splash loads.
void loadLikeTheSplash() {
    FileUtils* files = FileUtils::getInstance();
    // The hook and keys go in before the first sheet is loaded, because the sheets' pictures are
    // read through the same FileUtils.
    files->setDecodeHook(qel_DataDecodeFun);
    files->setDecodeKeyForExtension("png", content_test::pictureKey());
    files->setDecodeKeyForExtension("jpg", content_test::pictureKey());
    for (const char* sheet : {"img/home.plist", "img/home_2.plist", "img/block.plist",
                              "img/game.plist", "img/first_song.plist"}) {
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }
}

// A frame sprite with its bottom-left at cell (col, row) scaled to the cell.
Sprite* cellSprite(const std::string& frame, int col, int row) {
    Sprite* s = Sprite::createWithSpriteFrameName(frame);
    if (s == nullptr) {
        // ASSERT macros work only in functions returning void, so this records a failure and hands
        // back an empty sprite. The caller can still add it to the scene, and the early return
        // skips the divisions by its size.
        ADD_FAILURE() << frame << " is not a loaded frame";
        return Sprite::create();
    }
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(col * kCellW, row * kCellH);
    // Width and height are scaled separately, so a frame fills its 180 x 320 cell whatever its own
    // proportions.
    s->setScaleX(kCellW / s->getContentSize().width);
    s->setScaleY(kCellH / s->getContentSize().height);
    return s;
}

int luma(SDL_Color c) {
    // The weights add up to 1000, so the result stays in 0..255. The yellow tile (245, 183, 0)
    // gives 180.
    return (c.r * 299 + c.g * 587 + c.b * 114) / 1000;
}

}  // namespace

TEST(EngineReadsContent, BoardInEveryTheme) {
    std::filesystem::create_directories(std::string(CORVELLE_BINARY_DIR) + "/contact");
    for (const auto& theme : kThemes) {
        engine::testing::TestApp app(boardOptions());
        loadLikeTheSplash();
        std::string t = theme.name;
        Scene* scene = Scene::create();

        Sprite* bg = Sprite::create("img/game_bg_" + std::to_string(theme.bgIndex) + ".jpg");
        ASSERT_NE(bg, nullptr);
        ASSERT_EQ(bg->getContentSize().width, 720) << "background of " << t << " not decoded";
        bg->setPosition(360, 640);
        scene->addChild(bg, -1);
        for (int col = 1; col < 4; ++col) {
            Sprite* line = Sprite::create("img/game_seperator.png");
            line->setPosition(col * kCellW, 640);
            // Stretches the line to the full board height; the lower bound of 1 keeps a zero
            // height from being a divisor.
            line->setScaleY(1280 / std::max(1.0f, line->getContentSize().height));
            scene->addChild(line);
        }
        scene->addChild(cellSprite("block_start.png", 1, 0));
        Sprite* start = Sprite::createWithSpriteFrameName("game_start.png");
        ASSERT_NE(start, nullptr);
        // The centre of cell (1, 0), design point (270, 160), on top of the start block added
        // before it.
        start->setPosition(1.5f * kCellW, 0.5f * kCellH);
        scene->addChild(start);
        // This plain tile in column 0, row 1 is the one whose colour is sampled below.
        scene->addChild(cellSprite("block_" + t + ".png", 0, 1));
        scene->addChild(cellSprite("block_" + t + "_pressed.png", 2, 1));
        // The three long-tile pieces stack upwards in column 3, with a in row 1, b in row 2 and c
        // in row 3.
        scene->addChild(cellSprite("block_" + t + "_long_a.png", 3, 1));
        scene->addChild(cellSprite("block_" + t + "_long_b.png", 3, 2));
        scene->addChild(cellSprite("block_" + t + "_long_c.png", 3, 3));
        scene->addChild(cellSprite("block_gold.png", 0, 3));
        Sprite* spot = Sprite::createWithSpriteFrameName("block_" + t + "_light_spot.png");
        ASSERT_NE(spot, nullptr);
        spot->setPosition(3.5f * kCellW, 2.5f * kCellH);
        scene->addChild(spot);
        // Glyphs are found by their distance from the first character: with '/' as cell 0, '2' is
        // cell 3 and '5' is cell 6. The '/' cell holds the plus sign.
        auto* bonus = LabelAtlas::create("/25", "img/number/game_long_tile_score.png", 51, 87, '/');
        bonus->setAnchorPoint(Vec2(0.5f, 0));
        bonus->setPosition(3.5f * kCellW, 3 * kCellH + 20);
        bonus->setOpacity(180);
        bonus->setScale(0.9f);
        scene->addChild(bonus, 2);
        auto* score = LabelAtlas::create("128", "img/number/game_score.png", 54, 68, '0');
        score->setAnchorPoint(Vec2(0.5f, 0.5f));
        score->setPosition(360, 0.94f * 1280);
        scene->addChild(score, 1);

        app.runScene(scene);
        // The scene has to be running and stepped before the frame is saved or sampled.
        app.step(2);
        ASSERT_TRUE(
            app.saveFrame(std::string(CORVELLE_BINARY_DIR) + "/contact/board_" + t + ".png"));

        GLViewOffscreen* view = app.offscreenView();
        // Design point (90, 480), the centre of the plain tile's cell.
        SDL_Color tile = view->readDesignPixel(Vec2(0.5f * kCellW, 1.5f * kCellH));
        EXPECT_NEAR(tile.r, theme.tile.r, 40) << t;
        EXPECT_NEAR(tile.g, theme.tile.g, 40) << t;
        EXPECT_NEAR(tile.b, theme.tile.b, 40) << t;
        // An empty cell shows the light background, well apart from the tile.
        SDL_Color empty = view->readDesignPixel(Vec2(1.5f * kCellW, 2.2f * kCellH));
        // The point (270, 704) lies in cell (1, 2), where nothing was placed, and midway between
        // the separators at x = 180 and 360.
        EXPECT_GT(luma(empty), 190) << t;
        // Needed besides the fixed limit: for yellow, with luma 180, the background must be above
        // 220 and not merely above 190.
        EXPECT_GT(std::abs(luma(empty) - luma(theme.tile)), 40)
            << t << ": tile and background too alike";
        // The score's digits are drawn in white.
        int white = 0;
        // The scan stays inside the score label, which is 162 x 68 and centred on (360, 1203), so
        // it spans about x 279..441 and y 1169..1237. Each sample adds 1 when all three channels
        // are nearly full.
        for (float x = 300; x < 420; x += 2) {
            for (float y = 1170; y < 1240; y += 2) {
                SDL_Color c = view->readDesignPixel(Vec2(x, y));
                white += c.r > 235 && c.g > 235 && c.b > 235;
            }
        }
        EXPECT_GT(white, 50) << t << ": no score digits";
    }
}

TEST(EngineReadsContent, EveryAtlasAndParticleFileLoads) {
    engine::testing::TestApp app(boardOptions());
    loadLikeTheSplash();
    Scene* scene = Scene::create();
    app.runScene(scene);
    const struct {
        const char* file;
        int w, h;
        // The character in the atlas's cell 0, which fixes the cell of every later one.
        char first;
    } atlases[] = {
        {"img/number/game_score.png", 54, 68, '0'},
        {"img/info_number.png", 23, 55, '.'},
        {"img/number/game_long_tile_score.png", 51, 87, '/'},
        {"img/number/over_score.png", 80, 139, '0'},
        {"img/number/home_top_diamond_gold.png", 19, 30, '.'},
        {"img/number/person_info_ads.png", 26, 32, '/'},
    };
    for (const auto& a : atlases) {
        // '9' is the last cell in each of these atlases: cell 9 counted from '0', 10 from '/' and
        // 11 from '.'. A single character also makes the label exactly one cell wide, as checked
        // below.
        auto* label = LabelAtlas::create("9", a.file, a.w, a.h, a.first);
        ASSERT_NE(label, nullptr) << a.file;
        ASSERT_NE(label->getTexture(), nullptr) << a.file;
        EXPECT_EQ(label->getContentSize().width, a.w) << a.file;
    }
    for (const char* name :
         {"first_bubble", "flower", "game_bg_1", "game_bg_2", "heart", "home_bg_1", "light_spot"}) {
        auto* effect = ParticleSystemQuad::create(std::string("particle/") + name + ".plist");
        ASSERT_NE(effect, nullptr) << name;
        EXPECT_NE(effect->getTexture(), nullptr) << name << ": embedded texture not decoded";
        effect->setPosition(360, 640);
        // The effect joins the running scene before the steps, so that it is updated and has time
        // to emit. Earlier effects stay in the scene, but each count is read from its own effect.
        scene->addChild(effect);
        app.step(30);
        EXPECT_GT(effect->getParticleCount(), 0) << name << " emits nothing";
    }
    for (const char* font :
         {"fonts/arial.ttf", "fonts/fallback_cjk.ttf", "fonts/fallback_korean.ttf",
          "fonts/fallback_arabic.ttf", "fonts/fallback_thai.ttf"}) {
        // Checks only that the file can be found; no font is opened here.
        EXPECT_TRUE(FileUtils::getInstance()->isFileExist(font)) << font;
    }
}

TEST(EngineReadsContent, ParticlesShowOnTheScreensThatUseThem) {
    // Effect, its screen's background, where the screen puts it, its scale.
    const struct {
        const char* effect;
        const char* background;
        Vec2 position;
        float scale;
    } uses[] = {
        {"game_bg_1", "img/game_bg_1.jpg", {0, 0}, 2},
        {"game_bg_2", "img/game_bg_1.jpg", {720, 0}, 2},
        {"home_bg_1", "img/home_bg.jpg", {360, 640}, 1},
        {"heart", "img/home_bg.jpg", {360, 128}, 1},
        {"first_bubble", "img/first_song/bg.jpg", {360, 640}, 1},
        {"light_spot", "img/first_song/bg.jpg", {351, 768}, 1},
        {"flower", "img/first_song/bg.jpg", {360, 1280}, 1},
    };
    for (const auto& use : uses) {
        engine::testing::TestApp app(boardOptions());
        loadLikeTheSplash();
        Scene* scene = Scene::create();
        Sprite* bg = Sprite::create(use.background);
        bg->setPosition(360, 640);
        scene->addChild(bg, -1);
        app.runScene(scene);
        // Draws the background alone, so the samples taken next are a baseline without particles.
        // The effect must not be added before they are complete.
        app.step(1);
        GLViewOffscreen* view = app.offscreenView();
        std::vector<SDL_Color> before;
        for (int y = 0; y < 640; y += 4) {
            for (int x = 0; x < 360; x += 4) {
                before.push_back(view->readPixel(x, y));
            }
        }
        auto* effect = ParticleSystemQuad::create(std::string("particle/") + use.effect + ".plist");
        ASSERT_NE(effect, nullptr) << use.effect;
        effect->setPosition(use.position);
        effect->setScale(use.scale);
        scene->addChild(effect);
        app.step(90, 1.0f / 30);  // 3 s
        const std::string folder = std::string(CORVELLE_BINARY_DIR) + "/contact";
        std::filesystem::create_directories(folder);  // this test may run first
        const std::string path = folder + "/particle_" + use.effect + ".png";
        ASSERT_TRUE(app.saveFrame(path));
        int changed = 0;
        size_t i = 0;
        for (int y = 0; y < 640; y += 4) {
            for (int x = 0; x < 360; x += 4) {
                // i replays the order in which the baseline was filled, so both pairs of loops
                // must keep the same bounds, steps and nesting.
                SDL_Color a = before[i++], b = view->readPixel(x, y);
                // A sample counts when its channel differences add up to more than 24, so 10 + 10
                // + 5 is enough. More than 20 of the 90 x 160 samples must change.
                changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24;
            }
        }
        EXPECT_GT(changed, 20) << use.effect << " is hardly visible on its screen";
    }
}

TEST(EngineReadsContent, PackedFramesDrawWhereTheirPicturesWere) {
    // A tall picture with a transparent border and four coloured quarters,
    // packed with rotation allowed (so it is stored turned) and trimmed.
    imagekit::Image tall(40, 80);
    // Order: top left, top right, bottom left, bottom right. Four different colours make a
    // mirrored, turned or shifted picture show up as a wrong quarter.
    const uint8_t quarters[4][3] = {{255, 0, 0}, {0, 200, 0}, {0, 0, 255}, {250, 200, 0}};
    // Paints x 4..35 and y 6..73 only, which leaves a border of 4 pixels at the sides and 6 at top
    // and bottom for trimming.
    for (int y = 6; y < 74; ++y) {
        for (int x = 4; x < 36; ++x) {
            // Row half plus column half picks the colour: (28, 60) gives 2 + 1 = 3.
            const uint8_t* q = quarters[(y < 40 ? 0 : 2) + (x < 20 ? 0 : 1)];
            uint8_t* p = tall.pixel(x, y);
            p[0] = q[0], p[1] = q[1], p[2] = q[2], p[3] = 255;
        }
    }
    imagekit::Image wide(90, 20);
    // Sets alpha along with the colours, so this second picture is solid white and has no border
    // to trim.
    for (auto& b : wide.rgba) {
        b = 255;
    }
    imagekit::PackOptions options;
    options.allowRotation = true;
    imagekit::Sheet sheet;
    std::string error;
    ASSERT_TRUE(imagekit::packSheet({imagekit::makeSheetFrame("tall.png", tall, true),
                                     imagekit::makeSheetFrame("wide.png", wide, true)},
                                    options, sheet, error))
        << error;
    // Stops here if the packer turned neither picture, since the stored-turned case would then not
    // have arisen.
    ASSERT_TRUE(sheet.frames[0].rotated || sheet.frames[1].rotated) << "nothing was stored turned";
    // This test's own folder: tests run in parallel processes.
    std::string dir = std::string(CORVELLE_BINARY_DIR) +
                      "/test-scratch/EngineReadsContent.PackedFramesDrawWhereTheirPicturesWere";
    // The sheet description names its picture "packed.png", so the two files are written side by
    // side under matching names.
    std::string xml = imagekit::sheetPlistXml(sheet, "packed.png");
    ASSERT_TRUE(imagekit::writeFile(dir + "/packed.png", imagekit::encodePng(sheet.atlas), error));
    ASSERT_TRUE(imagekit::writeFile(dir + "/packed.plist",
                                    std::vector<uint8_t>(xml.begin(), xml.end()), error));

    engine::testing::TestApp::Options o;
    // Design and frame size are equal, so one design unit is one pixel and no scaling blends the
    // colours being compared.
    o.designSize = o.frameSize = Size(100, 100);
    o.drawFrames = true;
    engine::testing::TestApp app(o);
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(dir + "/packed.plist");
    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::createWithSpriteFrameName("tall.png");
    ASSERT_NE(sprite, nullptr);
    // The frame must report the full 40 x 80 although only the 32 x 68 painted part is opaque;
    // otherwise the anchor and the probe positions below would be off.
    EXPECT_EQ(sprite->getContentSize().width, 40);  // the untrimmed size
    EXPECT_EQ(sprite->getContentSize().height, 80);
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(10, 10);  // picture (x, y) y-down lands on design (10 + x, 90 - y)
    scene->addChild(sprite);
    app.runScene(scene);
    app.step(1);
    auto at = [&](float x, float y) {
        // Flips y, because pictures count down from the top and the design space counts up:
        // picture (10, 20) is read at design (20, 70).
        return app.offscreenView()->readDesignPixel(Vec2(10 + x, 90 - y));
    };
    // One point per quarter, each at least 6 pixels from any colour edge, so blending at the edges
    // cannot affect it.
    const float probes[4][2] = {{10, 20}, {28, 20}, {10, 60}, {28, 60}};
    for (int q = 0; q < 4; ++q) {
        SDL_Color c = at(probes[q][0], probes[q][1]);
        EXPECT_NEAR(c.r, quarters[q][0], 10) << "quarter " << q;
        EXPECT_NEAR(c.g, quarters[q][1], 10) << "quarter " << q;
        EXPECT_NEAR(c.b, quarters[q][2], 10) << "quarter " << q;
    }
    // The trimmed border stays empty (the scene's clear colour shows).
    SDL_Color border = at(1, 2), clear = app.offscreenView()->readDesignPixel(Vec2(95, 95));
    // Picture (1, 2) is in the unpainted border, and design (95, 95) is outside the sprite, which
    // covers 10..50 by 10..90. Equal colours mean that trimming neither stretched nor moved the
    // painted part into the border.
    EXPECT_EQ(border.r, clear.r);
    EXPECT_EQ(border.g, clear.g);
    EXPECT_EQ(border.b, clear.b);
}
