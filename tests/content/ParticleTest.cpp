// Particle files: every effect the screens create exists as a flat property
// list with sane emitter numbers and an embedded texture that inflates (gzip
// or zlib, as the engine reads it) to a valid picture.
#include <gtest/gtest.h>
#include <tinyxml2.h>
#include <zlib.h>

#include <map>

#include "ContentTree.h"
#include "imagekit/Image.h"

namespace {

// Loads a fixed list of effect files, flattens each into a map from key to text, then checks the
// numbers and unpacks the texture. The texture passes through three stages in order: base64 to
// bytes, inflation, then picture decoding. Failed inflation shows up as an empty vector, which the
// test rejects. Structural and texture decoding failures end the whole test, while a bad number is
// noted and checking goes on.
std::vector<uint8_t> fromBase64(const std::string& text) {
    std::vector<uint8_t> out;
    uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        int v = c >= 'A' && c <= 'Z'   ? c - 'A'
                : c >= 'a' && c <= 'z' ? c - 'a' + 26
                : c >= '0' && c <= '9' ? c - '0' + 52
                : c == '+'             ? 62
                : c == '/'             ? 63
                                       : -1;
        if (v < 0) {
            continue;  // padding and line breaks
        }
        // Old bits may shift off the top of acc harmlessly, as only the newest ones are read. For
        // "TWE=", 19 and 22 make 1238, and 1238 >> 4 is 77, 'M'; adding 4 leaves 97, 'a', in the
        // low byte, and the two spare bits are dropped.
        acc = acc << 6 | uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(uint8_t(acc >> bits));
        }
    }
    return out;
}

std::vector<uint8_t> inflateAny(const std::vector<uint8_t>& in) {
    z_stream z{};
    // 15 is the largest window, and adding 32 makes zlib detect a gzip or zlib header by itself.
    if (inflateInit2(&z, 15 + 32) != Z_OK) {
        return {};
    }
    // Fixed room of 1 MiB: a larger texture cannot reach Z_STREAM_END in this single call and so
    // counts as a failure, as does truncated input.
    std::vector<uint8_t> out(1 << 20);
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = uInt(in.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    int rc = inflate(&z, Z_FINISH);
    out.resize(z.total_out);
    inflateEnd(&z);
    return rc == Z_STREAM_END ? out : std::vector<uint8_t>{};
}

}  // namespace

TEST(Particles, EveryEffectHasSaneNumbersAndAnEmbeddedTexture) {
    for (const char* name :
         {"first_bubble", "flower", "game_bg_1", "game_bg_2", "heart", "home_bg_1", "light_spot"}) {
        std::string path = content_test::resourceRoot() + "/particle/" + name + ".plist";
        tinyxml2::XMLDocument doc;
        ASSERT_EQ(doc.LoadFile(path.c_str()), tinyxml2::XML_SUCCESS) << path;
        const auto* dict = doc.FirstChildElement("plist")
                               ? doc.FirstChildElement("plist")->FirstChildElement("dict")
                               : nullptr;
        ASSERT_NE(dict, nullptr) << path;
        std::map<std::string, std::string> values;
        for (const auto* key = dict->FirstChildElement("key"); key;
             key = key->NextSiblingElement("key")) {
            const auto* value = key->NextSiblingElement();
            ASSERT_NE(value, nullptr) << path << ": key without value";
            // GetText is null for an element without text, and a string cannot be built from null.
            values[key->GetText() ? key->GetText() : ""] = value->GetText() ? value->GetText() : "";
        }
        // A missing key reads as 0. That fails the checks that need a positive number, but a
        // missing particleLifespanVariance simply means no variance.
        auto number = [&](const char* key) { return std::strtod(values[key].c_str(), nullptr); };
        EXPECT_GT(number("maxParticles"), 0) << name;
        EXPECT_GT(number("particleLifespan"), 0) << name;
        EXPECT_GE(number("particleLifespan") - number("particleLifespanVariance"), 0) << name;
        // Zero is refused, so a file without a duration fails too.
        EXPECT_TRUE(number("duration") == -1 || number("duration") > 0) << name;
        EXPECT_GT(number("startParticleSize"), 0) << name;
        int src = int(number("blendFuncSource")), dst = int(number("blendFuncDestination"));
        // Three source/destination pairs pass: 770/771, 770/1 and 1/1.
        EXPECT_TRUE((src == 770 && (dst == 771 || dst == 1)) || (src == 1 && dst == 1))
            << name << ": blend " << src << "/" << dst;
        auto png = inflateAny(fromBase64(values["textureImageData"]));
        ASSERT_FALSE(png.empty()) << name << ": textureImageData does not inflate";
        imagekit::Image texture;
        std::string error;
        ASSERT_TRUE(imagekit::decodeImage(png.data(), png.size(), texture, error))
            << name << ": " << error;
        EXPECT_GE(texture.width, 16) << name;
        EXPECT_EQ(texture.width, texture.height) << name;
    }
}
