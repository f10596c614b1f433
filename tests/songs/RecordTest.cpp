// Song records: the stored form, crowns, playability, the save rules, the
// per-run analytics events (a run across midnight included) and the
// neighbour walk of the unlock dialog.
#include <gtest/gtest.h>

#include <ctime>

#include "platform/CJavaHelper.h"
#include "platform/HostClasses.h"
#include "platform/InProcessHostTransport.h"
#include "songs/SongTestSupport.h"

using songtest::entry;
using songtest::SongWorld;

namespace {

// Analytics events as the host receives them: "name" or "name=value".
class AnalyticsHost {
public:
    AnalyticsHost() {
        // Both host methods write to the same list, so the order of events is kept across the two
        // kinds. The names and signatures, odd spelling included, have to match what the caller
        // asks for.
        m_transport.registerMethod(kHostFunctionLibrary, "doEventByName", "(Ljava/lang/String;)V",
                                   [this](const HostArgs& args) {
                                       events.push_back(std::get<std::string>(args.at(0)));
                                       return HostValue{};
                                   });
        m_transport.registerMethod(kHostFunctionLibrary, "doEventVaule", "(Ljava/lang/String;I)V",
                                   [this](const HostArgs& args) {
                                       events.push_back(std::get<std::string>(args.at(0)) + "=" +
                                                        std::to_string(std::get<int>(args.at(1))));
                                       return HostValue{};
                                   });
        CJavaHelper::setTransport(&m_transport);
    }
    // Removes the transport before the member behind the pointer is destroyed.
    ~AnalyticsHost() { CJavaHelper::setTransport(nullptr); }
    std::vector<std::string> events;

private:
    InProcessHostTransport m_transport;
};

// Seconds since the epoch of a local date and time (the process's time zone).
double localTime(int year, int month, int day, int hour, int minute, int second) {
    // std::tm counts years from 1900 and months from 0, hence the two subtractions below.
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving applies on that date; a fixed
    // 0 could shift the result by an hour.
    tm.tm_isdst = -1;
    return double(std::mktime(&tm));
}

// Reads the saved text directly, bypassing the record objects, so a save that changed only memory
// would be noticed. An empty result means that nothing was stored.
std::string stored(int songId) {
    return engine::UserDefault::getInstance()->getStringForKey(
        "song_record_" + std::to_string(songId), "");
}

// The text holds unlocked, best score, liked, played and started, in that order, separated by
// semicolons. Absent or empty fields count as 0 and surplus ones are ignored. In "abc;12x;;2;0"
// the first field gives 0, the second 12, and the 2 counts as true.
TEST(Records, StoredTextsRestoreTheirFlags) {
    struct Case {
        const char* text;
        bool unlocked;
        int best;
        bool liked, played, started;
    };
    const Case cases[] = {
        {"", false, 0, false, false, false},
        {"1;120", true, 120, false, false, false},
        {"0;0;0;1;0", false, 0, false, true, true},  // played implies started
        {"1;350;0;1;1", true, 350, false, true, true},
        {"abc;12x;;2;0", false, 12, false, true, true},
        {"1;5;1;0;1;9;9", true, 5, true, false, true},
        {";;;;", false, 0, false, false, false},
    };
    for (const Case& c : cases) {
        // A new world per case keeps one case's stored text and records from reaching the next.
        SongWorld world;
        world.writeList(entry(4, "a.json"));
        // The empty case writes nothing at all, so it covers a song that has never been saved.
        if (*c.text) {
            // Written before the record store is first asked for, so the record is built from this
            // text.
            engine::UserDefault::getInstance()->setStringForKey("song_record_4", c.text);
        }
        SongRecordModel* record = SongRecordManager::getInstance()->getRecord(4);
        ASSERT_NE(record, nullptr) << c.text;
        EXPECT_EQ(record->getIsUnlcoked(), c.unlocked) << c.text;
        EXPECT_EQ(record->getBestScore(), c.best) << c.text;
        EXPECT_EQ(record->getIsLiked(), c.liked) << c.text;
        EXPECT_EQ(record->getIsPlayed(), c.played) << c.text;
        EXPECT_EQ(record->getIsPlayStart(), c.started) << c.text;
    }
}

TEST(Records, CopyTheSongsListData) {
    SongWorld world;
    world.writeList(
        entry(1, "a.json", R"(,"trial":true)") + "," +
        R"({"index":9,"id":12,"name":"b.json","lock_type":3,"unlock_val":0,"difficult":2.5,)"
        R"("crowns":[5,6,7],"hot":true,"chart":true,"new":true,"first_reward":true,)"
        R"("sign_reward":true,"battle_reward":true,"nameEN":"Twelve"})");
    SongRecordManager* records = SongRecordManager::getInstance();
    ASSERT_EQ(records->getRecordCount(), 2);
    SongRecordModel* r = records->getRecord(12);
    EXPECT_EQ(r->getIndex(), 9);
    EXPECT_EQ(r->getUnlockType(), SONG_UNLOCK_VIDEO);
    EXPECT_FLOAT_EQ(r->getDifficult(), 2.5f);
    EXPECT_EQ(r->getCrownScore(2), 7);
    // The icon number is 2 for the second entry of the list, although its index is 9 and its ID is
    // 12.
    EXPECT_EQ(r->getIcon(), "song_icon/2.png");
    EXPECT_TRUE(r->getIsHot() && r->getIsChart() && r->getIsNew() && r->getIsFirstReward() &&
                r->getIsSignInRewarded() && r->getIsBattleRewarded());
    EXPECT_FALSE(r->getIsTrial());
    EXPECT_EQ(r->getTitle(), "Twelve");
    EXPECT_EQ(records->getRecords()[0]->getTitle(), "Song 1");
    EXPECT_EQ(records->getRecord(99), nullptr);
    // A trial song can be the first song; the neighbour walk is what skips trial songs.
    EXPECT_EQ(records->getFirstSong()->getID(), 1);
    ASSERT_EQ(records->getFirstRewardSongs().size(), 1u);
    EXPECT_EQ(records->getFirstRewardSongs()[0]->getID(), 12);
    // A record that was never filled from a list has to give an empty title.
    SongRecordModel bare;
    EXPECT_EQ(bare.getTitle(), "");
}

TEST(Records, CrownsCountAgainstTheThresholds) {
    struct Case {
        int t0, t1, t2, score, crowns;
    };
    // A threshold counts once the score reaches it: with 100, 200 and 300, a score of 99 earns
    // none, 100 earns one and 250 earns two. A threshold of 0 is met by a score of 0.
    const Case cases[] = {
        {100, 200, 300, 99, 0},  {100, 200, 300, 100, 1}, {100, 200, 300, 250, 2},
        {100, 200, 300, 300, 3}, {0, 200, 300, 0, 1},     {100, 200, 300, 1000, 3},
    };
    for (const Case& c : cases) {
        SongRecordModel record;
        record.setCrownScore(0, c.t0);
        record.setCrownScore(1, c.t1);
        record.setCrownScore(2, c.t2);
        EXPECT_EQ(record.getCrownCountByScore(c.score), c.crowns) << c.score;
        // The same number must come out when the score is taken from the stored best.
        record.setBestScore(c.score);
        EXPECT_EQ(record.getCrownCount(), c.crowns) << c.score;
    }
}

TEST(Records, PlayabilityFollowsTheUnlockRule) {
    struct Case {
        int type, value;
        bool unlocked, playable;
    };
    // A free song ignores its price, and a gold price of 0 needs no unlock. A video song with
    // value 0 still needs one. The unknown type 7 cannot be played even when unlocked.
    const Case cases[] = {
        {SONG_UNLOCK_FREE, 50, false, true},
        {SONG_UNLOCK_GOLD, 0, false, true},
        {SONG_UNLOCK_GOLD, 100, false, false},
        {SONG_UNLOCK_GOLD, 100, true, true},
        {SONG_UNLOCK_DIAMOND, 5, false, false},
        {SONG_UNLOCK_DIAMOND, 5, true, true},
        {SONG_UNLOCK_VIDEO, 0, false, false},
        {SONG_UNLOCK_VIDEO, 0, true, true},
        {7, 0, true, false},
    };
    for (const Case& c : cases) {
        SongRecordModel record;
        record.setUnlockType(SONG_UNLOCK_TYPE(c.type));
        record.setUnlockVal(c.value);
        record.setIsUnlcoked(c.unlocked);
        EXPECT_EQ(record.isAvailableForPlay(), c.playable) << c.type << " " << c.value;
    }
}

TEST(Records, SavesWriteTheStoredForm) {
    SongWorld world;
    AnalyticsHost host;
    std::string video = entry(13, "b.json");
    // The searched text is 13 characters long, the count passed to replace. If the helper's entry
    // format changed and the text were not found, replace would throw instead of leaving the song
    // free.
    video.replace(video.find("\"lock_type\":0"), 13, "\"lock_type\":3");
    world.writeList(entry(12, "a.json") + "," + video);
    SongRecordManager* records = SongRecordManager::getInstance();
    EXPECT_EQ(stored(12), "");
    EXPECT_TRUE(records->saveIsPlayStarted(12, true));
    // Only the fifth field is set; starting a run does not mark the song as played.
    EXPECT_EQ(stored(12), "0;0;0;0;1");
    EXPECT_TRUE(records->saveIsPlayed(12, true));
    records->saveUnlock(12, true);
    EXPECT_TRUE(records->saveBestScore(12, 350));
    EXPECT_EQ(stored(12), "1;350;0;1;1");
    EXPECT_TRUE(records->getIsPlayed(12));
    EXPECT_FALSE(records->getIsPlayed(13));

    EXPECT_TRUE(records->saveBestScore(12, 350));  // equal saves again
    // A lower score is refused and the best stays at 350, while an equal one is accepted above.
    EXPECT_FALSE(records->saveBestScore(12, 349));
    EXPECT_EQ(records->getRecord(12)->getBestScore(), 350);
    records->saveIsLike(12, true);
    EXPECT_EQ(stored(12), "1;350;1;1;1");

    // An unknown ID makes the saves return false, and the check after them shows that no entry is
    // created for it.
    EXPECT_FALSE(records->saveIsPlayed(99, true));
    EXPECT_FALSE(records->saveIsPlayStarted(99, true));
    EXPECT_FALSE(records->saveBestScore(99, 10));
    EXPECT_EQ(stored(99), "");

    // Only a video unlock is reported.
    EXPECT_TRUE(host.events.empty());
    records->saveUnlock(13, true);
    // The ID is padded to three digits, so 13 becomes "013". Unlocking song 12, which is free,
    // sent nothing.
    EXPECT_EQ(host.events, std::vector<std::string>{"song_unlock_013"});

    // A new store reads back what was written.
    SongWorld::resetSingletons();
    SongRecordModel* again = SongRecordManager::getInstance()->getRecord(12);
    EXPECT_TRUE(again->getIsLiked());
    EXPECT_EQ(again->getBestScore(), 350);
}

TEST(Records, RunEventsReportPlayTimeAcrossMidnight) {
    SongWorld world;
    AnalyticsHost host;
    world.writeList(entry(7, "a.json"));
    SongRecordManager* records = SongRecordManager::getInstance();
    records->finishGamePlay(100);  // no run started: nothing
    EXPECT_TRUE(host.events.empty());

    engine::Clock::setFixedTime(localTime(2026, 12, 31, 23, 59, 50));
    records->startGamePlay(7);
    // Seconds since local midnight: 23 * 3600 + 59 * 60 + 50 = 86390.
    EXPECT_EQ(records->getGameStartTimeSeconds(), 86390);
    // The run ends at 00:00:20, which is second 20 of the new day. Subtracting 86390 gives -86370,
    // and adding the day's 86400 seconds gives the reported 30.
    engine::Clock::advance(30);
    // A score of 0 sends the time but no score event, whereas the second run, with 412, sends
    // both.
    records->finishGamePlay(0);
    engine::Clock::setFixedTime(localTime(2027, 1, 1, 10, 0, 0));
    records->startGamePlay(7);
    engine::Clock::advance(95);
    records->finishGamePlay(412);
    // The real clock is restored before the check, so a failure here cannot leave later tests with
    // a fixed time.
    engine::Clock::clearFixedTime();
    EXPECT_EQ(host.events,
              (std::vector<std::string>{"song_007_clicks", "song_007_time=30", "song_007_clicks",
                                        "song_007_time=95", "song_007_score=412"}));
}

TEST(Records, NeighboursSkipTrialSongsAndWrap) {
    SongWorld world;
    world.writeList(entry(1, "a.json", R"(,"trial":true)") + "," + entry(2, "b.json") + "," +
                    entry(3, "c.json") + "," + entry(4, "d.json", R"(,"trial":true)"));
    SongRecordManager* records = SongRecordManager::getInstance();
    // Each case is start ID, direction and expected ID. Going backward from 2 passes the trial
    // songs 1 and 4 and lands on 3. The walk may also start on a trial song: 1 forward gives 2,
    // and 4 backward gives 3.
    const std::tuple<int, bool, int> cases[] = {
        {3, true, 2},  // past the last (a trial song) and the first (trial) to 2
        {2, true, 3}, {2, false, 3}, {3, false, 2}, {1, true, 2}, {4, false, 3},
    };
    for (const auto& [from, forward, to] : cases) {
        SongRecordModel* next = records->getNextSong(from, forward);
        ASSERT_NE(next, nullptr) << from;
        EXPECT_EQ(next->getID(), to) << from << (forward ? " forward" : " backward");
    }
    // An ID that is not in the list has no position to walk from, so the result is null.
    EXPECT_EQ(records->getNextSong(99, true), nullptr);
}

TEST(Records, OnlyTrialSongsHaveNoNeighbour) {
    SongWorld world;
    world.writeList(entry(1, "a.json", R"(,"trial":true)") + "," +
                    entry(2, "b.json", R"(,"trial":true)"));
    // With nothing but trial songs the walk has to end after going round and return null instead
    // of circling forever or returning the song it began with.
    EXPECT_EQ(SongRecordManager::getInstance()->getNextSong(1, true), nullptr);
}

}  // namespace
