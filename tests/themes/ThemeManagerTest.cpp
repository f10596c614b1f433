// The theme list, the stored choice and the colours and indices it gives.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/engine.h"
#include "progression/ThemeManager.h"

namespace {

namespace fs = std::filesystem;

// Loads small theme lists through ThemeManager and checks the entries it keeps, the selected type
// and the answers it gives when no entry fits. The fixture gives each test its own resource folder
// and settings store, and load() writes the list and runs init() on the shared manager. init()
// reads the stored "theme" value, so a test that wants a stored choice sets it before load(). The
// neutral answers that recur are white for a colour, 0 for the background index and a null theme.
const engine::Color3B kWhite(255, 255, 255);

// A scratch resource folder holding data/theme_list.json and a fresh settings store.
class ThemeManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        m_root = fs::temp_directory_path() /
                 ("corvelle_theme_" + std::to_string(getpid()) + "_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "res/data");
        fs::create_directories(m_root / "data");
        // The store is dropped before its folder is changed, so the next getInstance() starts from
        // the new empty folder and not from values an earlier test has set.
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setDataFolder((m_root / "data").string());
        engine::FileUtils::getInstance()->setSearchPaths({(m_root / "res").string()});
    }
    void TearDown() override {
        // The store is closed while its folder still exists; the folder is removed after it.
        engine::UserDefault::destroyInstance();
        fs::remove_all(m_root);
    }

    // Writes the list (nullptr: no file) and reloads the manager.
    ThemeManager* load(const char* list) {
        // nullptr leaves the disk as it is. That serves for a missing file, and also for reading a
        // list from another search path.
        if (list != nullptr) {
            std::ofstream(m_root / "res/data/theme_list.json") << list;
        }
        ThemeManager* manager = ThemeManager::getInstance();
        // The fixture does not destroy the manager, so init() has to replace the list and the type
        // that an earlier load left. Tests that call load() in a loop depend on this.
        manager->init();
        return manager;
    }

    fs::path m_root;
};

TEST_F(ThemeManagerTest, PinkExampleWithAShortAndALongColourArray) {
    ThemeManager* m = load(R"([{"type": "pink", "bg": 2, "press_color": [1, 2, 3, 4]},
                               {"type": "blue", "bg": 5, "press_color": [10, 20],
                                "score_color": [300, -1, 256]}])");
    ASSERT_EQ(m->getThemeCount(), 2);
    ThemeModel* pink = m->getThemeList()[0];
    EXPECT_EQ(pink->getType(), THEME_PINK);
    EXPECT_EQ(pink->getBgIndex(), 2);
    // The array has four values; the first three make the colour and the fourth is ignored.
    EXPECT_TRUE(pink->getPressColor() == engine::Color3B(1, 2, 3));
    // This entry has no score_color, and a missing colour reads as white.
    EXPECT_TRUE(pink->getScoreColor() == kWhite);

    ThemeModel* blue = m->getTheme(THEME_BLUE);
    ASSERT_NE(blue, nullptr);
    EXPECT_TRUE(blue->getPressColor() == kWhite) << "a short array is no partial colour";
    // Values outside 0 to 255 are cut to their low 8 bits, not clamped: 300 is 256 + 44 and gives
    // 44, -1 gives 255, and 256 gives 0.
    EXPECT_TRUE(blue->getScoreColor() == engine::Color3B(44, 255, 0)) << "low 8 bits";
}

TEST_F(ThemeManagerTest, ColourValuesThatAreNotIntegerArraysGiveWhite) {
    // The four colours are a text, an array with a text in it, an array with a fraction and an
    // object. One bad element turns the whole colour white, yet the entry itself stays in the
    // list, so the count is still 2.
    ThemeManager* m = load(R"([{"type": "cyan", "bg": 1, "press_color": "#00B3C7",
                                "score_color": [1, "2", 3]},
                               {"type": "green", "bg": 1, "press_color": [1.5, 2, 3],
                                "score_color": {"r": 1}}])");
    ASSERT_EQ(m->getThemeCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(m->getThemeList()[i]->getPressColor() == kWhite) << i;
        EXPECT_TRUE(m->getThemeList()[i]->getScoreColor() == kWhite) << i;
    }
}

TEST_F(ThemeManagerTest, ColourNamesAreExactAndCaseSensitive) {
    struct Case {
        const char* name;
        THEME_TYPE type;
    };
    // No trimming and no change of case: "Pink" and "pink " are unknown names, and unknown names,
    // the empty text and a null pointer all give black.
    const Case cases[] = {{"black", THEME_BLACK},   {"pink", THEME_PINK},  {"yellow", THEME_YELLOW},
                          {"violet", THEME_VIOLET}, {"blue", THEME_BLUE},  {"cyan", THEME_CYAN},
                          {"green", THEME_GREEN},   {"Pink", THEME_BLACK}, {"pink ", THEME_BLACK},
                          {"", THEME_BLACK},        {nullptr, THEME_BLACK}};
    for (const Case& c : cases) {
        // The null name needs its own text here, because a null char pointer must not be streamed.
        EXPECT_EQ(parseThemeType(c.name), c.type) << (c.name ? c.name : "(null)");
    }
    // The same rule seen through a list: an entry with an unknown type name is kept as a black
    // theme, not skipped.
    ThemeManager* m = load(R"([{"type": "Pink", "bg": 3}])");
    ASSERT_EQ(m->getThemeCount(), 1);
    EXPECT_EQ(m->getThemeList()[0]->getType(), THEME_BLACK);
}

TEST_F(ThemeManagerTest, NoStoredKeySelectsTheFirstBlackEntry) {
    ThemeManager* m = load(R"([{"type": "pink", "bg": 2}, {"type": "black", "bg": 7},
                               {"type": "black", "bg": 9}])");
    EXPECT_EQ(m->getCurrentThemeType(), THEME_BLACK);
    ASSERT_NE(m->getTheme(), nullptr);
    // The index 7 rules out two mistakes at once: taking the first entry of any type would give 2,
    // and taking the last black one would give 9.
    EXPECT_EQ(m->getThemeBgIndex(), 7);
    EXPECT_EQ(m->getThemeStr(), "black");
}

TEST_F(ThemeManagerTest, StoredChoiceIsRestored) {
    // The choice is stored before load(), because init() is where the manager picks it up.
    engine::UserDefault::getInstance()->setIntegerForKey("theme", THEME_VIOLET);
    ThemeManager* m = load(R"([{"type": "violet", "bg": 4, "press_color": [9, 8, 7]}])");
    EXPECT_EQ(m->getCurrentThemeType(), THEME_VIOLET);
    EXPECT_TRUE(m->getThemePressColor() == engine::Color3B(9, 8, 7));
    EXPECT_EQ(m->getThemeBgIndex(), 4);
}

TEST_F(ThemeManagerTest, SettingTheSameTypeWritesNothing) {
    ThemeManager* m = load(R"([{"type": "black", "bg": 1}])");
    auto* store = engine::UserDefault::getInstance();
    // Written after load(), so the manager already holds black and does not know the marker.
    // Setting black again must return without storing; a write would replace 42.
    store->setIntegerForKey("theme", 42);  // a marker the manager must leave alone
    m->setCurrentThemeType(THEME_BLACK);
    EXPECT_EQ(store->getIntegerForKey("theme", -1), 42);
}

TEST_F(ThemeManagerTest, AbsentTypeIsStoredAndFallsBackToWhite) {
    // The black entry has a colour of its own, [1, 1, 1], so the white expected below shows that a
    // missing theme does not borrow the black one.
    ThemeManager* m = load(R"([{"type": "black", "bg": 1, "press_color": [1, 1, 1]}])");
    m->setCurrentThemeType(THEME_GREEN);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("theme", -1), THEME_GREEN);
    EXPECT_EQ(m->getCurrentThemeType(), THEME_GREEN);
    // The type is current and stored although the list has no entry for it, so callers of
    // getTheme() must be ready for null. The name still reads "green", since it comes from the
    // type and not from an entry.
    EXPECT_EQ(m->getTheme(), nullptr);
    EXPECT_TRUE(m->getThemePressColor() == kWhite);
    EXPECT_TRUE(m->getThemeScoreColor() == kWhite);
    EXPECT_EQ(m->getThemeBgIndex(), 0);
    EXPECT_EQ(m->getThemeStr(), "green");
}

TEST_F(ThemeManagerTest, StoredTypeOutsideTheColoursIsNamedBlack) {
    engine::UserDefault::getInstance()->setIntegerForKey("theme", 99);
    ThemeManager* m = load(R"([{"type": "black", "bg": 1}])");
    // A stored number outside the known types is kept as it is. Only the name falls back to black:
    // getTheme() stays null even though the list has a black entry.
    EXPECT_EQ(m->getCurrentThemeType(), 99);
    EXPECT_EQ(m->getTheme(), nullptr);
    EXPECT_EQ(m->getThemeStr(), "black");
}

TEST_F(ThemeManagerTest, DuplicateTypesAlwaysUseTheFirst) {
    engine::UserDefault::getInstance()->setIntegerForKey("theme", THEME_BLUE);
    ThemeManager* m = load(R"([{"type": "blue", "bg": 3}, {"type": "blue", "bg": 6}])");
    EXPECT_EQ(m->getThemeCount(), 2);
    // Pointers are compared, so the answer must be the first list element itself and not an equal
    // copy.
    EXPECT_EQ(m->getTheme(THEME_BLUE), m->getThemeList()[0]);
    EXPECT_EQ(m->getThemeBgIndex(), 3);
    // Setting the current type again does nothing, so the test leaves blue and comes back to force
    // a new lookup.
    m->setCurrentThemeType(THEME_BLACK);
    m->setCurrentThemeType(THEME_BLUE);
    EXPECT_EQ(m->getTheme(), m->getThemeList()[0]);
}

TEST_F(ThemeManagerTest, TwelveThemesLoadTheFirstTen) {
    std::string list = "[";
    // Each background index equals the position in the list, so finding 9 at place 9 shows that
    // the first ten were kept in order and the last two dropped.
    for (int i = 0; i < 12; ++i) {
        list +=
            (i ? "," : "") + std::string(R"({"type": "cyan", "bg": )") + std::to_string(i) + "}";
    }
    ThemeManager* m = load((list + "]").c_str());
    ASSERT_EQ(m->getThemeCount(), 10);
    EXPECT_EQ(m->getThemeList()[9]->getBgIndex(), 9);
}

TEST_F(ThemeManagerTest, BrokenListsLeaveNoThemesAndNeutralAnswers) {
    // Pink is stored so that the name checked below differs from the black fallback: the chosen
    // type must survive a list that yields no themes.
    engine::UserDefault::getInstance()->setIntegerForKey("theme", THEME_PINK);
    // Nested 300000 deep, closed and left open: parsed without recursion.
    const std::string deep(300000, '['), deepClosed = deep + std::string(300000, ']');
    // The texts fail in different ways: nothing at all, an unclosed array, an object or null where
    // an array is needed, a sound but empty array, bytes that are not UTF-8, and the two deep
    // nestings.
    const std::string broken[] = {"",   "[",       "{\"type\": \"pink\"}", "[]", "null", "\xff\xfe",
                                  deep, deepClosed};
    for (const std::string& text : broken) {
        ThemeManager* m = load(text.c_str());
        // The message shows 20 characters at most, since two of the texts are hundreds of
        // thousands long.
        EXPECT_EQ(m->getThemeCount(), 0) << text.substr(0, 20);
        EXPECT_EQ(m->getTheme(), nullptr);
        EXPECT_TRUE(m->getThemePressColor() == kWhite);
        EXPECT_EQ(m->getThemeBgIndex(), 0);
        EXPECT_EQ(m->getThemeStr(), "pink");
    }
    // load(nullptr) writes nothing, so the last broken text has to be removed for the file to be
    // really missing.
    fs::remove(m_root / "res/data/theme_list.json");
    EXPECT_EQ(load(nullptr)->getThemeCount(), 0);
}

TEST_F(ThemeManagerTest, InvalidElementsAreSkipped) {
    // The first five elements fail in turn: not an object, no type, no bg, a type that is a
    // number, a bg that is a text. Both members must be present with the right kind of value; just
    // the green entry has them.
    ThemeManager* m = load(R"([7, {"bg": 1}, {"type": "pink"}, {"type": 1, "bg": 1},
                               {"type": "pink", "bg": "2"}, {"type": "green", "bg": 4}])");
    ASSERT_EQ(m->getThemeCount(), 1);
    EXPECT_EQ(m->getThemeList()[0]->getType(), THEME_GREEN);
}

TEST_F(ThemeManagerTest, ShippedListHasSevenThemesWithTheirOwnBackgrounds) {
    // Replaces the scratch path from SetUp, so that load(nullptr) reads the list in the resource
    // folder of the build.
    engine::FileUtils::getInstance()->setSearchPaths({CORVELLE_RES_DIR});
    ThemeManager* m = load(nullptr);
    ASSERT_EQ(m->getThemeCount(), kThemeTypeCount);
    std::set<int> backgrounds;
    // The types are numbered from 0 without gaps. As the count equals the number of types and each
    // type is found, none can appear twice.
    for (int type = 0; type < kThemeTypeCount; ++type) {
        ThemeModel* theme = m->getTheme(static_cast<THEME_TYPE>(type));
        ASSERT_NE(theme, nullptr) << themeTypeName(type);
        // insert() reports false when the index is already in the set, so two themes sharing a
        // background fail here.
        EXPECT_TRUE(backgrounds.insert(theme->getBgIndex()).second);
        // 0 is what the manager answers when there is no theme, so a real entry must start at 1.
        EXPECT_GE(theme->getBgIndex(), 1);
        // The index is part of the picture's name: 2 stands for img/game_bg_2.jpg. A new theme
        // therefore needs its picture as well as its list entry.
        EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(
            "img/game_bg_" + std::to_string(theme->getBgIndex()) + ".jpg"))
            << themeTypeName(type) << ": no background picture " << theme->getBgIndex();
    }
}

}  // namespace
