// The sheet packer: frames read back from the written atlas and property list
// must equal their sources pixel for pixel, trimmed, rotated or not; and the
// sheetpack command names frames by their path below --root.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "imagekit/Image.h"
#include "imagekit/Sheet.h"
#include "imagekit/Svg.h"

namespace fs = std::filesystem;
using imagekit::Image;

namespace {

// A picture with a transparent border and a pattern that shows any flip,
// turn or shift: every pixel's colour encodes its own position.
Image patterned(int w, int h, int border) {
    Image img(w, h);
    for (int y = border; y < h - border; ++y) {
        for (int x = border; x < w - border; ++x) {
            uint8_t* p = img.pixel(x, y);
            // The cast keeps the low eight bits, so x = 40 gives 280 and is stored as 24. Because
            // 7 and 5 are odd, the products repeat only after 256 columns or rows, more than any
            // picture here has.
            p[0] = uint8_t(x * 7);
            p[1] = uint8_t(y * 5);
            p[2] = uint8_t(x + y);
            // Full alpha marks the pixel as content, so trimming can remove the untouched border
            // and nothing else. With a border of 0 there is nothing to trim.
            p[3] = 255;
        }
    }
    return img;
}

// Packs, writes the plist text, parses it back and rebuilds each frame.
std::map<std::string, Image> roundTrip(const std::map<std::string, Image>& sources,
                                       const imagekit::PackOptions& options,
                                       imagekit::SheetInfo& info) {
    std::vector<imagekit::SheetFrame> frames;
    frames.reserve(sources.size());
    // The map hands the frames over in name order and cannot hold a name twice, so the duplicate
    // check in packSheet is never what fails here.
    for (const auto& [name, img] : sources) {
        frames.push_back(imagekit::makeSheetFrame(name, img, options.trim));
    }
    imagekit::Sheet sheet;
    std::string error;
    // EXPECT, not ASSERT: the ASSERT macros return without a value, which does not compile in a
    // function that returns a map. After a failure the helper runs on, and the caller compares the
    // number of frames.
    EXPECT_TRUE(imagekit::packSheet(frames, options, sheet, error)) << error;
    EXPECT_TRUE(imagekit::parseSheetPlist(imagekit::sheetPlistXml(sheet, "s.png"), info, error))
        << error;
    EXPECT_EQ(info.width, sheet.atlas.width);
    EXPECT_EQ(info.height, sheet.atlas.height);
    std::map<std::string, Image> out;
    // The rectangles come from the parsed text and not from `sheet`, so a field lost or changed in
    // writing or parsing shows up as a wrong picture.
    for (const auto& f : info.frames) {
        Image rebuilt;
        EXPECT_TRUE(imagekit::extractFrame(sheet.atlas, f, rebuilt)) << f.name;
        // A name listed twice would overwrite its first picture and leave the map smaller than the
        // sources, which the caller's size check catches.
        out[f.name] = rebuilt;
    }
    return out;
}

}  // namespace

TEST(SheetPack, FramesComeBackExactlyTrimmedAndRotated) {
    std::map<std::string, Image> sources = {
        {"tall.png", patterned(30, 90, 3)},  // turned when rotation is allowed
        {"wide.png", patterned(80, 20, 0)},
        {"odd.png", patterned(17, 13, 2)},  // half-pixel offsets
        {"top/gold.png", patterned(40, 40, 9)},
    };
    // An off-centre trim: opaque only in the bottom-right corner.
    Image corner(50, 50);
    // The 10 x 6 block covers columns 38 to 47 and rows 41 to 46, leaving 2 clear columns to its
    // right and 3 clear rows below. The margins differ on all four sides, so a mixed-up side
    // changes the offsets.
    imagekit::blit(corner, patterned(10, 6, 0), 38, 41);
    sources["corner.png"] = corner;

    for (bool rotate : {false, true}) {
        imagekit::PackOptions options;
        options.allowRotation = rotate;
        imagekit::SheetInfo info;
        auto rebuilt = roundTrip(sources, options, info);
        // Must come before the lookups: `rebuilt[name]` adds an empty picture for a missing name
        // instead of failing.
        ASSERT_EQ(rebuilt.size(), sources.size());
        for (const auto& [name, img] : sources) {
            EXPECT_EQ(rebuilt[name].width, img.width) << name;
            EXPECT_EQ(rebuilt[name].height, img.height) << name;
            // Compared as a bool so that a failure prints the name and the rotation setting rather
            // than pixel values.
            EXPECT_TRUE(rebuilt[name].rgba == img.rgba) << name << " rotate=" << rotate;
        }
        for (const auto& f : info.frames) {
            if (f.name == "corner.png") {
                // Expected in both passes, so w and h describe the upright picture whether or not
                // rotation is allowed.
                EXPECT_EQ(f.frame.w, 10);  // trimmed to the opaque block
                EXPECT_EQ(f.frame.h, 6);
                // The offset runs from the source's centre to the block's centre: 38 + 10 / 2 = 43
                // against 25 gives 18 across, and 41 + 6 / 2 = 44 against 25 gives -19 once y
                // points up.
                EXPECT_FLOAT_EQ(f.offsetX, 43 - 25);  // y up: below centre is negative
                EXPECT_FLOAT_EQ(f.offsetY, 25 - 44);
            }
            if (f.name == "tall.png") {
                // Trimmed, this picture is 24 x 84. It has to be turned in the pass that allows it
                // and stay upright in the other.
                EXPECT_EQ(f.rotated, rotate);
            }
        }
    }
}

TEST(SheetPack, FramesDoNotOverlapAndFilteringCannotBleed) {
    std::map<std::string, Image> sources;
    for (int i = 0; i < 12; ++i) {
        // Twelve different sizes, from 20 x 15 up to 53 x 26, without a border, so trimming leaves
        // them as they are.
        sources["f" + std::to_string(i) + ".png"] = patterned(20 + i * 3, 15 + i, 0);
    }
    imagekit::SheetInfo info;
    // Only `info` is used afterwards, but the checks inside roundTrip still count for this test.
    roundTrip(sources, {}, info);
    for (size_t a = 0; a < info.frames.size(); ++a) {
        for (size_t b = a + 1; b < info.frames.size(); ++b) {
            // Being apart along one axis is enough. If p starts at x = 1 and is 20 wide, it ends
            // at column 20 and q may start at 23: columns 21 and 22 are one ring for each.
            const auto& p = info.frames[a].frame;
            const auto& q = info.frames[b].frame;
            // A 1-pixel ring around each frame belongs to it alone.
            bool apart = p.x + p.w + 2 <= q.x || q.x + q.w + 2 <= p.x || p.y + p.h + 2 <= q.y ||
                         q.y + q.h + 2 <= p.y;
            EXPECT_TRUE(apart) << info.frames[a].name << " / " << info.frames[b].name;
        }
    }
}

TEST(SheetPack, RejectsDuplicateNamesAndOversizedSets) {
    imagekit::Sheet sheet;
    std::string error;
    std::vector<imagekit::SheetFrame> dup = {
        imagekit::makeSheetFrame("a.png", patterned(4, 4, 0), true),
        imagekit::makeSheetFrame("a.png", patterned(5, 5, 0), true)};
    // The two pictures differ in size, so the shared name alone has to cause the refusal, and the
    // error has to quote it.
    EXPECT_FALSE(imagekit::packSheet(dup, {}, sheet, error));
    EXPECT_NE(error.find("a.png"), std::string::npos);

    imagekit::PackOptions small;
    small.maxSize = 64;
    std::vector<imagekit::SheetFrame> big = {
        imagekit::makeSheetFrame("big.png", patterned(100, 10, 0), true)};
    // The strip is opaque throughout, so trimming cannot shorten it, and its 100 pixels exceed the
    // limit of 64 in either direction. The error has to state that limit.
    EXPECT_FALSE(imagekit::packSheet(big, small, sheet, error));
    EXPECT_NE(error.find("64"), std::string::npos);
}

TEST(SheetPack, MalformedPlistIsAnErrorNotACrash) {
    imagekit::SheetInfo info;
    std::string error;
    // Each text breaks at a different depth: no content at all, elements left open, a string where
    // the frames dictionary belongs, and a rectangle with one pair of numbers instead of two.
    for (const char* xml :
         {"", "<plist><dict>", "<plist><dict><key>frames</key><string/></dict></plist>",
          "<plist><dict><key>frames</key><dict><key>a.png</key><dict>"
          "<key>frame</key><string>{{1,2}}</string></dict></dict></dict></plist>"}) {
        EXPECT_FALSE(imagekit::parseSheetPlist(xml, info, error)) << xml;
    }
    // The rectangle starts at 10 and is 50 long, so it reaches 60 on both axes of an atlas that
    // ends at 32.
    imagekit::FrameInfo outside{"x", {10, 10, 50, 50}, false, 0, 0, 50, 50};
    Image out;
    EXPECT_FALSE(imagekit::extractFrame(Image(32, 32), outside, out));
}

TEST(SheetPackCommand, NamesFramesByPathBelowRootWithoutSvgSuffix) {
    // The process id keeps test runs at the same time out of each other's folder; the removal
    // below clears what an earlier run with the same id left.
    fs::path dir = fs::temp_directory_path() / ("sheetpack-test-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "src/top");
    std::ofstream(dir / "src/panel.9.png.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'>"
           "<rect x='5' y='5' width='10' height='10' fill='#ffffff'/></svg>";
    std::ofstream(dir / "src/top/gold.png.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' width='24' height='16'>"
           "<rect x='4' y='2' width='16' height='12' fill='#f5b700'/></svg>";
    std::string error;
    ASSERT_TRUE(imagekit::writeFile((dir / "src/dot.png").string(),
                                    imagekit::encodePng(patterned(6, 6, 1)), error));
    // The path has no suffix because the command adds `.plist` and `.png` itself. The `out` folder
    // is not created here, so the command has to do that too.
    std::string out = (dir / "out/sheet").string();
    ASSERT_EQ(
        imagekit::runProgram({CORVELLE_SHEETPACK, "--out", out, "--root", (dir / "src").string()}),
        0);

    std::vector<uint8_t> xml;
    ASSERT_TRUE(imagekit::readFile(out + ".plist", xml));
    imagekit::SheetInfo info;
    ASSERT_TRUE(imagekit::parseSheetPlist(std::string(xml.begin(), xml.end()), info, error))
        << error;
    EXPECT_EQ(info.textureFileName, "sheet.png");
    // Guards the fixed indexes below, which also rely on the frames being listed in order of their
    // names.
    ASSERT_EQ(info.frames.size(), 3u);
    EXPECT_EQ(info.frames[0].name, "dot.png");
    EXPECT_EQ(info.frames[1].name, "panel.9.png");
    EXPECT_EQ(info.frames[1].frame.w, 20);  // nine-slice pictures are not trimmed
    EXPECT_EQ(info.frames[2].name, "top/gold.png");
    EXPECT_EQ(info.frames[2].sourceWidth, 24);  // the SVG's own size
    EXPECT_EQ(info.frames[2].frame.w, 16);      // trimmed to the rectangle

    Image atlas, gold;
    ASSERT_TRUE(imagekit::loadImage(out + ".png", atlas, error)) << error;
    ASSERT_TRUE(imagekit::extractFrame(atlas, info.frames[2], gold));
    // The rectangle covers x 4 to 19 and y 2 to 13. The point (12, 8) lies inside it, while (1, 1)
    // lies in the trimmed margin, which extractFrame has to give back as transparent.
    EXPECT_EQ(gold.pixel(12, 8)[0], 0xf5);
    EXPECT_EQ(gold.pixel(1, 1)[3], 0);

    // A broken source fails the command with its name.
    std::ofstream(dir / "src/bad.png.svg") << "<svg";
    // The three good sources are still in place, so the unfinished SVG alone has to turn the exit
    // code.
    EXPECT_NE(
        imagekit::runProgram({CORVELLE_SHEETPACK, "--out", out, "--root", (dir / "src").string()}),
        0);
    fs::remove_all(dir);
}
