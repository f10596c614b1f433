// The non-player settings file and its environment overrides.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/GameSettings.h"

namespace {

// Checks how GameSettings reads its ini text, lets environment variables override it, and falls
// back when a value is unusable. Because the environment belongs to the whole process, the
// override variables are cleared both before and after each test; one inherited from the caller
// would otherwise replace the file's value.
class GameSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* env :
             {"CORVELLE_PICTURE_KEY", "CORVELLE_STORE_PAGE_URL", "CORVELLE_ADS_AVAILABLE"}) {
            unsetenv(env);
        }
    }
    void TearDown() override { SetUp(); }
    GameSettings m_settings;
};

TEST_F(GameSettingsTest, ShippedFileHasEveryDocumentedSetting) {
    ASSERT_TRUE(m_settings.load(CORVELLE_SOURCE_DIR "/config/corvelle.ini"));
    EXPECT_EQ(m_settings.getPictureKey(), 0x5A);
    EXPECT_EQ(m_settings.getUserSecurityKey().size(), 20u);
    for (const std::string& url : {m_settings.getPrivacyPolicyUrl(), m_settings.getStorePageUrl(),
                                   m_settings.getRecordServiceUrl()}) {
        // rfind with position 0 can match only at the very start, which makes it a prefix test.
        EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
    }
    EXPECT_TRUE(m_settings.getBool("ads.videos_available", false));
    EXPECT_EQ(m_settings.getString("ads.video_outcome"), "watch");
    // The fallback of 0 makes a missing or unreadable entry fail this check.
    EXPECT_GT(m_settings.getInt("ads.video_seconds", 0), 0);
}

TEST_F(GameSettingsTest, EnvironmentOverridesTheFile) {
    m_settings.loadFromText(
        "[content]\npicture_key = 0x5A\n[services]\nstore_page_url = https://a\n");
    // Set after the text was loaded, so the override must be looked up when the value is read. It
    // is decimal here, while the file uses hex.
    setenv("CORVELLE_PICTURE_KEY", "17", 1);
    setenv("CORVELLE_STORE_PAGE_URL", "https://b", 1);
    EXPECT_EQ(m_settings.getPictureKey(), 17);
    EXPECT_EQ(m_settings.getStorePageUrl(), "https://b");
}

TEST_F(GameSettingsTest, MalformedValuesFallBack) {
    m_settings.loadFromText(
        "garbage line\n[content]\npicture_key = 0xZZ\n = nameless\n[ads]\nvideos_available = "
        "maybe\n");
    EXPECT_EQ(m_settings.getPictureKey(), 0x5A);
    // "maybe" is no boolean, so the caller's fallback of true comes back.
    EXPECT_TRUE(m_settings.getBool("ads.videos_available", true));
    EXPECT_FALSE(m_settings.load("/nonexistent/corvelle.ini"));
    // A failed load leaves the object usable, and an unknown key returns the caller's default.
    EXPECT_EQ(m_settings.getString("missing.key", "dflt"), "dflt");
}

}  // namespace
