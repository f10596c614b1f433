// The non-player settings file and its environment overrides.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/GameSettings.h"

namespace {

// Checks how GameSettings resolves a value: an environment variable wins over the loaded text, and
// a missing or malformed entry gives a default. The variables belong to the whole process, so they
// are cleared before and after each test; one left set would override the file in the next.
class GameSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* env :
             {"CORVELLE_PICTURE_KEY", "CORVELLE_STORE_PAGE_URL", "CORVELLE_ADS_AVAILABLE"})
            unsetenv(env);
    }
    void TearDown() override { SetUp(); }
    GameSettings settings;
};

TEST_F(GameSettingsTest, ShippedFileHasEveryDocumentedSetting) {
    ASSERT_TRUE(settings.load(CORVELLE_SOURCE_DIR "/config/corvelle.ini"));
    EXPECT_EQ(settings.getPictureKey(), 0x5A);
    EXPECT_EQ(settings.getUserSecurityKey().size(), 20u);
    for (const std::string url : {settings.getPrivacyPolicyUrl(), settings.getStorePageUrl(),
                                  settings.getRecordServiceUrl()})
        EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
    EXPECT_TRUE(settings.getBool("ads.videos_available", false));
    EXPECT_EQ(settings.getString("ads.video_outcome"), "watch");
    EXPECT_GT(settings.getInt("ads.video_seconds", 0), 0);
}

TEST_F(GameSettingsTest, EnvironmentOverridesTheFile) {
    settings.loadFromText(
        "[content]\npicture_key = 0x5A\n[services]\nstore_page_url = https://a\n");
    // The last argument lets setenv replace an existing value. The override is plain decimal while
    // the file uses hex, so both notations must parse.
    setenv("CORVELLE_PICTURE_KEY", "17", 1);
    setenv("CORVELLE_STORE_PAGE_URL", "https://b", 1);
    EXPECT_EQ(settings.getPictureKey(), 17);
    EXPECT_EQ(settings.getStorePageUrl(), "https://b");
}

TEST_F(GameSettingsTest, MalformedValuesFallBack) {
    settings.loadFromText(
        "garbage line\n[content]\npicture_key = 0xZZ\n = nameless\n[ads]\nvideos_available = "
        "maybe\n");
    // 0xZZ is not a number, so the built-in key 0x5A is returned.
    EXPECT_EQ(settings.getPictureKey(), 0x5A);
    // The word maybe is no boolean, so the caller's default decides.
    EXPECT_TRUE(settings.getBool("ads.videos_available", true));
    EXPECT_FALSE(settings.load("/nonexistent/corvelle.ini"));
    EXPECT_EQ(settings.getString("missing.key", "dflt"), "dflt");
}

}  // namespace
