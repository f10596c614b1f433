// The shipped language content: every table parses and defines every key the
// game reads (so no screen ever shows a raw key), every key the code names is
// in the key list, and the language list names real folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "LanguageFixture.h"

namespace {

namespace fs = std::filesystem;

// Compares the shipped resources and the sources with one key list. LanguageFixture points
// resource lookup at an empty scratch folder, so the class below adds the real resource folder
// before a test body runs. readText feeds requiredKeys, whose result serves both as what the
// tables must define and as what the sources may name. The 17 names here stand in language type
// order, because the table test compares them by index with MultiLanguageManager::toString.
const char* const kFolders[kLanguageFolderCount] = {
    "english",    "chinese", "chinese_tradition", "french", "italian",   "german",
    "spanish",    "dutch",   "russian",           "korean", "japanese",  "hungarian",
    "portuguese", "arabic",  "norwegian",         "polish", "vietnamese"};

// A file that cannot be opened gives an empty string and no error, so callers have to notice
// missing content themselves.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The key list the tables must cover (assets/language/keys.txt).
std::vector<std::string> requiredKeys() {
    std::vector<std::string> keys;
    std::istringstream in(readText(fs::path(CORVELLE_SOURCE_DIR) / "assets/language/keys.txt"));
    // The file is read in binary and split at line feeds alone, so a trailing space or carriage
    // return would become part of the key.
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#') {
            keys.push_back(line);
        }
    }
    return keys;
}

class LanguageContentTest : public LanguageFixture {
protected:
    void SetUp() override {
        LanguageFixture::SetUp();
        // Has to follow the fixture's SetUp, which clears the search paths; the other way round
        // the shipped files would not be found.
        engine::FileUtils::getInstance()->setSearchPaths({CORVELLE_RES_DIR});
    }
};

TEST_F(LanguageContentTest, EveryTableDefinesEveryKey) {
    std::vector<std::string> keys = requiredKeys();
    // Stops here when keys.txt is missing: an empty list would let the loops below pass without
    // checking a key.
    ASSERT_GT(keys.size(), 25u);
    for (int type = 0; type < kLanguageFolderCount; ++type) {
        std::string folder = MultiLanguageManager::toString(type);
        // Ties the type number to its folder, so type 5 has to give "german".
        EXPECT_EQ(folder, kFolders[type]);
        // Each table on its own: a merged table would hide a key one language lacks.
        CSingleton<CStrinCfg>::releaseInstance();
        // No load call follows: the test relies on getInstance building a new table from the path
        // set here, after the old one was released.
        CStrinCfg::setStringFile("language/" + folder + "/config/strMap.xml");
        CStrinCfg* table = CSingleton<CStrinCfg>::getInstance();
        // A table may hold more texts than the list asks for, hence "at least". A failure does not
        // stop the loop, so the remaining folders are still reported.
        EXPECT_GE(table->size(), keys.size()) << folder << ": table missing or unreadable";
        for (const std::string& key : keys) {
            std::string text = (*table)[key.c_str()];
            // Looking up a missing key gives back the key itself, so a text equal to its key
            // counts as missing.
            EXPECT_NE(text, key) << folder << " lacks " << key;
            EXPECT_FALSE(text.empty()) << folder << ": " << key << " is empty";
        }
    }
}

TEST_F(LanguageContentTest, EveryKeyTheCodeNamesIsListed) {
    std::vector<std::string> listed = requiredKeys();
    std::set<std::string> known(listed.begin(), listed.end());
    // Group 2 is the key: getLocalString("language") yields "language". A line break after the
    // parenthesis still matches, but a key passed in a variable or put together at run time does
    // not.
    const std::regex use(
        R"re((getLocalString|MultiLangLabelTTF::create|showTips|updateView|setLocalStringKey|updateTitleStringKey)\(\s*"([A-Za-z0-9_]+)")re");
    const char* const folders[] = {"app",      "songs",   "gameplay", "guilib",
                                   "language", "dialogs", "screens",  "progression",
                                   "platform", "online",  "hosts"};
    for (const char* folder : folders) {
        fs::path dir = fs::path(CORVELLE_SOURCE_DIR) / folder;
        // Iterating over a folder that does not exist would throw and end the test.
        if (!fs::exists(dir)) {
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") {
                continue;
            }
            std::string text = readText(entry.path());
            // The iterator points into text and use, so both must be named objects that outlive
            // the loop.
            for (std::sregex_iterator it(text.begin(), text.end(), use), end; it != end; ++it) {
                EXPECT_TRUE(known.count((*it)[2].str()))
                    << entry.path() << " uses the key " << (*it)[2].str()
                    << ", which assets/language/keys.txt and the strMap.xml tables lack";
            }
        }
    }
}

TEST_F(LanguageContentTest, EveryFolderHasItsSheetAndSignInPictures) {
    auto* files = engine::FileUtils::getInstance();
    for (const char* folder : kFolders) {
        std::string base = std::string("language/") + folder + "/";
        for (const char* name : {"multilanguage.plist", "multilanguage.png", "button/sign_in.png",
                                 "button/sign_in_pressed.png"}) {
            EXPECT_TRUE(files->isFileExist(base + name)) << base + name;
        }
    }
}

TEST_F(LanguageContentTest, ShippedListOffersEveryFolderOnceInItsOwnName) {
    manager()->init("data/language_support.json");
    const int count = manager()->getSupportLanguageCount();
    EXPECT_EQ(count, kLanguageFolderCount);
    std::set<int> types;
    for (int i = 0; i < count; ++i) {
        const LanguageDisplayEntry& entry = manager()->getDisplayNameList()[i];
        EXPECT_TRUE(entry.supported) << entry.displayName;
        EXPECT_FALSE(entry.displayName.empty());
        // An entry whose type word has no folder is read as English, so it would show up here as a
        // second English. With 17 entries, one repeat leaves 16 types and the size check below
        // fails too.
        EXPECT_TRUE(types.insert(entry.type).second) << "listed twice: " << entry.type;
    }
    EXPECT_EQ(types.size(), static_cast<size_t>(kLanguageFolderCount)) << "a folder is not offered";
    EXPECT_EQ(manager()->getDisplayNameList()[0].displayName, "English");
}

// A choice stored as its number starts the game in that folder's texts,
// including the four languages the list offers last (their numbers never moved).
TEST_F(LanguageContentTest, AStoredChoiceLoadsItsOwnTable) {
    const std::pair<int, const char*> choices[] = {
        {LANGUAGE_ENGLISH, "Language"}, {LANGUAGE_JAPANESE, "言語"},   {LANGUAGE_DUTCH, "Taal"},
        {LANGUAGE_HUNGARIAN, "Nyelv"},  {LANGUAGE_NORWEGIAN, "Språk"}, {LANGUAGE_POLISH, "Język"}};
    for (const auto& [type, title] : choices) {
        // Clears the texts and path of the previous round; tables merge on loading, so old texts
        // could otherwise hide a missing one.
        resetLanguageState();
        // Stored before init, because init is what reads the choice.
        engine::UserDefault::getInstance()->setIntegerForKey("game_lang", type);
        manager()->init("data/language_support.json");
        EXPECT_EQ(manager()->getCurLanguageType(), type);
        EXPECT_EQ(CStrinCfg::m_strFile,
                  "language/" + MultiLanguageManager::toString(type) + "/config/strMap.xml");
        EXPECT_STREQ(getLocalString("language"), title);
    }
}

}  // namespace
