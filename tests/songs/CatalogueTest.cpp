// The song list and song files: catalogue limits, icons, flags, the note cap,
// loading once, and damaged files that leave an empty catalogue or an
// unloaded song without crashing.
#include <gtest/gtest.h>

#include "language/MultiLanguageName.h"
#include "songs/SongTestSupport.h"

using songtest::entry;
using songtest::onePeriod;
using songtest::SongWorld;

namespace {

std::string manyEntries(int count) {
    std::string list;
    for (int i = 1; i <= count; ++i) list += (i > 1 ? "," : "") + entry(i, "s.json");
    return list;
}

TEST(Catalogue, HoldsAtMost300SongsWithCyclingIcons) {
    SongWorld world;
    world.writeList(manyEntries(305));
    SongManager* songs = SongManager::getInstance();
    ASSERT_EQ(songs->getSongCount(), 300);
    EXPECT_EQ(songs->getSongAt(30)->getIcon(), "song_icon/6.png");
    EXPECT_EQ(songs->getSongAt(0)->getIcon(), "song_icon/1.png");
    EXPECT_EQ(songs->getSongAt(24)->getIcon(), "song_icon/25.png");
    EXPECT_EQ(songs->getSongAt(299)->getID(), 300);
    EXPECT_EQ(songs->getSongAt(300), nullptr);
}

TEST(Catalogue, ASecondInitReloadsInsteadOfAppending) {
    SongWorld world;
    world.writeList(entry(1, "a.json") + "," + entry(2, "b.json"));
    world.writeEncoded("song/a.json", onePeriod("c1[L],d1[L]"));
    SongManager* songs = SongManager::getInstance();  // the first read
    songs->loadSong(1);
    SongModel* playing = songs->getSong();
    world.writeList(entry(2, "b.json") + "," + entry(3, "c.json"));
    songs->init();
    ASSERT_EQ(songs->getSongCount(), 2);
    EXPECT_EQ(songs->getSongAt(0)->getID(), 2);
    EXPECT_EQ(songs->getSongAt(1)->getID(), 3);
    EXPECT_EQ(songs->getSongAt(2), nullptr);
    // The song being played outlives the old catalogue until another is chosen.
    ASSERT_EQ(songs->getSong(), playing);
    std::vector<SongNoteModel*> seconds;
    SongNoteModel half;
    EXPECT_EQ(songs->nextTile(seconds, half)->getNoteStr(), "c1[L]");
    songs->loadSong(3);
    EXPECT_EQ(songs->getCurSongID(), 3);
}

TEST(Catalogue, ReadsEveryMemberAndOnlyTrueFlags) {
    SongWorld world;
    world.writeList(
        R"({"index":7,"id":12,"name":"ode.json","lock_type":2,"unlock_val":40,"difficult":1.75,)"
        R"("crowns":[100,200,300],"new":1,"hot":true,"chart":false,"trial":"true",)"
        R"("first_reward":true,"battle_reward":true,"sign_reward":true,"nameEN":"Ode","nameJP":"歌"})");
    SongModel* song = SongManager::getInstance()->getSongAt(0);
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->getIndex(), 7);
    EXPECT_EQ(song->getID(), 12);
    EXPECT_EQ(song->getFileName(), "ode.json");
    EXPECT_EQ(SongManager::getInstance()->getSongName(0), "ode.json");
    EXPECT_EQ(song->getUnlockType(), SONG_UNLOCK_DIAMOND);
    EXPECT_EQ(song->getUnlockVal(), 40);
    EXPECT_FLOAT_EQ(song->getDifficult(), 1.75f);
    EXPECT_EQ(song->getCrownScore(0), 100);
    EXPECT_EQ(song->getCrownScore(2), 300);
    EXPECT_FALSE(song->getIsNew());  // 1 is not true
    EXPECT_TRUE(song->getIsHot());
    EXPECT_FALSE(song->getIsChart());
    EXPECT_FALSE(song->getIsTrial());  // "true" is a string
    EXPECT_TRUE(song->getIsFirstReward());
    EXPECT_TRUE(song->getIsBattleRewarded());
    EXPECT_TRUE(song->getIsSignInRewarded());
    ASSERT_NE(song->getSongLanguage(), nullptr);
    EXPECT_EQ(song->getSongLanguage()->getNameEN(), "Ode");
    EXPECT_EQ(song->getSongLanguage()->getNameJP(), "歌");
    EXPECT_FALSE(song->getIsSongLoaded());
}

TEST(Catalogue, DamagedListsGiveAnEmptyCatalogue) {
    const std::pair<const char*, std::string> cases[] = {
        {"garbage bytes", "\x01\x02 not base64 at all \xff"},
        {"truncated JSON", ruskSaveData("{\"song_list\":[{\"index\":1,\"id\":1,\"na")},
        {"root is an array", ruskSaveData("[1,2,3]")},
        {"song_list is an object", ruskSaveData("{\"song_list\":{}}")},
        {"empty file", ""},
        {"JSON with a trailing comma", ruskSaveData("{\"song_list\":[],}")},
    };
    for (const auto& [label, bytes] : cases) {
        SongWorld world;
        world.writeRaw("data/song_list.data", bytes);
        EXPECT_EQ(SongManager::getInstance()->getSongCount(), 0) << label;
        SongManager::getInstance()->loadSong(1);
        EXPECT_EQ(SongManager::getInstance()->getSong(), nullptr) << label;
    }
    SongWorld missing;
    EXPECT_EQ(SongManager::getInstance()->getSongCount(), 0);
}

TEST(Catalogue, EntriesWithWrongMembersStillLoadWithoutCrashing) {
    SongWorld world;
    world.writeList(R"({"id":"x","name":5,"crowns":[1,"b",3,4,5],"difficult":null}, 7, )" +
                    entry(2, "b.json"));
    SongManager* songs = SongManager::getInstance();
    ASSERT_EQ(songs->getSongCount(), 2);  // the bare 7 is no song
    EXPECT_EQ(songs->getSongAt(0)->getID(), 0);
    EXPECT_EQ(songs->getSongAt(0)->getCrownScore(1), 0);
    EXPECT_EQ(songs->getSongAt(0)->getCrownScore(2), 3);
    EXPECT_EQ(songs->getSongAt(1)->getIcon(),
              "song_icon/3.png");  // icon follows the array position
}

TEST(SongFile, EmptyPiecesAreSkippedAndTileIndicesCount) {
    SongWorld world;
    world.writeList(entry(1, "a.json"));
    world.writeEncoded("song/a.json", onePeriod("e1[L],,d1[L],"));
    SongManager* songs = SongManager::getInstance();
    songs->loadSong(1);
    SongPeriodModel* period = songs->getSong()->getChapter(0)->getPeriod(0);
    ASSERT_EQ(period->getMainLength(), 2);
    EXPECT_EQ(period->getMainNote(0)->getTileIndex(), 0);
    EXPECT_EQ(period->getMainNote(1)->getTileIndex(), 1);
    EXPECT_EQ(period->getMainNote(1)->getNoteStr(), "d1[L]");
    EXPECT_EQ(period->getMainNote(1)->getPeriodModel(), period);
    EXPECT_EQ(period->getChapterModel()->getSong(), songs->getSong());
}

TEST(SongFile, LinesStopAt400Notes) {
    SongWorld world;
    std::string many;
    for (int i = 0; i < 450; ++i) many += "c1[L],";
    world.writeList(entry(1, "a.json"));
    world.writeEncoded("song/a.json", onePeriod(many, many));
    SongManager::getInstance()->loadSong(1);
    SongPeriodModel* period = SongManager::getInstance()->getSong()->getChapter(0)->getPeriod(0);
    EXPECT_EQ(period->getMainLength(), 400);
    EXPECT_EQ(period->getSecondLength(), 400);
    EXPECT_EQ(period->getMainNote(399)->getTileIndex(), 399);
}

TEST(SongFile, TimingFollowsTheChapterTempo) {
    SongWorld world;
    world.writeList(entry(1, "a.json"));
    world.writeEncoded("song/a.json", onePeriod("c1[K],d1[L],e1[M],[L]", "c[J]", 120, 16));
    SongManager::getInstance()->loadSong(1);
    SongChapterModel* chapter = SongManager::getInstance()->getSong()->getChapter(0);
    EXPECT_EQ(chapter->getBPM(), 120);
    EXPECT_FLOAT_EQ(chapter->getBaseBeats(), 16.0f);
    SongPeriodModel* period = chapter->getPeriod(0);
    EXPECT_FLOAT_EQ(period->getMainNote(0)->getPlayTime(), 0.5f);
    EXPECT_FLOAT_EQ(period->getMainNote(0)->getTileLength(), 2.0f);
    EXPECT_FLOAT_EQ(period->getMainNote(1)->getTileLength(), 1.0f);
    EXPECT_FLOAT_EQ(period->getMainNote(2)->getTileLength(), 0.5f);
    EXPECT_FLOAT_EQ(period->getMainNote(3)->getLength(), 0.0f);
    EXPECT_FLOAT_EQ(period->getSecondNote(0)->getPlayTime(), 1.0f);

    // beats x 60 / (B x U): 2 units at 64 BPM and base 1 last 1.875 s exactly
    // (2 / (64 / 60) gives 1.87499988, a whole millisecond short once truncated).
    SongWorld odd;
    odd.writeList(entry(1, "a.json"));
    odd.writeEncoded("song/a.json", onePeriod("c1[N]", "", 64, 1));
    SongManager::getInstance()->loadSong(1);
    SongNoteModel* note =
        SongManager::getInstance()->getSong()->getChapter(0)->getPeriod(0)->getMainNote(0);
    EXPECT_EQ(note->getPlayTime(), 1.875f);
    EXPECT_EQ(static_cast<long long>(note->getPlayTime() * 1000.0f), 1875);
}

TEST(SongFile, ASongIsReadOnceAndThenRewound) {
    SongWorld world;
    world.writeList(entry(1, "a.json"));
    world.writeEncoded("song/a.json", onePeriod("c1[L],d1[L]"));
    SongManager* songs = SongManager::getInstance();
    songs->loadSong(1);
    std::vector<SongNoteModel*> seconds;
    SongNoteModel half;
    EXPECT_EQ(songs->nextTile(seconds, half)->getNoteStr(), "c1[L]");
    world.writeEncoded("song/a.json", onePeriod("e1[L]"));  // a changed file is not read again
    songs->loadSong(1);
    SongPeriodModel* period = songs->getSong()->getChapter(0)->getPeriod(0);
    EXPECT_EQ(period->getMainLength(), 2);
    EXPECT_EQ(period->getCurMainIndex(), 0);
    EXPECT_EQ(songs->nextTile(seconds, half)->getNoteStr(), "c1[L]");
    EXPECT_EQ(songs->getSong()->getChapterLength(), 1);
}

TEST(SongFile, DamagedSongFilesLeaveTheSongCurrentAndUnloaded) {
    const std::pair<const char*, std::string> cases[] = {
        {"garbage", "%%%% \x01\x02\x03"},
        {"truncated", ruskSaveData(onePeriod("c1[L],d1[L]").substr(0, 30))},
        {"root is a string", ruskSaveData("\"chapters\"")},
        {"empty", ""},
        // A whole song, then a NUL and more: parsed in place it would read as the song.
        {"NUL after a whole song", ruskSaveData(onePeriod("c1[L],d1[L]") + std::string("\0{}", 3))},
    };
    for (const auto& [label, bytes] : cases) {
        SongWorld world;
        world.writeList(entry(1, "a.json"));
        world.writeRaw("song/a.json", bytes);
        SongManager* songs = SongManager::getInstance();
        songs->loadSong(1);
        ASSERT_NE(songs->getSong(), nullptr) << label;
        EXPECT_FALSE(songs->getSong()->getIsSongLoaded()) << label;
        std::vector<SongNoteModel*> seconds;
        SongNoteModel half;
        EXPECT_EQ(songs->nextTile(seconds, half), nullptr) << label;
        EXPECT_EQ(songs->next(seconds), nullptr) << label;
    }
    SongWorld missingFile;
    missingFile.writeList(entry(1, "gone.json"));
    SongManager::getInstance()->loadSong(1);
    EXPECT_EQ(SongManager::getInstance()->getCurSongID(), 1);
    EXPECT_FALSE(SongManager::getInstance()->getSong()->getIsSongLoaded());
}

TEST(SongFile, OddStructuresLoadWhatIsThere) {
    SongWorld world;
    world.writeList(entry(1, "a.json"));
    // Chapters and periods of the wrong kind, lines of the wrong kind, a zero tempo.
    world.writeEncoded(
        "song/a.json",
        R"({"chapters":[3,{"bpm":0,"baseBeats":0,"periods":[1,{"main":5,"second":"c[L]"},)"
        R"({"main":"c1[L]"}]},{"bpm":90,"baseBeats":16,"periods":"x"}]})");
    SongManager* songs = SongManager::getInstance();
    songs->loadSong(1);
    SongModel* song = songs->getSong();
    ASSERT_TRUE(song->getIsSongLoaded());
    ASSERT_EQ(song->getChapterLength(), 2);
    SongChapterModel* chapter = song->getChapter(0);
    ASSERT_EQ(chapter->getPeriodLength(), 2);
    EXPECT_EQ(chapter->getPeriod(0)->getMainLength(), 0);
    EXPECT_EQ(chapter->getPeriod(0)->getSecondLength(), 1);
    EXPECT_FLOAT_EQ(chapter->getPeriod(1)->getMainNote(0)->getPlayTime(), 0.0f);
    EXPECT_EQ(song->getChapter(1)->getPeriodLength(), 0);
    std::vector<SongNoteModel*> seconds;
    SongNoteModel half;
    EXPECT_EQ(songs->nextTile(seconds, half), nullptr);  // the empty period ends the walk
    EXPECT_FALSE(songs->getIsSongFinished());
}

TEST(SongFile, UnknownSongIdClearsTheCurrentSong) {
    SongWorld world;
    world.writeList(entry(1, "a.json"));
    world.writeEncoded("song/a.json", onePeriod("c1[L]"));
    SongManager* songs = SongManager::getInstance();
    songs->loadSong(1);
    EXPECT_EQ(songs->getCurSongID(), 1);
    songs->loadSong(99);
    EXPECT_EQ(songs->getSong(), nullptr);
    EXPECT_EQ(songs->getCurSongID(), 0);
}

TEST(KeyIndex, NamesMapToTheirTableIndex) {
    SongWorld world;
    SongManager* songs = SongManager::getInstance();
    const std::pair<const char*, int> cases[] = {
        {"f", 30},  {"#f", 36}, {"mute", 89}, {"empty", 88},
        {"A-2", 0}, {"c5", 87}, {"X9", 0},    {"", 0},
    };
    for (const auto& [name, index] : cases) EXPECT_EQ(songs->getNoteIndex(name), index) << name;
    EXPECT_EQ(songs->getNoteIndex("X9"), 0);  // added once, still 0
}

}  // namespace
