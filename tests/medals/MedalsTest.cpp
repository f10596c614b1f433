// Medals: the list file, stored flags, the record and sign-in rules, and
// damaged lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Base64.h"
#include "engine/engine.h"
#include "engine/testing/TestApp.h"
#include "progression/MedalsManager.h"
#include "songs/SongManager.h"
#include "songs/SongRecordManager.h"

namespace fs = std::filesystem;

namespace {

// One medal as a JSON object. Only the id, icon and English name depend on the argument: medal(2)
// has "medal/medal_2.png" and "M2". The other values are fixed, so tests can compare against them.
std::string medal(int id) {
    return "{\"id\":" + std::to_string(id) + ",\"icon\":\"medal/medal_" + std::to_string(id) +
           ".png\",\"icon_disable\":\"d.png\","
           "\"bg\":\"bg.png\",\"nameEN\":\"M" +
           std::to_string(id) +
           "\",\"nameCN\":\"cn\","
           "\"nameTW\":\"tw\",\"namePT\":\"pt\",\"nameAR\":\"ar\",\"nameES\":\"es\","
           "\"reward_type\":2,\"reward_val\":50,\"reward_diamond\":3,\"reward_gold\":40}";
}

// Medals with ids 1 to count, in order, so the medal at index i has id i + 1. A comma goes before
// each item but the first.
std::string medalList(int count) {
    std::string items;
    for (int i = 1; i <= count; ++i) {
        items += (i > 1 ? "," : "") + medal(i);
    }
    return "{\"medal_list\":[" + items + "]}";
}

// A temporary resource tree with a medal list (and a song list), and a fresh store.
class MedalWorld {
public:
    // An empty text writes no file at all, so "" stands for a missing list, not an empty one.
    // Managers read their data after this, on first use, which lets a test fill the store between
    // building the world and calling getInstance().
    explicit MedalWorld(const std::string& list, const std::string& songList = "") {
        // The process id separates test programs running at the same time, and the counter
        // separates worlds within one program.
        m_root = fs::temp_directory_path() /
                 ("medals_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
        fs::create_directories(m_root / "data");
        if (!list.empty()) {
            std::ofstream(m_root / "data/medal_list.json") << list;
        }
        if (!songList.empty()) {
            std::ofstream(m_root / "data/song_list.data") << songList;
        }
        engine::testing::TestApp::Options options;
        options.resourceRoot = m_root.string();
        m_app = std::make_unique<engine::testing::TestApp>(options);
        // Managers left from earlier tests would still hold their old lists, so they are dropped
        // once the new app is up.
        reset();
    }
    // Order matters: the managers go while the app still exists, then the app, and the files it
    // was given as resource root go last.
    ~MedalWorld() {
        reset();
        m_app.reset();
        fs::remove_all(m_root);
    }
    // The singletons outlive any one world, so only one world may be alive at a time: a second one
    // would drop the managers the first is using.
    static void reset() {
        SongRecordManager::destroyInstance();
        SongManager::destroyInstance();
        MedalsManager::destroyInstance();
    }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    fs::path m_root;
    std::unique_ptr<engine::testing::TestApp> m_app;
};

engine::UserDefault* store() {
    return engine::UserDefault::getInstance();
}
std::string key(int id) {
    return store()->getStringForKey("medal_" + std::to_string(id), "<none>");
}

TEST(Medals, LoadEveryMemberOfTheList) {
    MedalWorld world(medalList(2));
    MedalsManager* medals = MedalsManager::getInstance();
    ASSERT_EQ(medals->getMedalsCount(), 2);
    MedalModel* m = medals->getMedalAt(1);
    EXPECT_EQ(m->getID(), 2);
    EXPECT_EQ(m->getIcon(), "medal/medal_2.png");
    EXPECT_EQ(m->getmIconDisabled(), "d.png");
    EXPECT_EQ(m->getBackground(), "bg.png");
    EXPECT_EQ(m->getNameEN(), "M2");
    EXPECT_EQ(m->getNameAR(), "ar");
    EXPECT_EQ(m->getRewardType(), 2);
    EXPECT_EQ(m->getRewardVal(), 50);
    EXPECT_EQ(m->getRewardedDiamond(), 3);
    EXPECT_EQ(m->getRewardedGold(), 40);
    EXPECT_FALSE(m->getIsEnable());
    EXPECT_EQ(key(2), "<none>");  // nothing is written before a medal is enabled
}

// The text is "enabled;received", and a flag is on only when its number is 1. So "2;1" is not
// enabled, "01;x" is enabled but not received, a missing second field means not received, and a
// third field is ignored.
TEST(Medals, StoredTextsRestoreTheFlags) {
    const std::tuple<const char*, bool, bool> cases[] = {
        {"1;0", true, false},  {"1", true, false},  {"0;1", false, true},  {"2;1", false, true},
        {"1;1;1", true, true}, {";", false, false}, {"01;x", true, false},
    };
    for (const auto& [text, enabled, received] : cases) {
        MedalWorld world(medalList(9));
        // Stored before the first getInstance() of this world, since the flags are restored when
        // the list is loaded. Index 3 below is the medal with id 4.
        store()->setStringForKey("medal_4", text);
        MedalModel* m = MedalsManager::getInstance()->getMedalAt(3);
        EXPECT_EQ(m->getIsEnable(), enabled) << text;
        EXPECT_EQ(m->getIsRecieved(), received) << text;
    }
    MedalWorld world(medalList(9));
    store()->setStringForKey("medal_4", "0;1");
    // Enabling writes both flags back, so the received flag survives: "0;1" becomes "1;1".
    EXPECT_TRUE(MedalsManager::getInstance()->setEnable(4, true));
    EXPECT_EQ(key(4), "1;1");
}

TEST(Medals, UnknownIdsAndDamagedListsEnableNothing) {
    {
        MedalWorld world(medalList(9));
        EXPECT_FALSE(MedalsManager::getInstance()->setEnable(12, true));
        EXPECT_EQ(key(12), "<none>");
    }
    // Nested 300000 deep, closed and left open: parsed without recursion.
    const std::string deep = "{\"medal_list\":" + std::string(300000, '[');
    // In turn: no file, a cut-off array, a root that is no object, a list that is no array, bytes
    // that are not UTF-8, and the two deep nestings.
    const std::string damaged[] = {"",
                                   "{\"medal_list\":[",
                                   "[1]",
                                   "{\"medal_list\":{}}",
                                   "\xff\xfe",
                                   deep,
                                   deep + std::string(300000, ']') + "}"};
    for (const std::string& list : damaged) {
        MedalWorld world(list);
        // Cut short so that a failure does not print hundreds of thousands of brackets.
        const std::string shown = list.substr(0, 20);
        EXPECT_EQ(MedalsManager::getInstance()->getMedalsCount(), 0) << shown;
        EXPECT_FALSE(MedalsManager::getInstance()->setEnable(1, true)) << shown;
        EXPECT_EQ(key(1), "<none>") << shown;
    }
    // An object with an unusable id still counts as a medal, with its missing texts empty, while a
    // bare number is skipped. Medal 3 therefore lands at index 1, not 2.
    MedalWorld world("{\"medal_list\":[7,{\"id\":\"x\"}," + medal(3) + "]}");
    ASSERT_EQ(MedalsManager::getInstance()->getMedalsCount(), 2);  // the bare 7 is no medal
    EXPECT_EQ(MedalsManager::getInstance()->getMedalAt(0)->getNameEN(), "");
    EXPECT_EQ(MedalsManager::getInstance()->getMedalAt(1)->getID(), 3);
}

// Loading stops at nine medals: ids 10 and 11 are left out, and an index past the end gives a null
// pointer.
TEST(Medals, AListOfElevenLoadsNine) {
    MedalWorld world(medalList(11));
    EXPECT_EQ(MedalsManager::getInstance()->getMedalsCount(), 9);
    EXPECT_EQ(MedalsManager::getInstance()->getMedalAt(8)->getID(), 9);
    EXPECT_EQ(MedalsManager::getInstance()->getMedalAt(9), nullptr);
}

// The steps are 3, 5 and 10 days, and only the highest one reached is enabled: 9 days gives medal
// 2 and leaves medal 1 unwritten. Each case needs a fresh world, or flags from the case before
// would remain.
TEST(Medals, SignInStreaksEnableOneMedal) {
    const std::pair<int, int> cases[] = {{2, 0}, {3, 1}, {4, 1}, {5, 2}, {9, 2}, {10, 3}, {12, 3}};
    for (const auto& [days, medalId] : cases) {
        MedalWorld world(medalList(9));
        MedalsManager::getInstance()->checkSignInMedals(days);
        for (int id = 1; id <= 3; ++id) {
            EXPECT_EQ(key(id), id == medalId ? "1;0" : "<none>") << days << " days, medal " << id;
        }
    }
}

TEST(Medals, RecordSavesEnableCrownPlayAndScoreMedals) {
    // Twelve songs, each with crown scores 10, 20, 30.
    std::string entries;
    for (int id = 1; id <= 12; ++id) {
        entries += std::string(id > 1 ? "," : "") + "{\"index\":" + std::to_string(id) +
                   ",\"id\":" + std::to_string(id) +
                   ",\"name\":\"s.json\",\"lock_type\":0,\"unlock_val\":0,\"difficult\":1,"
                   "\"crowns\":[10,20,30]}";
    }
    // The song list is stored encoded, unlike the medal list, which is plain JSON.
    std::string encoded = ruskSaveData("{\"song_list\":[" + entries + "]}");
    MedalWorld world(medalList(9), encoded);
    for (int id = 1; id <= 12; ++id) {
        // Songs 1 to 11 start with a best score of 30, which equals the third crown score, so they
        // hold three crowns. Song 12 has no record yet.
        store()->setStringForKey("song_record_" + std::to_string(id), id <= 11 ? "1;30;0;0;0" : "");
    }
    SongRecordManager* records = SongRecordManager::getInstance();
    // Eleven songs are not enough, and creating the record manager enables nothing by itself.
    EXPECT_EQ(key(4), "<none>");
    // 40 passes the last crown score of 30, and this single save enables both medals 4 and 5.
    records->saveBestScore(12, 40);  // the twelfth three-crown song
    EXPECT_EQ(key(4), "1;0");
    EXPECT_EQ(key(5), "1;0");
    EXPECT_EQ(key(6), "<none>");  // nothing played yet
    EXPECT_EQ(key(9), "<none>");  // best 40
    // Five different songs marked as played reach medal 6 but not medal 7.
    for (int id = 1; id <= 5; ++id) {
        records->saveIsPlayed(id, true);
    }
    EXPECT_EQ(key(6), "1;0");
    EXPECT_EQ(key(7), "<none>");
    // The same song record that was 30 jumps to 500, which is enough for medal 9 where 40 was not.
    records->saveBestScore(3, 500);
    EXPECT_EQ(key(8), "1;0");
    EXPECT_EQ(key(9), "1;0");
}

TEST(Medals, ShippedListHasNineMedalsInSixLanguages) {
    // CORVELLE_RESOURCES, when set and not empty, replaces the resource folder built into the
    // test.
    const char* res = std::getenv("CORVELLE_RESOURCES");
    fs::path list = fs::path(res && *res ? res : CORVELLE_RES_DIR) / "data/medal_list.json";
    ASSERT_TRUE(fs::exists(list)) << list;
    std::ifstream in(list);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // The shipped text is copied into a temporary world, so it passes through the same loader as
    // the lists above, with an empty song list beside it.
    MedalWorld world(text);
    MedalsManager* medals = MedalsManager::getInstance();
    ASSERT_EQ(medals->getMedalsCount(), 9);
    for (int i = 0; i < 9; ++i) {
        MedalModel* m = medals->getMedalAt(i);
        // Ids must run from 1 without gaps, in list order, and the picture names follow from them.
        EXPECT_EQ(m->getID(), i + 1);
        EXPECT_EQ(m->getIcon(), "medal/medal_" + std::to_string(i + 1) + ".png");
        EXPECT_EQ(m->getmIconDisabled(), "medal/medal_" + std::to_string(i + 1) + "_disable.png");
        EXPECT_EQ(m->getBackground(), "medal/medal_bg.png");
        for (const std::string& name : {m->getNameEN(), m->getNameCN(), m->getNameTW(),
                                        m->getNamePT(), m->getNameAR(), m->getNameES()}) {
            EXPECT_FALSE(name.empty()) << m->getID();
        }
        // A medal may give only diamonds or only gold, but not nothing, hence the sum.
        EXPECT_GT(m->getRewardedDiamond() + m->getRewardedGold(), 0) << m->getID();
    }
}

}  // namespace
