// Sprite creation by picture name: sheet frames first, then files.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/engine.h"
#include "engine/testing/TestApp.h"
#include "gui/qelSprite.h"

namespace fs = std::filesystem;

namespace {

// Writes a w x h opaque PNG.
void writePng(const fs::path& path, int w, int h) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 40, 40, 255));
    IMG_SavePNG(surface, path.string().c_str());
    SDL_FreeSurface(surface);
}

// SetUp only writes the sheet to disk; its frames join the cache when a test loads the plist, so
// each test decides whether pic.png names just a file or also a frame.
class QelSpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = fs::path(m_app.dataFolder()) / "res";
        fs::create_directories(m_root);
        writePng(m_root / "pic.png", 40, 30);  // a file ...
        writePng(m_root / "sheet.png", 64, 64);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a test can load the plist.
        std::ofstream(m_root / "sheet.plist") <<  // ... and a 10 x 8 frame of the same name
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
            "<key>frames</key><dict><key>pic.png</key><dict>"
            "<key>frame</key><string>{{2,2},{10,8}}</string><key>offset</key><string>{0,0}</string>"
            "<key>rotated</key><false/><key>sourceSize</key><string>{10,8}</string></dict></dict>"
            "<key>metadata</key><dict><key>format</key><integer>2</integer>"
            "<key>textureFileName</key><string>sheet.png</string></dict></dict></plist>";
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(m_root.string());
    }
    // The frame cache is a shared instance, so frames added by a test are taken out here, while
    // m_app still exists. Tests that never loaded the sheet pass through here too.
    void TearDown() override {
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("sheet.plist");
    }

    // Constructed before SetUp, which needs its data folder.
    engine::testing::TestApp m_app;
    fs::path m_root;
};

TEST_F(QelSpriteTest, FileWhenNoFrameThenFrameBeforeFile) {
    engine::Sprite* fromFile = qel_CreateSprite("pic.png");
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getName(), "pic.png");
    EXPECT_EQ(fromFile->getContentSize().width, 40);

    // From here the name fits both sources, and the size tells which one won: 40 wide is the file,
    // 10 x 8 the frame.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist");
    engine::Sprite* fromFrame = qel_CreateSprite("pic.png");
    ASSERT_NE(fromFrame, nullptr);
    EXPECT_EQ(fromFrame->getName(), "pic.png");
    EXPECT_EQ(fromFrame->getContentSize().width, 10);
    EXPECT_EQ(fromFrame->getContentSize().height, 8);
}

TEST_F(QelSpriteTest, EmptyOrMissingNamesGiveAnUnnamedEmptySprite) {
    // Both names must still yield a non-null sprite; the empty name and zero width are what mark
    // the failed lookup.
    for (const char* name : {"", "no/such/picture.png"}) {
        engine::Sprite* sprite = qel_CreateSprite(name);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_EQ(sprite->getName(), "") << name;
        EXPECT_EQ(sprite->getContentSize().width, 0) << name;
    }
}

TEST_F(QelSpriteTest, UndecodablePictureGivesAnEmptySprite) {
    // This file exists, so unlike a missing name the failure comes from decoding its contents.
    std::ofstream(m_root / "broken.png") << "not a picture";
    engine::Sprite* sprite = qel_CreateSprite("broken.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getName(), "");
}

}  // namespace
