// Protected pictures: the coding round-trips, pictool writes it with the key
// from a file, and every protected picture in the packaged tree decodes
// through the game's own decode hook and key to a valid image (every jpg
// background is protected).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ContentTree.h"
#include "imagekit/Image.h"
#include "imagekit/Protection.h"
#include "imagekit/Svg.h"

namespace fs = std::filesystem;

// Checks picture protection at three levels: the byte coding in memory, a real pictool run, and
// the files in the packaged tree. Unprotecting rewrites the buffer in place and reports whether it
// did so, and all three tests rely on both effects. The later two then hand the same buffer to the
// picture decoder, so the unprotect step has to come first.
TEST(Protection, TrailerDecidesWhetherBytesAreDecoded) {
    const std::string trailer = "dataencrypto";
    // When decoded is false, result equals data: bytes without the exact trailer must come back
    // untouched.
    struct Case {
        std::string data;
        bool decoded;
        std::string result;
    };
    const Case cases[] = {
        {trailer, true, ""},                                 // only the trailer: 0 bytes
        {std::string("\x3b\x38", 2) + trailer, true, "ab"},  // XOR 0x5A
        {"ab" + std::string("dataEncrypto"), false, "ab" + std::string("dataEncrypto")},
        {"ab" + std::string("dataencrypt_"), false, "ab" + std::string("dataencrypt_")},
        {"ataencrypto", false, "ataencrypto"},  // shorter than the trailer
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes(c.data.begin(), c.data.end());
        // 0x15A keeps only 0x5A, and 0x3b ^ 0x5A is 0x61, 'a'.
        EXPECT_EQ(imagekit::unprotectBytes(bytes, 0x15A), c.decoded) << c.data;  // low 8 bits only
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.result) << c.data;
    }
    std::vector<uint8_t> plain = {0, 1, 2, 250, 255};
    auto coded = imagekit::protectBytes(plain, 0xA7);
    // The trailer is 12 characters long and is the only growth; unprotecting removes it again, so
    // the sizes match below.
    EXPECT_EQ(coded.size(), plain.size() + 12);
    EXPECT_TRUE(imagekit::unprotectBytes(coded, 0xA7));
    EXPECT_EQ(coded, plain);
}

TEST(Protection, PictoolWritesProtectedJpgWithKeyFromFile) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("pictool-test-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the file is complete before
    // pictool reads it.
    std::ofstream(dir / "bg.jpg.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='30'>"
           "<rect width='40' height='30' fill='#2f7fea'/></svg>";
    std::ofstream(dir / "key") << "0x3c\n";
    // The test does not create res/img, so pictool has to make the folders itself.
    std::string out = (dir / "res/img/bg.jpg").string();
    ASSERT_EQ(imagekit::runProgram({CORVELLE_PICTOOL, "--in", (dir / "bg.jpg.svg").string(),
                                    "--out", out, "--key-file", (dir / "key").string()}),
              0);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(imagekit::readFile(out, bytes));
    imagekit::Image img;
    std::string error;
    // Must run before unprotectBytes changes the buffer: the file as written may not decode as a
    // picture.
    EXPECT_FALSE(imagekit::decodeImage(bytes.data(), bytes.size(), img, error))
        << "written in the clear";
    ASSERT_TRUE(imagekit::unprotectBytes(bytes, 0x3c));
    ASSERT_TRUE(imagekit::decodeImage(bytes.data(), bytes.size(), img, error)) << error;
    EXPECT_EQ(img.width, 40);
    EXPECT_EQ(img.height, 30);
    // The middle pixel's third channel is the blue of #2f7fea, 0xea or 234, so 228 to 240 passes.
    EXPECT_NEAR(img.pixel(20, 15)[2], 0xea, 6);  // jpg is lossy

    // A key file without a number is refused rather than writing a wrong key.
    std::ofstream(dir / "key") << "none";
    // The output from the first run still exists, so the exit status is what shows the refusal.
    EXPECT_NE(imagekit::runProgram({CORVELLE_PICTOOL, "--in", (dir / "bg.jpg.svg").string(),
                                    "--out", out, "--key-file", (dir / "key").string()}),
              0);
    fs::remove_all(dir);
}

TEST(Protection, PackagedPicturesDecodeWithTheGamesKey) {
    const int key = content_test::pictureKey();
    int protectedCount = 0;
    for (const auto& entry : fs::recursive_directory_iterator(content_test::resourceRoot())) {
        std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".png" && ext != ".jpg")) {
            continue;
        }
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(imagekit::readFile(entry.path().string(), bytes));
        // Decodes in place and returns whether the file was protected; the bool adds 0 or 1 to the
        // count. A png may be either, a jpg may not.
        bool coded = content_test::decodeLikeTheGame(bytes, key);
        protectedCount += coded;
        if (ext == ".jpg") {
            EXPECT_TRUE(coded) << entry.path() << ": backgrounds are shipped protected";
        }
        imagekit::Image img;
        std::string error;
        // Not fatal, so one run lists each picture that fails to decode.
        EXPECT_TRUE(imagekit::decodeImage(bytes.data(), bytes.size(), img, error))
            << entry.path() << ": " << error;
    }
    // Only recorded in the test report; no particular count is required.
    RecordProperty("protected", protectedCount);
}
