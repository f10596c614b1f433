// Particle files: reading the format (embedded gzip pictures included),
// emission rate, duration, auto-removal, stopSystem, and bad files.
#include <zlib.h>

#include "RenderTestUtil.h"

using namespace engine;
using namespace render_test;

namespace {

// Packs up to three bytes into 24 bits and cuts them into four 6-bit letters, so the output length
// is a multiple of four. A lone byte 77 becomes 0x4D0000, whose top groups are 19 and 16, giving
// "TQ==". Empty input gives an empty string.
std::string base64(const std::vector<unsigned char>& in) {
    static const char* a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < in.size(); i += 3) {
        // Bytes past the end count as zero here and become '=' below. Each ?: needs its
        // parentheses, because it binds more loosely than the | around it.
        unsigned v = in[i] << 16 | (i + 1 < in.size() ? in[i + 1] << 8 : 0) |
                     (i + 2 < in.size() ? in[i + 2] : 0);
        out += a[(v >> 18) & 63];
        out += a[(v >> 12) & 63];
        out += i + 1 < in.size() ? a[(v >> 6) & 63] : '=';
        out += i + 2 < in.size() ? a[v & 63] : '=';
    }
    return out;
}

// gzip (windowBits 15 + 16) of the bytes.
std::vector<unsigned char> gzip(const std::string& bytes) {
    // The braces zero zalloc, zfree and opaque, which zlib reads in deflateInit2; null there
    // selects its own allocator.
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // PNG data is already deflated and hardly shrinks, so the buffer has room for the input plus
    // the gzip header, trailer and block overhead. The single deflate call below depends on that
    // room to finish the stream.
    std::vector<unsigned char> out(bytes.size() + 1024);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    // Cuts the buffer to the bytes written; total_out is read before deflateEnd tears the stream
    // down.
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// The base file that the tests vary. `extra` goes in last, still inside the dict, so it can add
// keys or override the ones above. With 50 particles living one second the rate is 50 per second,
// and a duration of 0.5 emits about 25 in total.
std::string particleFile(const std::string& extra) {
    return R"(<?xml version="1.0"?><plist version="1.0"><dict>
      <key>maxParticles</key><integer>50</integer>
      <key>duration</key><real>0.5</real>
      <key>emitterType</key><integer>0</integer>
      <key>particleLifespan</key><real>1</real>
      <key>angle</key><real>90</real>
      <key>speed</key><real>100</real>
      <key>gravityy</key><real>-50</real>
      <key>startParticleSize</key><real>8</real>
      <key>finishParticleSize</key><real>-1</real>
      <key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0</real>
      <key>startColorBlue</key><real>0</real><key>startColorAlpha</key><real>1</real>
      <key>finishColorRed</key><real>1</real><key>finishColorAlpha</key><real>1</real>
      <key>blendFuncSource</key><integer>770</integer>
      <key>blendFuncDestination</key><integer>1</integer>)" +
           extra + "</dict></plist>";
}

}  // namespace

TEST(Particles, ReadsTheFileWithItsEmbeddedPicture) {
    engine::testing::TestApp app;
    std::string dir = scratchDir("particles");
    writePng(dir + "/dot.png", makeSurface(4, 4, [](int, int) { return kGreen; }));
    std::string png = FileUtils::getInstance()->getStringFromFile(dir + "/dot.png");
    // The PNG bytes are gzipped first and base64-coded second, so the reader has to undo them in
    // the opposite order. ignored.png is never written, so the green texel checked below can come
    // just from the embedded data.
    std::string text =
        particleFile("<key>textureImageData</key><string>" + base64(gzip(png)) +
                     "</string><key>textureFileName</key><string>ignored.png</string>");
    FileUtils::getInstance()->writeStringToFile(text, dir + "/burst.plist");
    auto* system = ParticleSystemQuad::create(dir + "/burst.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getTotalParticles(), 50);
    EXPECT_FLOAT_EQ(system->getConfig().gravityY, -50);
    EXPECT_FLOAT_EQ(system->getConfig().endSize, -1);
    EXPECT_EQ(system->getBlendMode(), BlendMode::Additive);
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_TRUE(near(system->getTexture()->getTexel(1, 1), kGreen));

    // A texture file next to the particle file works too.
    FileUtils::getInstance()->writeStringToFile(
        particleFile("<key>textureFileName</key><string>dot.png</string>"), dir + "/file.plist");
    // The file names dot.png without a folder, so this passes if the name is resolved against the
    // folder of the plist.
    auto* fromFile = ParticleSystemQuad::create(dir + "/file.plist");
    EXPECT_TRUE(near(fromFile->getTexture()->getTexel(0, 0), kGreen));
}

TEST(Particles, EmitsAtItsRateStopsAfterItsDurationAndRemovesItself) {
    PixelScene s(200, 200);
    ParticleConfig config;
    std::string error;
    ASSERT_TRUE(parseParticleConfig(particleFile(""), config, error)) << error;
    auto* system = ParticleSystemQuad::createWithConfig(config);
    system->setPosition(100, 100);
    system->setAutoRemoveOnFinish(true);
    // Without this extra reference the pointer could dangle once the scene drops the system, and
    // the checks on its parent and count would read freed memory. The release at the end balances
    // it.
    system->retain();  // kept to look at after it removed itself
    s.scene->addChild(system);
    s.app.step(1);
    s.app.step(15);  // a quarter second at 50 per second
    EXPECT_NEAR(system->getParticleCount(), 12, 2);
    // 46 frames, about 0.77 s, have now run. That is past the 0.5 s of emission but short of the
    // one-second life, so nothing has died yet and the count is the full 50 * 0.5 = 25.
    s.app.step(30);  // emission ends after half a second, at about 25 alive
    EXPECT_FALSE(system->isActive());
    EXPECT_NEAR(system->getParticleCount(), 25, 2);
    // Red particles rising from the emitter are drawn.
    int lit = 0;
    // Samples every second pixel of a column around the emitter, from its height upwards. At speed
    // 100 and gravity -50 the oldest particles have climbed about 62 points after 0.77 s, so they
    // are well inside the scanned range. Particles are 8 wide, so the 2-pixel grid can't step over
    // one.
    for (int y = 100; y < 200; y += 2) {
        for (int x = 80; x < 120; x += 2) {
            if (s.at(x + 0.5f, y + 0.5f).r > 100) {
                ++lit;
            }
        }
    }
    EXPECT_GT(lit, 5);
    // The last particles are born near 0.5 s and die near 1.5 s; by now 136 frames, about 2.3 s,
    // have passed.
    s.app.step(90);  // every particle has lived its second
    EXPECT_EQ(system->getParent(), nullptr);
    EXPECT_EQ(s.scene->getChildrenCount(), 0u);
    EXPECT_EQ(system->getReferenceCount(), 1u);  // only ours: the scene let it go
    system->release();
}

TEST(Particles, StopSystemEndsEmissionAndRadiusModeCircles) {
    engine::testing::TestApp app;
    ParticleConfig config;
    // 20 particles over a life of 2 s make 10 per second. After the 60 frames below about 10 are
    // alive and none has expired, so the check for more than 5 has a wide margin.
    config.maxParticles = 20;
    config.life = 2;
    // A negative duration sets no end: the system must still be active after a full second, until
    // stopSystem is called.
    config.duration = -1;
    config.emitterType = 1;
    config.startRadius = 50;
    config.endRadius = -1;
    config.rotatePerSecond = 90;
    config.startSize = 4;
    config.endSize = -1;
    auto* system = ParticleSystemQuad::createWithConfig(config);
    auto* scene = Scene::create();
    scene->addChild(system);
    app.runScene(scene);
    app.step(60);
    EXPECT_TRUE(system->isActive());
    int alive = system->getParticleCount();
    EXPECT_GT(alive, 5);
    system->stopSystem();
    app.step(1);
    EXPECT_LE(system->getParticleCount(), alive);
    EXPECT_FALSE(system->isActive());
    EXPECT_NE(system->getParent(), nullptr);  // not set to remove itself
}

TEST(Particles, BadFilesGiveAnInertSystem) {
    engine::testing::TestApp app;
    std::string dir = scratchDir("particles-bad");
    // One file breaks off inside a key, the next is well formed but lacks maxParticles, and
    // missing.plist in the loop below is never written.
    FileUtils::getInstance()->writeStringToFile("<plist><dict><key>maxP", dir + "/cut.plist");
    FileUtils::getInstance()->writeStringToFile(
        "<plist><dict><key>angle</key><real>3</real></dict></plist>", dir + "/nomax.plist");
    FileUtils::getInstance()->writeStringToFile(
        particleFile("<key>textureImageData</key><string>!!not base64!!</string>"),
        dir + "/badpic.plist");
    auto* scene = Scene::create();
    app.runScene(scene);
    for (const char* name : {"/cut.plist", "/nomax.plist", "/missing.plist"}) {
        auto* system = ParticleSystemQuad::create(dir + name);
        // A failed load still returns an object, so callers can add it to a scene without a null
        // check; it just emits nothing.
        ASSERT_NE(system, nullptr) << name;
        scene->addChild(system);
        app.step(30);
        EXPECT_EQ(system->getParticleCount(), 0) << name;
    }
    // Numbers beyond an int or a colour's range: a clear refusal or a system
    // that runs and draws within its limits, never an undefined conversion.
    const struct {
        const char* extra;
        // Upper bound on live particles: 0 means the system must stay inert, 50 is the base file's
        // own limit, and 10000 caps the absurd 1e20.
        int maxCount;
    } odd[] = {
        {"<key>maxParticles</key><real>1e20</real>", 10000},
        {"<key>maxParticles</key><real>-1e20</real>", 0},
        {"<key>emitterType</key><real>3e9</real>", 0},
        {"<key>blendFuncSource</key><real>1e300</real>", 50},
        {"<key>startColorRed</key><real>1e39</real><key>startColorRedVariance</key>"
         "<real>1e39</real><key>finishColorGreen</key><real>-1e39</real>",
         50},
    };
    int n = 0;
    for (const auto& c : odd) {
        const std::string path = dir + "/odd" + std::to_string(n++) + ".plist";
        // A later key of the same name wins.
        FileUtils::getInstance()->writeStringToFile(particleFile(c.extra), path);
        // This `odd` hides the array of the same name, which is fine because the range-for has
        // already bound the array.
        auto* odd = ParticleSystemQuad::create(path);
        ASSERT_NE(odd, nullptr) << c.extra;
        scene->addChild(odd);
        app.step(20);
        // Stepping runs the particle update; drawing also takes the out-of-range colours through
        // to rendering.
        app.drawFrame();
        EXPECT_LE(odd->getParticleCount(), c.maxCount) << c.extra;
    }
    // A broken embedded picture falls back to a plain dot; the system still runs.
    auto* system = ParticleSystemQuad::create(dir + "/badpic.plist");
    EXPECT_NE(system->getTexture(), nullptr);
}
