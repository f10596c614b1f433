// Sprite sheets: parsing formats 0-3, trimmed and rotated frames landing on
// the right texels, removal by sheet file, and malformed sheets adding nothing.
#include "RenderTestUtil.h"

using namespace engine;
using namespace render_test;

namespace {

// The sample sheet of the format notes: a trimmed hero and a rotated coin.
const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
 <key>frames</key><dict>
  <key>hero.png</key><dict>
   <key>frame</key><string>{{2,2},{30,30}}</string>
   <key>offset</key><string>{1,1}</string>
   <key>rotated</key><false/>
   <key>sourceColorRect</key><string>{{6,4},{30,30}}</string>
   <key>sourceSize</key><string>{40,40}</string></dict>
  <key>coin.png</key><dict>
   <key>frame</key><string>{{40,2},{20,10}}</string>
   <key>offset</key><string>{0,0}</string>
   <key>rotated</key><true/>
   <key>sourceSize</key><string>{20,10}</string></dict></dict>
 <key>metadata</key><dict>
  <key>format</key><integer>2</integer>
  <key>realTextureFileName</key><string>sheet.png</string>
  <key>textureFileName</key><string>sheet.png</string>
  <key>size</key><string>{64,64}</string></dict>
</dict></plist>)";

// The atlas: hero is green; the coin's left half (original orientation) is
// red and its right half blue. Stored turned clockwise, original (sx, sy)
// sits at atlas (40 + 10 - sy, 2 + sx): the left half fills rows 2..11.
SDL_Color atlasPixel(int x, int y) {
    if (x >= 2 && x < 32 && y >= 2 && y < 32) {
        return kGreen;
    }
    if (x >= 40 && x < 50 && y >= 2 && y < 22) {
        return y < 12 ? kRed : kBlue;
    }
    return SDL_Color{0, 0, 0, 0};
}

struct SheetFiles {
    SheetFiles() {
        dir = scratchDir("sheet");
        writePng(dir + "/sheet.png", makeSurface(64, 64, atlasPixel));
        FileUtils::getInstance()->writeStringToFile(kSheet, dir + "/sheet.plist");
    }
    ~SheetFiles() {
        SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(dir + "/sheet.plist");
    }
    std::string dir;
};

}  // namespace

TEST(Sheets, ParsesTheFormatsIntoFrames) {
    SheetDescription sheet;
    std::string error;
    ASSERT_TRUE(parseSpriteSheet(kSheet, sheet, error)) << error;
    EXPECT_EQ(sheet.format, 2);
    EXPECT_EQ(sheet.textureFileName, "sheet.png");
    ASSERT_EQ(sheet.frames.size(), 2u);
    const SheetFrame* coin = &sheet.frames[0];
    const SheetFrame* hero = &sheet.frames[1];
    if (coin->name != "coin.png") {
        std::swap(coin, hero);
    }
    EXPECT_TRUE(coin->rotated);
    EXPECT_EQ(coin->rect, Rect(40, 2, 20, 10));
    EXPECT_FALSE(hero->rotated);
    EXPECT_EQ(hero->offset, Vec2(1, 1));
    EXPECT_EQ(hero->originalSize, Size(40, 40));

    // Format 3 names the same things differently, with aliases; padded floats parse.
    const char* v3 = R"(<plist><dict><key>frames</key><dict><key>a.png</key><dict>
      <key>textureRect</key><string>{ {4.5 , 6} , {10,12} }</string>
      <key>spriteSize</key><string>{10,12}</string>
      <key>spriteOffset</key><string>{-1,2}</string>
      <key>spriteSourceSize</key><string>{14,20}</string>
      <key>textureRotated</key><true/>
      <key>aliases</key><array><string>b.png</string></array></dict></dict>
      <key>metadata</key><dict><key>format</key><integer>3</integer></dict></dict></plist>)";
    ASSERT_TRUE(parseSpriteSheet(v3, sheet, error)) << error;
    ASSERT_EQ(sheet.frames.size(), 1u);
    EXPECT_EQ(sheet.frames[0].rect, Rect(4.5f, 6, 10, 12));
    EXPECT_EQ(sheet.frames[0].offset, Vec2(-1, 2));
    EXPECT_EQ(sheet.frames[0].originalSize, Size(14, 20));
    EXPECT_TRUE(sheet.frames[0].rotated);
    EXPECT_EQ(sheet.frames[0].aliases, std::vector<std::string>{"b.png"});
}

TEST(Sheets, MalformedSheetsAreRejected) {
    const char* bad[] = {
        "",
        "<plist><dict><key>frames</key>",                          // cut short
        "<plist><dict><key>metadata</key><dict/></dict></plist>",  // no frames
        "<plist><dict><key>frames</key><dict><key>x</key><dict><key>frame</key>"
        "<string>{{1,2},{3}}</string></dict></dict></dict></plist>",  // rect of 3 numbers
        "<plist><dict><key>frames</key><dict/><key>metadata</key><dict><key>format</key>"
        "<integer>7</integer></dict></dict></plist>",  // unknown format
        "<plist><dict><key>frames</key><dict/><key>metadata</key><dict><key>format</key>"
        "<real>3e9</real></dict></dict></plist>",  // beyond an int
        "<plist><dict><key>frames</key><dict/><key>metadata</key><dict><key>format</key>"
        "<real>-1e300</real></dict></dict></plist>",
    };
    for (const char* text : bad) {
        SheetDescription sheet;
        std::string error;
        EXPECT_FALSE(parseSpriteSheet(text, sheet, error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

TEST(Sheets, TrimmedAndRotatedFramesMapToTheRightTexels) {
    PixelScene s;
    SheetFiles files;
    auto* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile(files.dir + "/sheet.plist");
    ASSERT_NE(cache->getSpriteFrameByName("hero.png"), nullptr);

    // Hero: 40 x 40 content; the 30 x 30 trimmed picture's top-left at (6, 4), y down.
    auto* hero = Sprite::createWithSpriteFrameName("hero.png");
    EXPECT_EQ(hero->getContentSize(), Size(40, 40));
    hero->setAnchorPoint(Vec2(0, 0));
    hero->setPosition(0, 60);  // content spans y 60..100; its top row is y 99
    s.scene->addChild(hero);
    // Coin: 20 wide, 10 tall as drawn; left half red, right half blue.
    auto* coin = Sprite::createWithSpriteFrameName("coin.png");
    EXPECT_EQ(coin->getContentSize(), Size(20, 10));
    coin->setAnchorPoint(Vec2(0, 0));
    coin->setPosition(50, 10);
    s.scene->addChild(coin);
    s.draw();

    auto heroPixel = [&](int x, int yDown) { return s.at(x + 0.5f, 100 - yDown - 0.5f); };
    EXPECT_TRUE(near(heroPixel(6, 4), kGreen));
    EXPECT_TRUE(near(heroPixel(35, 33), kGreen));
    EXPECT_TRUE(near(heroPixel(5, 10), kBlack));
    EXPECT_TRUE(near(heroPixel(10, 3), kBlack));
    EXPECT_TRUE(near(heroPixel(36, 20), kBlack));

    EXPECT_TRUE(near(s.at(51, 15), kRed));
    EXPECT_TRUE(near(s.at(59, 12), kRed));
    EXPECT_TRUE(near(s.at(61, 15), kBlue));
    EXPECT_TRUE(near(s.at(69, 18), kBlue));
    EXPECT_TRUE(near(s.at(71, 15), kBlack));
    EXPECT_TRUE(near(s.at(55, 21), kBlack));
}

TEST(Sheets, FramesGoAwayWithTheirSheetAndBadSheetsAddNothing) {
    engine::testing::TestApp app;
    SheetFiles files;
    auto* cache = SpriteFrameCache::getInstance();
    size_t before = cache->getSpriteFrameCount();
    cache->addSpriteFramesWithFile(files.dir + "/sheet.plist");
    EXPECT_EQ(cache->getSpriteFrameCount(), before + 2);
    cache->removeSpriteFramesFromFile(files.dir + "/sheet.plist");
    EXPECT_EQ(cache->getSpriteFrameByName("coin.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameCount(), before);

    // A truncated sheet, a sheet whose atlas is missing, and no file at all.
    std::string text = kSheet;
    FileUtils::getInstance()->writeStringToFile(text.substr(0, text.size() / 2),
                                                files.dir + "/cut.plist");
    std::string noAtlas = text;
    noAtlas.replace(noAtlas.find("sheet.png"), 9, "gone.png");
    noAtlas.replace(noAtlas.find("sheet.png"), 9, "gone.png");
    FileUtils::getInstance()->writeStringToFile(noAtlas, files.dir + "/noatlas.plist");
    for (const char* name : {"/cut.plist", "/noatlas.plist", "/missing.plist"}) {
        cache->addSpriteFramesWithFile(files.dir + name);
        EXPECT_EQ(cache->getSpriteFrameCount(), before) << name;
        EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(files.dir + name)) << name;
    }
    // A sprite of an unknown frame is empty and harmless.
    auto* sprite = Sprite::createWithSpriteFrameName("coin.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
}
