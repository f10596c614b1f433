// Language choice, the language list, loading and switching languages.
#include <gtest/gtest.h>

#include "LanguageFixture.h"
#include "language/MultiLanguageName.h"

namespace {

// Maps device locales to language types, then runs the manager on lists, text tables and stored
// choices made up for each test. The mapping tests need no files; the others run on
// LanguageFixture, whose scratch resource folder holds just what a test writes. Such a test first
// writes its files and sets the device or stored language, then calls init, which reads the list,
// picks the language and loads its texts; loadLanguage or changeLanguage switches afterwards.
// Manager, text table and settings are singletons shared by the whole process, so the fixture
// resets them around each test.
struct LocaleCase {
    const char* code;
    const char* country;
    int type;
};

// Chinese is the case decided by country: TW, HK, SG and MO give the traditional script, CN gives
// LANGUAGE_CHINESE, and "zh" with no country or with US falls to English. Elsewhere the language
// code is enough, as "vi" without a country and "fr" with CA show.
TEST(LanguageTypeTest, DeviceLocaleMapsToLanguageType) {
    const LocaleCase cases[] = {
        {"zh", "TW", LANGUAGE_CHINESE_TRADITION},
        {"zh", "HK", LANGUAGE_CHINESE_TRADITION},
        {"zh", "SG", LANGUAGE_CHINESE_TRADITION},
        {"zh", "MO", LANGUAGE_CHINESE_TRADITION},
        {"zh", "CN", LANGUAGE_CHINESE},
        {"zh", "", LANGUAGE_ENGLISH},
        {"zh", "US", LANGUAGE_ENGLISH},
        {"th", "TH", LANGUAGE_THAI},
        {"nb", "NO", LANGUAGE_NORWEGIAN},
        {"vi", "", LANGUAGE_VIETNAMESE},
        {"pt", "BR", LANGUAGE_PORTUGUESE},
        {"ar", "EG", LANGUAGE_ARABIC},
        {"fr", "CA", LANGUAGE_FRENCH},
        {"sv", "SE", LANGUAGE_ENGLISH},
        {"", "", LANGUAGE_ENGLISH},
    };
    for (const LocaleCase& c : cases) {
        EXPECT_EQ(languageTypeForLocale(c.code, c.country), c.type) << c.code << "_" << c.country;
    }
}

// Here the code field holds a whole locale string and country the value the parser should extract
// from it.
TEST(LanguageTypeTest, DeviceLocaleStringsSkipTheirScript) {
    const LocaleCase cases[] = {
        // locale string, expected country, type
        {"zh_Hant_TW", "TW", LANGUAGE_CHINESE_TRADITION},
        {"zh-Hant-TW", "TW", LANGUAGE_CHINESE_TRADITION},
        {"zh-Hant-HK", "HK", LANGUAGE_CHINESE_TRADITION},
        {"zh-Hans-CN", "CN", LANGUAGE_CHINESE},
        {"zh_TW.UTF-8", "TW", LANGUAGE_CHINESE_TRADITION},
        {"zh-Hans", "", LANGUAGE_ENGLISH},
        {"sr_Latn_RS", "RS", LANGUAGE_ENGLISH},
        {"de_DE@euro", "DE", LANGUAGE_GERMAN},
        {"C.UTF-8", "", LANGUAGE_ENGLISH},
    };
    for (const LocaleCase& c : cases) {
        std::string language, country;
        // "zh_Hant_TW" has to split into "zh" and "TW", which then maps to traditional Chinese.
        // "zh-Hans" leaves the country empty, so it ends in English: the script is dropped, not
        // used as a hint.
        engine::Device::parseLocale(c.code, &language, &country);
        EXPECT_EQ(country, c.country) << c.code;
        EXPECT_EQ(languageTypeForLocale(language, country), c.type) << c.code;
    }
    engine::Device::setLanguageOverride("zh_Hant_TW");
    EXPECT_EQ(getDeviceLanguageType(), LANGUAGE_CHINESE_TRADITION);
    // This test has no fixture to clean up after it, and the override would otherwise stay set for
    // later tests in the process.
    engine::Device::setLanguageOverride("");
}

// A path built from the result names an existing folder whatever number comes in; 99 and -1 try
// both ends of the range.
TEST(LanguageTypeTest, FolderNamesFallBackToEnglishOutsideTheFolders) {
    EXPECT_EQ(MultiLanguageManager::toString(LANGUAGE_CHINESE_TRADITION), "chinese_tradition");
    EXPECT_EQ(MultiLanguageManager::toString(LANGUAGE_VIETNAMESE), "vietnamese");
    EXPECT_EQ(MultiLanguageManager::toString(LANGUAGE_THAI), "english");
    EXPECT_EQ(MultiLanguageManager::toString(99), "english");
    EXPECT_EQ(MultiLanguageManager::toString(-1), "english");
}

using LanguageManagerTest = LanguageFixture;

// Nine elements, of which seven are kept. An entry without "support" counts as supported, while
// German and French stay listed but unsupported. Several tests below depend on these counts,
// positions and flags, so a change here reaches them all.
const char* const kList = R"([
  {"type": "english", "name": "English"},
  {"type": "chinese_tradition", "name": "繁體中文"},
  {"type": "german", "name": "Deutsch", "support": false},
  {"type": "french", "name": "Français", "support": "yes"},
  {"type": "dutch", "name": "Nederlands"},
  {"type": "thai", "name": "ไทย"},
  {"type": "spanish"},
  42,
  {"type": "japanese", "name": "日本語", "support": true}
])";

TEST_F(LanguageManagerTest, ListEntriesKeepOrderTypesAndSupport) {
    writeResource("data/language_support.json", kList);
    manager()->init("data/language_support.json");

    ASSERT_EQ(manager()->getSupportLanguageCount(), 7);  // no name / not an object: skipped
    // Skipped elements leave no gap: Japanese is ninth in the file but sits at index 6. The count
    // is asserted first because the lines below index up to 6.
    const auto& list = manager()->getDisplayNameList();
    EXPECT_EQ(list[1].type, LANGUAGE_CHINESE_TRADITION);
    EXPECT_EQ(list[1].displayName, "繁體中文");
    EXPECT_EQ(list[4].type, LANGUAGE_DUTCH);
    EXPECT_EQ(list[4].displayName, "Nederlands");
    EXPECT_EQ(list[5].type, LANGUAGE_ENGLISH) << "\"thai\" has no folder, so no list word";
    EXPECT_EQ(list[6].type, LANGUAGE_JAPANESE);

    EXPECT_TRUE(manager()->isLanguageSupport(LANGUAGE_JAPANESE));
    EXPECT_TRUE(manager()->isLanguageSupport(LANGUAGE_DUTCH));
    EXPECT_FALSE(manager()->isLanguageSupport(LANGUAGE_GERMAN));  // "support": false
    EXPECT_FALSE(manager()->isLanguageSupport(LANGUAGE_THAI));    // listed as English
    // Unsupported for another reason than German: its entry has no name, so it was dropped from
    // the list altogether.
    EXPECT_FALSE(manager()->isLanguageSupport(LANGUAGE_SPANISH));
}

// Neither the string "yes" nor the number 1 is taken as true. The entries remain in the list, so
// the count is still 2.
TEST_F(LanguageManagerTest, NonBooleanSupportMarksTheLanguageUnsupported) {
    writeResource("data/language_support.json",
                  R"([{"type": "french", "name": "Français", "support": "yes"},
                      {"type": "italian", "name": "Italiano", "support": 1}])");
    manager()->init("data/language_support.json");
    ASSERT_EQ(manager()->getSupportLanguageCount(), 2);
    EXPECT_FALSE(manager()->isLanguageSupport(LANGUAGE_FRENCH));
    EXPECT_FALSE(manager()->isLanguageSupport(LANGUAGE_ITALIAN));
}

TEST_F(LanguageManagerTest, ASecondInitReadsTheListAfresh) {
    writeResource("data/language_support.json", kList);
    manager()->init("data/language_support.json");
    manager()->init("data/language_support.json");
    // Entries added to the old list instead of replacing it would make 14.
    EXPECT_EQ(manager()->getSupportLanguageCount(), 7);
    // writeResource truncates the file, so this shorter list fully replaces the one before.
    writeResource("data/language_support.json", R"([{"type": "korean", "name": "한국어"}])");
    manager()->init("data/language_support.json");
    ASSERT_EQ(manager()->getSupportLanguageCount(), 1);
    EXPECT_EQ(manager()->getDisplayNameList()[0].type, LANGUAGE_KOREAN);
    EXPECT_FALSE(manager()->isLanguageSupport(LANGUAGE_JAPANESE));  // only in the old list
}

// The 25 entries are identical, so a result of 18 also shows that repeats are not merged; merging
// would leave 1.
TEST_F(LanguageManagerTest, AtMostEighteenListEntriesAreKept) {
    std::string list = "[";
    for (int i = 0; i < 25; ++i) {
        // The comma goes in front of each entry but the first, which keeps the array valid JSON.
        list += std::string(i ? "," : "") + R"({"type":"korean","name":"k"})";
    }
    writeResource("data/language_support.json", list + "]");
    manager()->init("data/language_support.json");
    EXPECT_EQ(manager()->getSupportLanguageCount(), 18);
}

TEST_F(LanguageManagerTest, BrokenListLeavesNoLanguagesAndEnglishTexts) {
    writeTable("english", R"(<item key="btn_play" value="Play"/>)");
    // The German table exists on purpose: if the manager loaded a language the list does not
    // support, "Spielen" would appear instead of "Play".
    writeTable("german", R"(<item key="btn_play" value="Spielen"/>)");
    // Nested 300000 deep, closed and left open: parsed without recursion.
    const std::string deep(300000, '['), deepClosed = deep + std::string(300000, ']');
    // Covers text that does not parse, valid JSON that is not an array, an empty array, and an
    // array whose one entry has no name and a number as its type.
    const std::string broken[] = {"",   "[",       "{}", "[]", "\"english\"", "[{\"type\": 3}]",
                                  deep, deepClosed};
    for (const std::string& text : broken) {
        writeResource("data/language_support.json", text);
        manager()->init("data/language_support.json");
        // The nested inputs are hundreds of thousands of characters long, so the failure message
        // shows the first 20.
        EXPECT_EQ(manager()->getSupportLanguageCount(), 0) << text.substr(0, 20);
        manager()->loadLanguage(LANGUAGE_GERMAN, false);
        EXPECT_STREQ(getLocalString("btn_play"), "Play") << text.substr(0, 20);
    }
    // A list file that does not exist has to end like a broken one.
    manager()->init("data/no_such_list.json");
    EXPECT_EQ(manager()->getSupportLanguageCount(), 0);
}

TEST_F(LanguageManagerTest, TaiwanDeviceStartsInTraditionalChinese) {
    writeResource("data/language_support.json", kList);
    writeTable("english", R"(<item key="btn_play" value="Play"/>)");
    writeTable("chinese_tradition", R"(<item key="btn_play" value="開始"/>)");
    engine::Device::setLanguageOverride("zh_TW");

    manager()->init("data/language_support.json");
    EXPECT_EQ(manager()->getCurLanguageType(), LANGUAGE_CHINESE_TRADITION);
    EXPECT_STREQ(getLocalString("btn_play"), "開始");
    // The -1 is the default returned when nothing is stored. Since the device's language is not
    // written down, it is not mistaken for a player's choice at the next start.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("game_lang", -1), -1)
        << "the device default is not saved";
}

// Type and folder part ways here: the type stays Thai, which picks the name, while the texts come
// from the English folder because Thai has none.
TEST_F(LanguageManagerTest, ThaiDeviceUsesEnglishTextsButThaiNames) {
    writeResource("data/language_support.json", kList);
    writeTable("english", R"(<item key="btn_play" value="Play"/>)");
    engine::Device::setLanguageOverride("th_TH");

    manager()->init("data/language_support.json");
    EXPECT_EQ(manager()->getCurLanguageType(), LANGUAGE_THAI);
    EXPECT_EQ(manager()->getCurLanguageString(), "english");
    EXPECT_STREQ(getLocalString("btn_play"), "Play");

    rapidjson::Document doc;
    // Both names are given, so a fallback to English would show as "Moonlight".
    doc.Parse(R"({"nameEN": "Moonlight", "nameTH": "แสงจันทร์"})");
    MultiLanguageName* name = MultiLanguageName::parse(doc);
    EXPECT_EQ(name->getName(), "แสงจันทร์");
    // The parsed name belongs to the caller, who has to release it.
    name->release();
}

TEST_F(LanguageManagerTest, SavedChoiceWinsOverTheDevice) {
    writeResource("data/language_support.json", kList);
    writeTable("japanese", R"(<item key="btn_play" value="プレイ"/>)");
    // Both settings must be in place before init. The list supports Japanese and traditional
    // Chinese alike, so the result depends on which source is asked first.
    engine::UserDefault::getInstance()->setIntegerForKey("game_lang", LANGUAGE_JAPANESE);
    engine::Device::setLanguageOverride("zh_TW");
    manager()->init("data/language_support.json");
    EXPECT_EQ(manager()->getCurLanguageType(), LANGUAGE_JAPANESE);
    EXPECT_STREQ(getLocalString("btn_play"), "プレイ");
}

TEST_F(LanguageManagerTest, UnsupportedLanguageShowsEnglishButKeepsItsType) {
    writeResource("data/language_support.json", kList);
    writeTable("english", R"(<item key="btn_play" value="Play"/>)");
    writeTable("german", R"(<item key="btn_play" value="Spielen"/>)");
    manager()->init("data/language_support.json");

    // Passing true stores the choice. German is listed with support off, so its type is kept and
    // saved while the texts come from the English table, although a German one exists.
    manager()->loadLanguage(LANGUAGE_GERMAN, true);
    EXPECT_STREQ(getLocalString("btn_play"), "Play");
    EXPECT_EQ(manager()->getCurLanguageType(), LANGUAGE_GERMAN);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("game_lang", -1),
              LANGUAGE_GERMAN);
}

// Runs without a list or an init call: English texts load even when no language is listed. Both
// the C string and the std::string form of the lookup are tried.
TEST_F(LanguageManagerTest, MissingKeyShowsTheKeyItself) {
    writeTable("english", R"(<item key="btn_play" value="Play"/>)");
    manager()->loadLanguage(LANGUAGE_ENGLISH, false);
    EXPECT_STREQ(getLocalString("no_such_key"), "no_such_key");
    EXPECT_STREQ(getLocalString(std::string("btn_play")), "Play");
}

TEST_F(LanguageManagerTest, SwitchingKeepsKeysTheNewTableLacks) {
    writeResource("data/language_support.json", kList);
    writeTable("english", R"(<item key="a" value="Apple"/><item key="b" value="Bee"/>)");
    writeTable("japanese", R"(<item key="b" value="蜂"/>)");
    // The device language is English, so this loads both English texts first; the switch then lays
    // the Japanese table over them, replacing "b" and leaving "a".
    manager()->init("data/language_support.json");

    manager()->changeLanguage(LANGUAGE_JAPANESE);
    EXPECT_STREQ(getLocalString("a"), "Apple");
    EXPECT_STREQ(getLocalString("b"), "蜂");
}

// A table that cannot be read must not empty the one in use, or the screens would fall back to raw
// keys.
TEST_F(LanguageManagerTest, MissingTableKeepsThePreviousTexts) {
    writeResource("data/language_support.json", kList);
    writeTable("english", R"(<item key="a" value="Apple"/>)");
    manager()->init("data/language_support.json");
    manager()->changeLanguage(LANGUAGE_JAPANESE);  // listed, but no table
    EXPECT_STREQ(getLocalString("a"), "Apple");
}

// Counts "notify_language" posts.
class LanguageObserver : public engine::Ref {
public:
    // Takes one engine::Ref pointer because callfuncO_selector binds methods of that shape; the
    // sender does not matter for counting.
    void onNotified(engine::Ref*) { ++count; }
    int count = 0;
};

TEST_F(LanguageManagerTest, ChangeLanguageSavesAndNotifiesOnce) {
    writeResource("data/language_support.json", kList);
    manager()->init("data/language_support.json");
    LanguageObserver observer;
    engine::NotificationCenter::getInstance()->addObserver(
        &observer, callfuncO_selector(LanguageObserver::onNotified), "notify_language", nullptr);

    manager()->changeLanguage(LANGUAGE_JAPANESE);
    EXPECT_EQ(observer.count, 1);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("game_lang", -1),
              LANGUAGE_JAPANESE);

    manager()->loadLanguage(LANGUAGE_ENGLISH, false);  // loading alone posts nothing
    EXPECT_EQ(observer.count, 1);
    // With false as its second argument loadLanguage changes the current language but not the
    // stored one, so the setting still says Japanese while English is shown.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("game_lang", -1),
              LANGUAGE_JAPANESE);
    // The observer lives on the stack, so it has to be unregistered before the function returns.
    // The checks above are all EXPECT, which do not return early and skip this.
    engine::NotificationCenter::getInstance()->removeAllObservers(&observer);
}

// The stored number is kept as it is, not clamped or reset; the folder and the texts are what fall
// back to English.
TEST_F(LanguageManagerTest, OutOfRangeStoredTypeUsesEnglish) {
    writeResource("data/language_support.json", kList);
    writeTable("english", R"(<item key="btn_play" value="Play"/>)");
    engine::UserDefault::getInstance()->setIntegerForKey("game_lang", 1000);
    manager()->init("data/language_support.json");
    EXPECT_EQ(manager()->getCurLanguageType(), 1000);
    EXPECT_EQ(manager()->getCurLanguageString(), "english");
    EXPECT_STREQ(getLocalString("btn_play"), "Play");
}

TEST_F(LanguageManagerTest, FontsDefaultToArialAndCanBeRebound) {
    EXPECT_EQ(manager()->getLanguageFont(LANGUAGE_ARABIC), "fonts/arial.ttf");
    // A type with no font entry gets the default font.
    EXPECT_EQ(manager()->getLanguageFont(500), "fonts/arial.ttf");
    manager()->bindLanguageFont(LANGUAGE_ARABIC, "fonts/other.ttf");
    EXPECT_EQ(manager()->getLanguageFont(LANGUAGE_ARABIC), "fonts/other.ttf");
    // The fixture does not reset fonts, so the binding is put back by hand; otherwise later tests
    // in the process could see the other font.
    manager()->bindLanguageFont(LANGUAGE_ARABIC, "fonts/arial.ttf");
    // Nothing is checked afterwards: the call with a negative type just has to return without
    // harm.
    manager()->bindLanguageFont(-3, "fonts/other.ttf");  // ignored
}

}  // namespace
