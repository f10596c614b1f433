// Pictures through the texture cache: the file layer's decode hook applies,
// missing and corrupt pictures give empty sprites, async loads finish on
// the main thread, and unused textures can be purged.
#include <thread>

#include "RenderTestUtil.h"

using namespace engine;
using namespace render_test;

namespace {

// XORs every byte with the key (the shape of the game's picture protection).
void xorHook(const char*, unsigned char* buffer, int* size, int key) {
    for (int i = 0; i < *size; ++i) {
        buffer[i] ^= static_cast<unsigned char>(key);
    }
}

std::string readFile(const std::string& path) {
    return FileUtils::getInstance()->getStringFromFile(path);
}

}  // namespace

TEST(Textures, TheDecodeHookRunsBeforeThePictureIsDecoded) {
    engine::testing::TestApp app;
    std::string dir = scratchDir("decode");
    writePng(dir + "/plain.png", makeSurface(4, 4, [](int, int) { return kRed; }));
    std::string bytes = readFile(dir + "/plain.png");
    for (char& c : bytes) {
        c = static_cast<char>(c ^ 0x5A);
    }
    FileUtils::getInstance()->writeStringToFile(bytes, dir + "/coded.png");

    // Without the hook the coded file is not a picture.
    EXPECT_EQ(TextureCache::getInstance()->addImage(dir + "/coded.png"), nullptr);
    FileUtils::getInstance()->setDecodeHook(xorHook);
    FileUtils::getInstance()->setDecodeKeyForExtension("png", 0x5A);
    Texture2D* texture = TextureCache::getInstance()->addImage(dir + "/coded.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(near(texture->getTexel(1, 1), kRed));
    TextureCache::getInstance()->removeTexture(texture);
}

TEST(Textures, MissingOrCorruptPicturesGiveEmptySprites) {
    PixelScene s;
    std::string dir = scratchDir("corrupt");
    // The comma operator runs writePng first and then yields the result of readFile, so the file
    // exists before it is read.
    std::string png = (writePng(dir + "/ok.png", makeSurface(8, 8, [](int, int) { return kRed; })),
                       readFile(dir + "/ok.png"));
    FileUtils::getInstance()->writeStringToFile(png.substr(0, png.size() / 2), dir + "/cut.png");
    FileUtils::getInstance()->writeStringToFile("not a picture at all", dir + "/text.png");
    FileUtils::getInstance()->writeStringToFile("", dir + "/empty.png");
    for (const char* name : {"/missing.png", "/cut.png", "/text.png", "/empty.png"}) {
        EXPECT_EQ(TextureCache::getInstance()->addImage(dir + name), nullptr) << name;
        auto* sprite = Sprite::create(dir + name);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_EQ(sprite->getTexture(), nullptr) << name;
        EXPECT_EQ(sprite->getContentSize(), Size(0, 0)) << name;
        s.scene->addChild(sprite);
        auto* nine = ui::Scale9Sprite::create(dir + name);
        // The size is set so that a node with an area but no texture reaches the draw, which the 0
        // x 0 sprite does not cover.
        nine->setContentSize(Size(50, 50));
        s.scene->addChild(nine);
        s.scene->addChild(LabelAtlas::create("123", dir + name, 10, 10, '0'));
    }
    s.draw();  // nothing to draw, nothing to crash
    EXPECT_TRUE(near(s.at(50, 50), kBlack));
}

TEST(Textures, AsyncLoadsCompleteOnTheMainThreadAndShareOneTexture) {
    engine::testing::TestApp app;
    std::string dir = scratchDir("async");
    writePng(dir + "/a.png", makeSurface(16, 8, [](int, int) { return kBlue; }));
    auto mainThread = std::this_thread::get_id();
    std::vector<Texture2D*> got;
    bool missingCalled = false;
    Texture2D* missing = reinterpret_cast<Texture2D*>(1);
    auto* cache = TextureCache::getInstance();
    for (int i = 0; i < 2; ++i) {
        cache->addImageAsync(dir + "/a.png", [&](Texture2D* t) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            got.push_back(t);
        });
    }
    cache->addImageAsync(dir + "/none.png", [&](Texture2D* t) {
        missingCalled = true;
        missing = t;
    });
    EXPECT_TRUE(got.empty());  // never called back from inside the request
    // Frames step instantly; give the worker real time between them.
    ASSERT_TRUE(app.stepUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return got.size() == 2 && missingCalled;
        },
        1000));
    ASSERT_NE(got[0], nullptr);
    EXPECT_EQ(got[0], got[1]);
    EXPECT_EQ(got[0]->getPixelsWide(), 16);
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(cache->addImage(dir + "/a.png"), got[0]);  // now cached
}

TEST(Textures, PurgingDropsOnlyTexturesNothingUses) {
    engine::testing::TestApp app;
    std::string dir = scratchDir("purge");
    writePng(dir + "/used.png", makeSurface(2, 2, [](int, int) { return kRed; }));
    writePng(dir + "/idle.png", makeSurface(2, 2, [](int, int) { return kGreen; }));
    auto* cache = TextureCache::getInstance();
    auto* sprite = Sprite::create(dir + "/used.png");
    // The sprite never joins a scene, so the test holds its own reference while the purge runs;
    // the release at the end pairs with it.
    sprite->retain();
    ASSERT_NE(cache->addImage(dir + "/idle.png"), nullptr);
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureForKey(dir + "/idle.png"), nullptr);
    EXPECT_EQ(cache->getTextureForKey(dir + "/used.png"), sprite->getTexture());
    sprite->release();
}

// A picture's declared size is checked before anything is decoded: a small
// file that declares a huge picture is refused, a real one still loads.
TEST(Textures, PicturesDeclaringTooManyPixelsAreRefusedBeforeDecoding) {
    engine::testing::TestApp app;
    std::string dir = scratchDir("bomb");
    writePng(dir + "/small.png", makeSurface(3, 5, [](int, int) { return kRed; }));
    const std::string png = readFile(dir + "/small.png");
    auto withPngSize = [&](uint32_t w, uint32_t h) {
        std::string b = png;
        for (int i = 0; i < 4; ++i) {
            b[16 + i] = static_cast<char>(w >> (24 - 8 * i));
            b[20 + i] = static_cast<char>(h >> (24 - 8 * i));
        }
        return b;
    };
    std::string jpegHeader = "\xFF\xD8\xFF\xE0";
    jpegHeader += std::string("\x00\x04\x00\x00", 4);  // an APP0 segment of 4 bytes
    jpegHeader += std::string("\xFF\xC0\x00\x11\x08\xFF\xFF\xFF\xFF\x03", 10);  // 65535 x 65535
    jpegHeader += std::string(64, '\0');
    std::string bmp = "BM" + std::string(24, '\0');
    bmp[18] = bmp[22] = '\xA0';  // 100000 x 100000 (0x000186A0)
    bmp[19] = bmp[23] = '\x86';
    bmp[20] = bmp[24] = '\x01';
    // A chunk after the header that claims 75 MB and holds nothing.
    const std::string lyingChunk =
        png.substr(0, 33) + std::string("\x04\x7a\x7a\x7azzzz", 8) + png.substr(33);
    const struct {
        const char* label;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"PNG chunk of 75 MB in a small file", lyingChunk, "chunk \"zzzz\" declares 75135610"},
        {"PNG cut inside its pixels", png.substr(0, png.size() - 20), "chunk \"IDAT\" declares"},
        {"PNG without its end chunk", png.substr(0, png.size() - 12), "ends before its end chunk"},
        {"PNG chunk of 2^32 - 1 bytes",
         png.substr(0, 33) + std::string("\xFF\xFF\xFF\xFFIDAT", 8) + png.substr(33),
         "declares 4294967295"},
        {"PNG of 20000 x 20000", withPngSize(20000, 20000), "declares 20000 x 20000"},
        {"PNG of 4097 x 4096", withPngSize(4097, 4096), "declares 4097 x 4096"},
        {"PNG of 1 x 20000", withPngSize(1, 20000), "declares 1 x 20000"},
        {"PNG of 0 x 5", withPngSize(0, 5), "declares 0 x 5"},
        {"PNG of 2^32 - 1 wide", withPngSize(0xFFFFFFFFu, 1), "declares -1 x 1"},
        {"JPEG of 65535 x 65535", jpegHeader, "declares 65535 x 65535"},
        {"BMP of 100000 x 100000", bmp, "declares 100000 x 100000"},
        {"GIF", std::string("GIF89a\x10\x00\x10\x00", 10) + std::string(64, '\0'),
         "not a PNG, JPEG or BMP"},
        {"PNG cut after its signature", png.substr(0, 12), "not a PNG, JPEG or BMP"},
        // Sized as a small JPEG, but also a large SVG: it is read as the JPEG it claims to be.
        {"JPEG header over an SVG",
         std::string("\xFF\xD8\xFF\xC0\x00\x11\x08\x00\x10\x00\x10\x03", 12) +
             "<svg xmlns='http://www.w3.org/2000/svg' width='8000' height='8000'></svg>",
         "not a readable picture"},
    };
    for (const auto& c : cases) {
        Image image;
        EXPECT_FALSE(image.initWithData(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                        c.bytes.size(), c.label))
            << c.label;
        EXPECT_NE(image.getError().find(c.error), std::string::npos)
            << c.label << ": " << image.getError();
    }
    Image real;
    ASSERT_TRUE(real.initWithData(reinterpret_cast<const unsigned char*>(png.data()), png.size()));
    EXPECT_EQ(real.getWidth(), 3);
    EXPECT_EQ(real.getHeight(), 5);
}

// A file's pixels leave memory once the renderer has its copy (made as the
// file loads when a renderer is on); a later renderer or a texel read decodes
// the file again. Made textures keep theirs.
TEST(Textures, FilePicturesDropTheirPixelsOnceTheRendererHasThem) {
    std::string dir = scratchDir("drop");
    writePng(dir + "/red.png", makeSurface(8, 8, [](int, int) { return kRed; }));
    Texture2D* file = nullptr;
    {
        PixelScene s(20, 20);
        auto* sprite = Sprite::create(dir + "/red.png");
        ASSERT_NE(sprite, nullptr);
        file = sprite->getTexture();
        EXPECT_FALSE(file->hasCpuCopy());  // uploaded as it loaded: a renderer is on
        sprite->setPosition(Vec2(10, 10));
        s.scene->addChild(sprite);
        Texture2D* made = solidTexture("made-green", 4, 4, kGreen);
        auto* madeSprite = Sprite::createWithTexture(made);
        madeSprite->setPosition(Vec2(2, 2));
        s.scene->addChild(madeSprite);
        s.draw();
        EXPECT_TRUE(near(s.at(10, 10), kRed));
        EXPECT_FALSE(file->hasCpuCopy());
        EXPECT_TRUE(made->hasCpuCopy());  // no file to decode again
        EXPECT_EQ(file->getPixelsWide(), 8);
        EXPECT_TRUE(file->hasPixels());
        file->retain();
    }
    {
        // Another renderer: the file is decoded again for its copy.
        PixelScene s(20, 20);
        auto* sprite = Sprite::createWithTexture(file);
        sprite->setPosition(Vec2(10, 10));
        s.scene->addChild(sprite);
        s.draw();
        EXPECT_TRUE(near(s.at(10, 10), kRed));
        EXPECT_FALSE(file->hasCpuCopy());
        // Read back: decoded once more and kept from then on.
        EXPECT_TRUE(near(file->getTexel(3, 3), kRed));
        s.draw();
        EXPECT_TRUE(file->hasCpuCopy());
    }
    file->release();
}

TEST(Textures, AScreenThatLeavesTakesItsPicturesWithIt) {
    engine::testing::TestApp app;
    std::string dir = scratchDir("leave");
    for (const char* name : {"/a.png", "/b.png", "/c.png", "/ahead.png"}) {
        writePng(dir + name, makeSurface(2, 2, [](int, int) { return kBlue; }));
    }
    auto* cache = TextureCache::getInstance();
    auto sceneWith = [&](const char* name) {
        auto* scene = Scene::create();
        scene->addChild(Sprite::create(dir + name));
        return scene;
    };
    app.runScene(sceneWith("/a.png"));
    app.step(1);
    ASSERT_NE(cache->addImage(dir + "/ahead.png"), nullptr);  // cached for a later screen
    app.director()->replaceScene(sceneWith("/b.png"));
    app.step(1);
    EXPECT_EQ(cache->getTextureForKey(dir + "/a.png"), nullptr);
    EXPECT_NE(cache->getTextureForKey(dir + "/b.png"), nullptr);
    EXPECT_NE(cache->getTextureForKey(dir + "/ahead.png"), nullptr);
    // A scene covered by another stays whole.
    app.director()->pushScene(sceneWith("/c.png"));
    app.step(1);
    EXPECT_NE(cache->getTextureForKey(dir + "/b.png"), nullptr);
    app.director()->popScene();
    app.step(1);
    EXPECT_EQ(cache->getTextureForKey(dir + "/c.png"), nullptr);
    EXPECT_NE(cache->getTextureForKey(dir + "/b.png"), nullptr);
}

// A name asked for again is found without searching the folders; once the
// search paths change it is looked up afresh and may find another file.
TEST(Textures, ANameAskedForAgainFollowsTheSearchPaths) {
    engine::testing::TestApp app;
    std::string dir = scratchDir("alias");
    FileUtils::getInstance()->createDirectory(dir + "/a");
    FileUtils::getInstance()->createDirectory(dir + "/b");
    writePng(dir + "/a/x.png", makeSurface(2, 2, [](int, int) { return kRed; }));
    writePng(dir + "/b/x.png", makeSurface(2, 2, [](int, int) { return kGreen; }));
    auto* files = FileUtils::getInstance();
    const auto saved = files->getSearchPaths();
    auto* cache = TextureCache::getInstance();
    files->setSearchPaths({dir + "/a"});
    Texture2D* first = cache->addImage("x.png");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(near(first->getTexel(0, 0), kRed));
    EXPECT_EQ(cache->addImage("x.png"), first);
    files->setSearchPaths({dir + "/b"});
    Texture2D* second = cache->addImage("x.png");
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(near(second->getTexel(0, 0), kGreen));
    cache->removeTexture(second);
    files->setSearchPaths({dir + "/a"});
    EXPECT_EQ(cache->addImage("x.png"), first);  // still cached under its file
    files->setSearchPaths(saved);
}
