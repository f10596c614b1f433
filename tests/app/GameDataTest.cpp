// The player state store on a real settings store in a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "app/Base64.h"
#include "app/GameData.h"
#include "engine/engine.h"
#include "platform/CJavaHelper.h"
#include "platform/HostClasses.h"
#include "platform/InProcessHostTransport.h"

namespace fs = std::filesystem;

namespace {

// Exercises GameData on a real UserDefault store, with the ad calls recorded by an in-process
// host. GameData reads its values from the store when it is created and its setters write back, so
// a test prepares keys through store(), calls restart() to have them loaded, and calls it again to
// see what was kept. Both objects are singletons, and each test gets its own folder so that no
// state passes between tests.
class GameDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep test processes running at the same time out of
        // each other's folders.
        m_dir = fs::temp_directory_path() /
                ("corvelle_gamedata_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        // Both singletons must be gone before the folder is set, or an instance left by an earlier
        // test would go on serving its old values.
        GameData::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setDataFolder(m_dir.string());
        for (const char* method : {"doShowFullAd", "doRequestFullAd"}) {
            // The two host methods differ in signature: showing takes one boolean, requesting
            // takes nothing. The recorder ignores the arguments and keeps just the name.
            const std::string sig = std::string(method) == "doShowFullAd" ? "(Z)V" : "()V";
            m_transport.registerMethod(kHostFunctionLibrary, method, sig,
                                       [this, method](const HostArgs&) {
                                           m_calls.push_back(method);
                                           return HostValue{};
                                       });
        }
        CJavaHelper::setTransport(&m_transport);
    }
    void TearDown() override {
        CJavaHelper::setTransport(nullptr);
        GameData::destroyInstance();
        engine::UserDefault::destroyInstance();
        fs::remove_all(m_dir);
    }
    // Closes and reopens the store and the player state, as a new process would.
    GameData* restart() {
        // The player state goes first, then the store under it; getInstance then loads from the
        // files in m_dir. Pointers obtained before this call are dangling afterwards, so callers
        // must take the returned one.
        GameData::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setDataFolder(m_dir.string());
        return GameData::getInstance();
    }
    // Looked up on each call, because restart() replaces the instance.
    engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

    fs::path m_dir;
    InProcessHostTransport m_transport;
    std::vector<std::string> m_calls;
};

TEST_F(GameDataTest, FreshStoreLoadsDefaults) {
    GameData* data = GameData::getInstance();
    EXPECT_EQ(data->getGoldNum(), 0);
    EXPECT_EQ(data->getDiamondNum(), 0);
    EXPECT_TRUE(data->getIsVoiceEnable());
    EXPECT_FALSE(data->getIsFirstSongGuided());
    EXPECT_FALSE(data->getConsentDialogAccepted());
    // The fail count starts at 1, not 0; the ad pacing test below relies on this for its first
    // "load".
    EXPECT_EQ(data->getGameFailTimes(), 1);
    EXPECT_FALSE(data->getIsBannerAdsStarted());
    EXPECT_EQ(data->getBlockMoveSpeed(), 0.0f);
}

TEST_F(GameDataTest, LegacyGoldIsUsedWhileTheEncodedValueIsZero) {
    store()->setIntegerForKey("golds", 250);
    GameData* data = restart();
    EXPECT_EQ(data->getGoldNum(), 250);
    data->setGoldNum(240);
    EXPECT_EQ(store()->getStringForKey("golds_sec", ""), "MjQw");  // Base64 of 240
    EXPECT_EQ(store()->getIntegerForKey("golds", 0), 250);         // legacy key is never written
    EXPECT_EQ(restart()->getGoldNum(), 240);
    // Zero is stored as encoded text too, but loading treats it like a missing value and reads
    // "golds" again.
    GameData::getInstance()->setGoldNum(0);
    EXPECT_EQ(restart()->getGoldNum(), 250);  // encoded 0: the legacy value is back
}

TEST_F(GameDataTest, CurrenciesAreNeverNegative) {
    GameData* data = GameData::getInstance();
    data->setGoldNum(-5);
    data->setDiamondNum(-1);
    EXPECT_EQ(data->getGoldNum(), 0);
    EXPECT_EQ(data->getDiamondNum(), 0);
    EXPECT_EQ(store()->getStringForKey("golds_sec", ""), "MA==");  // Base64 of 0
    data->setDiamondNum(7);
    EXPECT_EQ(restart()->getDiamondNum(), 7);
}

TEST_F(GameDataTest, MaximumOnlySettersIgnoreSmallerOrEqualValues) {
    store()->setIntegerForKey("best_tiles", 12);
    store()->setFloatForKey("best_rate", 3.5f);
    store()->setIntegerForKey("total_tiles", 100);
    GameData* data = restart();
    data->setBestTiles(10);
    // An equal value is also ignored, so 3.5 stays as it was.
    data->setBestRate(3.5f);
    data->setTotalTiles(90);
    EXPECT_EQ(data->getBestTiles(), 12);
    EXPECT_EQ(data->getBestRate(), 3.5f);
    EXPECT_EQ(data->getTotalTiles(), 100);
    data->setBestTiles(13);
    data->setBestRate(4.0f);
    data->setTotalTiles(150);
    // Reloading shows that the larger values reached the store and not just memory.
    data = restart();
    EXPECT_EQ(data->getBestTiles(), 13);
    EXPECT_EQ(data->getBestRate(), 4.0f);
    EXPECT_EQ(data->getTotalTiles(), 150);
}

// A relive takes 5 diamonds and the balance stops at zero: 12 leaves 7, stored as "Nw==", while 4
// leaves 0 rather than -1. useDiamondRelive does not refuse when there are too few, so
// hasEnoughDiamondForRelive has to be asked first.
TEST_F(GameDataTest, ReliveCostsFiveDiamonds) {
    const struct {
        int diamonds;
        bool enough;
        int afterUse;
        const char* stored;  // the text under "diamonds_sec" afterwards
    } cases[] = {
        {4, false, 0, "MA=="}, {5, true, 0, "MA=="}, {12, true, 7, "Nw=="}, {0, false, 0, "MA=="}};
    GameData* data = GameData::getInstance();
    for (const auto& c : cases) {
        data->setDiamondNum(c.diamonds);
        EXPECT_EQ(data->hasEnoughDiamondForRelive(), c.enough) << c.diamonds;
        data->useDiamondRelive();
        EXPECT_EQ(data->getDiamondNum(), c.afterUse) << c.diamonds;
        EXPECT_EQ(store()->getStringForKey("diamonds_sec", ""), c.stored);
    }
}

// With the show allowed, the calls repeat in a cycle of three that starts from the fresh count of
// 1. Each round clears m_calls first, so an empty list means that this call asked the host for
// nothing.
TEST_F(GameDataTest, InterstitialPacingRunsLoadShowNothing) {
    GameData* data = GameData::getInstance();
    std::vector<std::string> seen;
    for (int i = 0; i < 6; ++i) {
        m_calls.clear();
        data->showInterstitialAd(false);
        seen.push_back(m_calls.empty()                     ? "nothing"
                       : m_calls.front() == "doShowFullAd" ? "show"
                                                           : "load");
    }
    EXPECT_EQ(seen,
              (std::vector<std::string>{"load", "show", "nothing", "load", "show", "nothing"}));

    // Skipping the show only loads; a video relive restarts the count at 1.
    data->setGameFailTimes(1);
    m_calls.clear();
    data->showInterstitialAd(true);
    data->showInterstitialAd(true);
    EXPECT_EQ(m_calls, (std::vector<std::string>{"doRequestFullAd", "doRequestFullAd"}));
    // The fallback of -1 tells a missing key from a stored 1, so this also proves that the count
    // was written.
    EXPECT_EQ(store()->getIntegerForKey("fail_times", -1), 1);
}

// Each entry writes a single key into an empty store, so every kind of progress must be enough by
// itself to mark the first song as guided.
TEST_F(GameDataTest, AnyStoredProgressSkipsTheFirstSong) {
    const std::vector<std::function<void(engine::UserDefault*)>> progress = {
        [](auto* s) { s->setStringForKey("golds_sec", "MQ=="); },
        [](auto* s) { s->setIntegerForKey("golds", 3); },
        [](auto* s) { s->setStringForKey("diamonds_sec", "Mg=="); },
        [](auto* s) { s->setIntegerForKey("best_tiles", 1); },
        [](auto* s) { s->setIntegerForKey("total_songs", 1); },
        [](auto* s) { s->setIntegerForKey("total_tiles", 1); },
        [](auto* s) { s->setIntegerForKey("rank_level", 1); },
        [](auto* s) { s->setIntegerForKey("rank_challenge", 1); },
        [](auto* s) { s->setStringForKey("latest_relive", "x"); },
        [](auto* s) { s->setIntegerForKey("battle_itmes", 1); },
    };
    for (size_t i = 0; i < progress.size(); ++i) {
        // Two restarts are needed per case: the first opens an empty store to receive the key, the
        // second makes GameData load it, since the flag is worked out at load time.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        restart();
        progress[i](store());
        GameData* data = restart();
        EXPECT_TRUE(data->getIsFirstSongGuided()) << "case " << i;
        EXPECT_FALSE(store()->getBoolForKey("first_song", false)) << "case " << i;  // memory only
    }
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    restart();
    store()->setFloatForKey("best_rate", 9.0f);  // not counted as progress
    store()->setBoolForKey("voice_enable", false);
    EXPECT_FALSE(restart()->getIsFirstSongGuided());
}

TEST_F(GameDataTest, DamagedEncodedValuesReadAsTheirLeadingDigits) {
    const std::pair<std::string, int> cases[] = {
        // Base64 of "240" with junk after it, of "ABC", of "12ab", of "-7".
        {"MjQw!!", 240}, {"!!!!", 0}, {"QUJD", 0}, {"MTJhYg==", 12}, {"", 0}, {"LTc=", 0},
    };
    // "golds" is not set in this test, so a value that decodes to 0 cannot be hidden by the legacy
    // amount.
    for (const auto& [stored, gold] : cases) {
        store()->setStringForKey("golds_sec", stored);
        EXPECT_EQ(restart()->getGoldNum(), gold) << stored;
    }
}

TEST_F(GameDataTest, SettersWriteThroughToTheirKeys) {
    GameData* data = GameData::getInstance();
    data->setIsVoiceEnable(false);
    data->setLevelRankType(2);
    data->setChallengeRankType(1);
    data->setIsFirstSongGuided(true);
    data->setConsentDialogAccepted(true);
    // Negative play counts are held at 0, as the read after the restart shows.
    data->setTotalTimesSongPlayed(-4);
    data->setBlockMoveSpeed(500);  // memory only
    data = restart();
    EXPECT_FALSE(data->getIsVoiceEnable());
    EXPECT_EQ(data->getLevelRankType(), 2);
    EXPECT_EQ(data->getChallengeRankType(), 1);
    EXPECT_TRUE(data->getIsFirstSongGuided());
    EXPECT_TRUE(data->getConsentDialogAccepted());
    EXPECT_EQ(data->getTotalTimesSongPlayed(), 0);
    EXPECT_EQ(data->getBlockMoveSpeed(), 0.0f);
}

// Text under number keys and a number under a text key must not disturb loading: the affected
// values fall back to their defaults and the others stay usable.
TEST_F(GameDataTest, WrongTypedStoredValuesReadAsDefaults) {
    store()->setStringForKey("best_tiles", "many");
    store()->setStringForKey("best_rate", "nan");
    store()->setStringForKey("golds", "lots");
    store()->setIntegerForKey("latest_relive", 5);
    GameData* data = restart();
    EXPECT_EQ(data->getBestTiles(), 0);
    EXPECT_EQ(data->getGoldNum(), 0);
    EXPECT_TRUE(data->getIsVoiceEnable());
    EXPECT_EQ(data->getBestRate(), 0.0f);
}

// The setter keeps the maximum, and nothing compares greater than infinity or NaN, so such a
// stored rate would block every later one. Loading turns it into 0 instead, also for negative
// values and for 1e300, which is beyond the range of a float.
TEST_F(GameDataTest, DamagedBestRateGivesWayToTheNextRun) {
    for (const char* stored : {"nan", "-nan", "inf", "-3", "1e300"}) {
        store()->setStringForKey("best_rate", stored);
        GameData* data = restart();
        EXPECT_EQ(data->getBestRate(), 0.0f) << stored;
        data->setBestRate(2.5f);
        EXPECT_EQ(restart()->getBestRate(), 2.5f) << stored;
    }
    // The last round left 2.5 in the store; a NaN handed to the setter must not replace it.
    GameData::getInstance()->setBestRate(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(restart()->getBestRate(), 2.5f);
}

TEST_F(GameDataTest, EncodedGoldWrappedOverTwoLinesReadsWhole) {
    store()->setStringForKey("golds_sec", "MTIz\nNA==");  // "1234" with a line break
    EXPECT_EQ(restart()->getGoldNum(), 1234);
    // Here the break falls inside a group of four digits, so the decoder has to carry a partial
    // group across it.
    store()->setStringForKey("golds_sec", "MT\r\nIzNA==");
    EXPECT_EQ(restart()->getGoldNum(), 1234);
}

}  // namespace
