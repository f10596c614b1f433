// Settings store: typed round trips across reopening, defaults, damaged files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/testing/TestApp.h"

using namespace engine;
namespace fs = std::filesystem;

TEST(UserDefault, EveryTypeSurvivesReopening) {
    engine::testing::TestApp app;
    UserDefault* ud = UserDefault::getInstance();
    ud->setIntegerForKey("gold", -2147483647 - 1);
    ud->setFloatForKey("speed", 0.1f);
    ud->setDoubleForKey("precise", 1.0 / 3.0);
    ud->setBoolForKey("sound", false);
    ud->setStringForKey("name", std::string("a;b,\"c\"\n\xE4\xB8\xAD", 10));
    ud->setStringForKey("empty", "");
    UserDefault::destroyInstance();

    ud = UserDefault::getInstance();
    EXPECT_EQ(ud->getIntegerForKey("gold", 1), -2147483647 - 1);
    EXPECT_EQ(ud->getFloatForKey("speed", 0), 0.1f);
    EXPECT_EQ(ud->getDoubleForKey("precise", 0), 1.0 / 3.0);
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
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("gold", 9), 9);
    EXPECT_TRUE(fs::exists(app.dataFolder() + "/" + UserDefault::kFileName));
}

TEST(UserDefault, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    engine::testing::TestApp app;
    const std::string path = app.dataFolder() + "/" + UserDefault::kFileName;
    UserDefault::destroyInstance();
    {
        std::ofstream out(path, std::ios::binary);
        out << "this is not a settings file, just some damaged bytes that fill a page.....";
    }
    ::testing::internal::CaptureStderr();
    UserDefault* ud = UserDefault::getInstance();
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("damaged"), std::string::npos) << err;
    EXPECT_TRUE(ud->isPersistent());
    EXPECT_EQ(ud->getIntegerForKey("gold", -1), -1);
    ud->setIntegerForKey("gold", 3);

    int aside = 0;
    for (const auto& e : fs::directory_iterator(app.dataFolder())) {
        const std::string name = e.path().filename().string();
        if (name.rfind(std::string(UserDefault::kFileName) + ".damaged-", 0) == 0) {
            ++aside;
            std::ifstream in(e.path(), std::ios::binary);
            std::string content((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
            EXPECT_EQ(content.rfind("this is not a settings file", 0), 0u);
        }
    }
    EXPECT_EQ(aside, 1);
    UserDefault::destroyInstance();
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("gold", -1), 3);
}
