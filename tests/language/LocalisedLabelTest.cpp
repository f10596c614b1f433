// Localised labels: their text and font follow language changes by themselves.
#include <gtest/gtest.h>

#include "LanguageFixture.h"
#include "language/MultiLangLabelTTF.h"

namespace {

// Each test starts with English texts on show, and the labels it creates are held by the
// autorelease pool alone.
class LocalisedLabelTest : public LanguageFixture {
protected:
    void SetUp() override {
        LanguageFixture::SetUp();
        // The packaged fonts come after the scratch tables.
        engine::FileUtils::getInstance()->setSearchPaths(
            {(m_root / "res").string(), CORVELLE_RES_DIR});
        // The list and both tables have to be on disk before init() reads them.
        writeResource("data/language_support.json",
                      R"([{"type": "english", "name": "English"},
                          {"type": "german", "name": "Deutsch"}])");
        writeTable("english", R"(<item key="title" value="Songs"/><item key="old" value="Old"/>)");
        // German has no "old" on purpose, and neither table has "never"; the test of missing keys
        // needs both gaps.
        writeTable("german", R"(<item key="title" value="Lieder"/>)");
        manager()->init("data/language_support.json");
    }
    void TearDown() override {
        // The first test binds the bold font to German. TearDown also runs after a failed ASSERT,
        // so arial is bound again whichever way a test ends.
        manager()->bindLanguageFont(LANGUAGE_GERMAN, "fonts/arial.ttf");
        // Labels go before the base fixture is torn down, so none is left from one test to the
        // next.
        engine::AutoreleasePool::getInstance()->clear();
        LanguageFixture::TearDown();
    }
};

TEST_F(LocalisedLabelTest, FollowsALanguageChangeWithItsFontAndKeepsItsStyle) {
    MultiLangLabelTTF* label =
        MultiLangLabelTTF::create("title", 35, engine::Color3B(52, 111, 173));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Songs");
    EXPECT_EQ(label->getFontName(), "fonts/arial.ttf");
    // Without a box argument, create() gives a left, top aligned label of width 0.
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::LEFT);
    EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::TOP);
    EXPECT_EQ(label->getDimensions().width, 0);

    // Binding comes before the change, because the label picks up the font of the new language
    // during changeLanguage().
    manager()->bindLanguageFont(LANGUAGE_GERMAN, "fonts/arial_bold.ttf");
    manager()->changeLanguage(LANGUAGE_GERMAN);  // the label is on no stage
    EXPECT_EQ(label->getString(), "Lieder");
    EXPECT_EQ(label->getFontName(), "fonts/arial_bold.ttf");
    EXPECT_FLOAT_EQ(label->getFontSize(), 35);
    EXPECT_TRUE(label->getColor() == engine::Color3B(52, 111, 173));
}

TEST_F(LocalisedLabelTest, BoundedLabelKeepsItsBoxAndAlignment) {
    MultiLangLabelTTF* label =
        MultiLangLabelTTF::create("title", 45, engine::Size(580, 120),
                                  engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    ASSERT_NE(label, nullptr);
    manager()->changeLanguage(LANGUAGE_GERMAN);
    EXPECT_EQ(label->getString(), "Lieder");
    EXPECT_EQ(label->getDimensions().width, 580);
    EXPECT_EQ(label->getDimensions().height, 120);
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
    EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::CENTER);
}

TEST_F(LocalisedLabelTest, KeysTheNewLanguageLacksKeepTheirEarlierText) {
    MultiLangLabelTTF* old = MultiLangLabelTTF::create("old", 30, engine::Color3B(255, 255, 255));
    MultiLangLabelTTF* never =
        MultiLangLabelTTF::create("never", 30, engine::Color3B(255, 255, 255));
    // "old" had an English text and keeps "Old" rather than falling back to its key. "never" was
    // found in no table, so it has shown its own key since create().
    manager()->changeLanguage(LANGUAGE_GERMAN);
    EXPECT_EQ(old->getString(), "Old");
    EXPECT_EQ(never->getString(), "never");
}

TEST_F(LocalisedLabelTest, SettingTheKeyWaitsForARefreshButUpdateViewShowsIt) {
    MultiLangLabelTTF* label = MultiLangLabelTTF::create("title", 30, engine::Color3B(0, 0, 0));
    label->setLocalStringKey("old");
    EXPECT_EQ(label->getLocalStringKey(), "old");
    EXPECT_EQ(label->getString(), "Songs");
    label->updateView("old");
    EXPECT_EQ(label->getString(), "Old");
    // English is already the current language here. A label that still held "title" would return
    // to "Songs" if refreshed.
    manager()->changeLanguage(LANGUAGE_ENGLISH);
    EXPECT_EQ(label->getString(), "Old");
}

TEST_F(LocalisedLabelTest, DestroyedLabelIsNoLongerNotified) {
    MultiLangLabelTTF* label = MultiLangLabelTTF::create("title", 30, engine::Color3B(0, 0, 0));
    ASSERT_NE(label, nullptr);
    engine::AutoreleasePool::getInstance()->clear();  // the only reference: destroyed
    manager()->changeLanguage(LANGUAGE_GERMAN);       // the sanitizer tree catches a stale call
    // A label created after the change starts directly in German, with no notification needed.
    MultiLangLabelTTF* fresh = MultiLangLabelTTF::create("title", 30, engine::Color3B(0, 0, 0));
    EXPECT_EQ(fresh->getString(), "Lieder");
}

}  // namespace
