// Settings store: typed round trips across reopening, defaults, damaged files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/testing/TestApp.h"

using namespace engine;
namespace fs = std::filesystem;

// These tests treat destroyInstance followed by getInstance as a restart of the program: what is
// read afterwards has to come from the file in the TestApp's data folder, not from memory. A
// pointer obtained before destroyInstance is stale, so it is fetched again after each reopening.
// The damage test also goes behind the store's back, rewriting the file while no instance is open
// and then inspecting the folder through countAside and readAll.
TEST(UserDefault, EveryTypeSurvivesReopening) {
    engine::testing::TestApp app;
    UserDefault* ud = UserDefault::getInstance();
    // The smallest int is written as a subtraction because the literal 2147483648 does not fit in
    // an int.
    ud->setIntegerForKey("gold", -2147483647 - 1);
    ud->setFloatForKey("speed", 0.1f);
    ud->setDoubleForKey("precise", 1.0 / 3.0);
    ud->setBoolForKey("sound", false);
    ud->setStringForKey("name", std::string("a;b,\"c\"\n\xE4\xB8\xAD", 10));
    ud->setStringForKey("empty", "");
    UserDefault::destroyInstance();

    ud = UserDefault::getInstance();
    EXPECT_EQ(ud->getIntegerForKey("gold", 1), -2147483647 - 1);
    // Exact equality on purpose: a store that rounded the number to a few digits on the way to
    // disk would fail here.
    EXPECT_EQ(ud->getFloatForKey("speed", 0), 0.1f);
    EXPECT_EQ(ud->getDoubleForKey("precise", 0), 1.0 / 3.0);
    // The default is the opposite of the stored value, so a lost entry cannot pass for a stored
    // false.
    EXPECT_EQ(ud->getBoolForKey("sound", true), false);
    EXPECT_EQ(ud->getStringForKey("name", ""), std::string("a;b,\"c\"\n\xE4\xB8\xAD", 10));
    EXPECT_EQ(ud->getStringForKey("empty", "x"), "");
    EXPECT_TRUE(ud->hasKey("empty"));
    // Missing keys give the defaults.
    EXPECT_EQ(ud->getIntegerForKey("missing", 42), 42);
    EXPECT_EQ(ud->getBoolForKey("missing", true), true);
    EXPECT_EQ(ud->getStringForKey("missing", "dflt"), "dflt");
    // A text that is not a number reads as the default.
    ud->setStringForKey("word", "abc");
    EXPECT_EQ(ud->getIntegerForKey("word", 7), 7);
    ud->deleteValueForKey("gold");
    UserDefault::destroyInstance();
    // The default 9 shows that the deletion itself reached the disk; otherwise the old minimum
    // value would come back.
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("gold", 9), 9);
    EXPECT_TRUE(fs::exists(app.dataFolder() + "/" + UserDefault::kFileName));
}

namespace {
// Counts names that begin with the store's file name plus ".damaged-". Calling rfind with position
// 0 can match at the start alone, and the comparison adds 0 or 1.
int countAside(const std::string& folder) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(folder))
        n += e.path().filename().string().rfind(std::string(UserDefault::kFileName) + ".damaged-",
                                                0) == 0;
    return n;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
}  // namespace

TEST(UserDefault, DamagedFilesAreKeptAsideAndTheStoreStartsEmpty) {
    enum class Damage { Garbage, Truncated, OverwrittenPages };
    for (Damage damage : {Damage::Garbage, Damage::Truncated, Damage::OverwrittenPages}) {
        SCOPED_TRACE(static_cast<int>(damage));
        engine::testing::TestApp app;
        const std::string path = app.dataFolder() + "/" + UserDefault::kFileName;
        // A real store with enough rows to span many pages.
        UserDefault* ud = UserDefault::getInstance();
        for (int i = 0; i < 400; ++i)
            ud->setStringForKey("key" + std::to_string(i), std::string(200, 'v'));
        UserDefault::destroyInstance();
        std::string bytes = readAll(path);
        // The overwriting below starts at byte 4096, so a smaller file would leave it little or
        // nothing to damage.
        ASSERT_GT(bytes.size(), 16384u);
        if (damage == Damage::Garbage) {
            bytes = "this is not a settings file, just some damaged bytes that fill a page.....";
        } else if (damage == Damage::Truncated) {
            bytes.resize(bytes.size() / 2);
        } else {
            // The first 4096 bytes stay intact, so the file still begins like a real store. After
            // that every second byte is replaced by the low byte of i * 31: 0 at 4096, 62 at 4098.
            for (size_t i = 4096; i < bytes.size(); i += 2) bytes[i] = static_cast<char>(i * 31);
        }
        // The temporary stream is closed at the end of this statement, so the bytes are on file
        // before the store opens it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

        ::testing::internal::CaptureStderr();
        ud = UserDefault::getInstance();
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("damaged"), std::string::npos) << err;
        EXPECT_TRUE(ud->isPersistent());
        EXPECT_FALSE(ud->hasKey("key1"));
        // Writing to the new store before looking at the copy shows that later use leaves the copy
        // alone.
        ud->setIntegerForKey("gold", 3);
        ASSERT_EQ(countAside(app.dataFolder()), 1);
        for (const auto& e : fs::directory_iterator(app.dataFolder())) {
            // Skips write-ahead and shared-memory side files; the main copy is the one that must
            // equal the damaged bytes.
            if (e.path().filename().string().find(".damaged-") != std::string::npos &&
                e.path().extension() != ".sqlite-wal" &&
                e.path().string().find("-wal") == std::string::npos &&
                e.path().string().find("-shm") == std::string::npos) {
                EXPECT_EQ(readAll(e.path().string()), bytes) << "the damaged file was changed";
            }
        }
        UserDefault::destroyInstance();
        EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("gold", -1), 3);
    }
}

TEST(UserDefault, AnEmptyFileIsAnEmptyStore) {
    engine::testing::TestApp app;
    UserDefault::destroyInstance();
    std::ofstream(app.dataFolder() + "/" + UserDefault::kFileName,
                  std::ios::binary | std::ios::trunc);
    UserDefault* ud = UserDefault::getInstance();
    ud->setBoolForKey("sound", true);
    UserDefault::destroyInstance();
    EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey("sound", false));
    // A file of length zero counts as new, not as damaged, so nothing is set aside.
    EXPECT_EQ(countAside(app.dataFolder()), 0);
}
