// The song list and song files: catalogue limits, icons, flags, the note cap,
// loading once, and damaged files that leave an empty catalogue or an
// unloaded song without crashing.
#include <gtest/gtest.h>

#include "engine/testing/LogCapture.h"
#include "language/MultiLanguageName.h"
#include "songs/SongNotation.h"
#include "songs/SongTestSupport.h"
#include "songs/StringSplit.h"

using songtest::entry;
using songtest::onePeriod;
using songtest::SongWorld;

namespace {

// Joins entries with ids 1 to count using commas, without the enclosing brackets, as a multi-entry
// writeList() call expects. The comma goes in front of every entry but the first, so no trailing
// comma makes the JSON invalid.
std::string manyEntries(int count) {
    std::string list;
    for (int i = 1; i <= count; ++i) {
        list += (i > 1 ? "," : "") + entry(i, "s.json");
    }
    return list;
}

// Writes five entries over the limit; the surplus is dropped from the end, so the last song kept
// is id 300 at position 299.
TEST(Catalogue, HoldsAtMost300SongsWithCyclingIcons) {
    SongWorld world;
    world.writeList(manyEntries(305));
    SongManager* songs = SongManager::getInstance();
    ASSERT_EQ(songs->getSongCount(), 300);
    // Icons repeat every 25 positions, numbered from 1: position 30 gives 30 % 25 + 1 = 6, and
    // position 24 gives 25, the last before the cycle restarts.
    EXPECT_EQ(songs->getSongAt(30)->getIcon(), "song_icon/6.png");
    EXPECT_EQ(songs->getSongAt(0)->getIcon(), "song_icon/1.png");
    EXPECT_EQ(songs->getSongAt(24)->getIcon(), "song_icon/25.png");
    EXPECT_EQ(songs->getSongAt(299)->getID(), 300);
    EXPECT_EQ(songs->getSongAt(300), nullptr);
}

// The two lists share id 2, so a reload that appended would show up both as four songs and as a
// duplicate.
TEST(Catalogue, ASecondInitReloadsInsteadOfAppending) {
    SongWorld world;
    world.writeList(entry(1, "a.json") + "," + entry(2, "b.json"));
    world.writeEncoded("song/a.json", onePeriod("c1[L],d1[L]"));
    SongManager* songs = SongManager::getInstance();  // the first read
    // The song has to be current before the list changes, because the new list no longer holds id
    // 1 and the checks below need a song that has lost its catalogue entry.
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
    // Walking the tiles reads the old song's notes, so this proves that its contents are still
    // alive and not just that the pointer is unchanged.
    EXPECT_EQ(songs->nextTile(seconds, half)->getNoteStr(), "c1[L]");
    // No c.json was written, so this also relies on a song whose file is absent still becoming the
    // current one.
    songs->loadSong(3);
    EXPECT_EQ(songs->getCurSongID(), 3);
}

// Gives nearly every member a value different from its neighbours, so that a member read from the
// wrong key is noticed.
TEST(Catalogue, ReadsEveryMemberAndOnlyTrueFlags) {
    SongWorld world;
    world.writeList(
        R"({"index":7,"id":12,"name":"ode.json","lock_type":2,"unlock_val":40,"difficult":1.75,)"
        R"("crowns":[100,200,300],"new":1,"hot":true,"chart":false,"trial":"true",)"
        R"("first_reward":true,"battle_reward":true,"sign_reward":true,"nameEN":"Ode","nameJP":"歌"})");
    SongModel* song = SongManager::getInstance()->getSongAt(0);
    ASSERT_NE(song, nullptr);
    // The index is a plain member of the entry and has nothing to do with the position: this song
    // says 7 and stands at 0.
    EXPECT_EQ(song->getIndex(), 7);
    EXPECT_EQ(song->getID(), 12);
    EXPECT_EQ(song->getFileName(), "ode.json");
    // getSongName() takes a position and answers with the file name, not with one of the
    // translated names.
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
    // Reading the catalogue does not open the song files; ode.json does not even exist here, and
    // the notes come only with loadSong().
    EXPECT_FALSE(song->getIsSongLoaded());
}

TEST(Catalogue, DamagedListsGiveAnEmptyCatalogue) {
    // The entries passed through ruskSaveData() are encoded properly, so it is the JSON inside
    // that is wrong; the plain ones damage the encoded form itself. The 300000 levels are there
    // because a parser that recursed once per level would run out of stack.
    const std::pair<const char*, std::string> cases[] = {
        {"garbage bytes", "\x01\x02 not base64 at all \xff"},
        {"truncated JSON", ruskSaveData("{\"song_list\":[{\"index\":1,\"id\":1,\"na")},
        {"root is an array", ruskSaveData("[1,2,3]")},
        {"song_list is an object", ruskSaveData("{\"song_list\":{}}")},
        {"empty file", ""},
        {"JSON with a trailing comma", ruskSaveData("{\"song_list\":[],}")},
        {"nested 300000 levels", ruskSaveData("{\"song_list\":" + std::string(300000, '[') +
                                              std::string(300000, ']') + "}")},
        {"unclosed nesting", ruskSaveData(std::string(300000, '['))},
    };
    for (const auto& [label, bytes] : cases) {
        // The capture has to start before getInstance(), since the list is read on that first call
        // and the report would otherwise be missed. A new SongWorld per case makes the next
        // getInstance() read the list afresh.
        engine::testing::LogCapture log;
        SongWorld world;
        world.writeRaw("data/song_list.data", bytes);
        EXPECT_EQ(SongManager::getInstance()->getSongCount(), 0) << label;
        EXPECT_TRUE(log.contains("data/song_list.data")) << label << ": the damage is reported";
        // With an empty catalogue no id can be found, so loading must leave the current song null
        // and not touch an entry.
        SongManager::getInstance()->loadSong(1);
        EXPECT_EQ(SongManager::getInstance()->getSong(), nullptr) << label;
    }
    // No list is written this time. An absent file is reported in words of its own, apart from a
    // damaged one.
    engine::testing::LogCapture log;
    SongWorld missing;
    EXPECT_EQ(SongManager::getInstance()->getSongCount(), 0);
    EXPECT_TRUE(log.contains("data/song_list.data is missing"));
}

// A wrong member costs only its own value: the entry stays in the catalogue with zeros where a
// number could not be read.
TEST(Catalogue, EntriesWithWrongMembersStillLoadWithoutCrashing) {
    SongWorld world;
    world.writeList(
        R"({"id":"x","name":"a.json","crowns":[1,"b",3,4,5],"difficult":null,"index":3e9}, 7, )" +
        entry(2, "b.json"));
    SongManager* songs = SongManager::getInstance();
    ASSERT_EQ(songs->getSongCount(), 2);  // the bare 7 is no song
    EXPECT_EQ(songs->getSongAt(0)->getID(), 0);
    EXPECT_EQ(songs->getSongAt(0)->getIndex(), 0);  // beyond an int: no number
    // The text "b" becomes 0 in its own slot and the later scores do not move up, so slot 2 still
    // holds 3. The surplus fourth and fifth scores do no harm.
    EXPECT_EQ(songs->getSongAt(0)->getCrownScore(1), 0);
    EXPECT_EQ(songs->getSongAt(0)->getCrownScore(2), 3);
    // The skipped 7 still uses up a place: b.json is third in the array, so its icon is 2 % 25 + 1
    // = 3, although it is second in the catalogue.
    EXPECT_EQ(songs->getSongAt(1)->getIcon(),
              "song_icon/3.png");  // icon follows the array position
}

// Converting a double outside int's range is undefined behaviour in C++, so the range has to be
// checked before the conversion. Here 3e9 exceeds 2147483647 and reads as 0, and a lock type of 0
// means a free song.
TEST(Catalogue, NumbersBeyondAnIntReadAsZero) {
    SongWorld world;
    world.writeList(
        R"({"index":-1e300,"id":3e9,"name":"a.json","lock_type":1e20,"unlock_val":-3e9,)"
        R"("difficult":1,"crowns":[1,2,3]})");
    SongModel* song = SongManager::getInstance()->getSongAt(0);
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->getIndex(), 0);
    EXPECT_EQ(song->getID(), 0);
    EXPECT_EQ(song->getUnlockType(), SONG_UNLOCK_FREE);
    EXPECT_EQ(song->getUnlockVal(), 0);
}

// Unlike a bad id or score, a bad file name or an out-of-range difficulty costs the whole entry.
// The name becomes part of a path, so it must stay inside the song folder.
TEST(Catalogue, EntriesTheGameCannotOfferAreLeftOut) {
    using namespace std::string_literals;
    const std::pair<const char*, std::string> cases[] = {
        {"name leaves the song folder", R"("name":"../../../../outside.b64","difficult":1)"},
        {"absolute name", R"("name":"/etc/passwd","difficult":1)"},
        {"name with a NUL", R"("name":"a.json\u0000../x","difficult":1)"},
        {"name is no text", R"("name":5,"difficult":1)"},
        {"no name", R"("difficult":1)"},
        {"huge difficulty", R"("name":"a.json","difficult":1e30)"},
        {"negative difficulty", R"("name":"a.json","difficult":-1)"},
    };
    for (const auto& [label, members] : cases) {
        SongWorld world;
        // All other members of the first entry are good, so only the members under test can get it
        // refused. The sound entry after it shows that reading goes on past a refusal.
        world.writeList(R"({"index":1,"id":1,"lock_type":0,"unlock_val":0,"crowns":[1,2,3],)" +
                        members + "}," + entry(2, "b.json"));
        ::testing::internal::CaptureStderr();
        SongManager* songs = SongManager::getInstance();
        // The capture is closed before the first assertion: GoogleTest allows one stderr capture
        // at a time, and an ASSERT that returned early would leave it open for the next test.
        const std::string log = ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(songs->getSongCount(), 1) << label;
        EXPECT_EQ(songs->getSongAt(0)->getID(), 2) << label;
        // The message names the entry by its place in the array, counted from 0.
        EXPECT_NE(log.find("entry 0"), std::string::npos) << label << ": " << log;
        songs->loadSong(1);
        EXPECT_EQ(songs->getSong(), nullptr) << label;
    }
}

// The line splits into "e1[L]", "", "d1[L]" and "". Only the notes kept are counted, so d1 has
// tile index 1 and not 2.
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
    // The links upwards from note to period, chapter and song must point to the very objects
    // reached from above, not to copies.
    EXPECT_EQ(period->getMainNote(1)->getPeriodModel(), period);
    EXPECT_EQ(period->getChapterModel()->getSong(), songs->getSong());
}

// The limit holds for the main and the second line separately: 450 notes in both leave 400 in
// both, and the rest is dropped without refusing the song.
TEST(SongFile, LinesStopAt400Notes) {
    SongWorld world;
    std::string many;
    for (int i = 0; i < 450; ++i) {
        many += "c1[L],";
    }
    world.writeList(entry(1, "a.json"));
    world.writeEncoded("song/a.json", onePeriod(many, many));
    SongManager::getInstance()->loadSong(1);
    SongPeriodModel* period = SongManager::getInstance()->getSong()->getChapter(0)->getPeriod(0);
    EXPECT_EQ(period->getMainLength(), 400);
    EXPECT_EQ(period->getSecondLength(), 400);
    EXPECT_EQ(period->getMainNote(399)->getTileIndex(), 399);
}

// The loader finds a piece's end and its cache key 16 bytes at a time:
// pieces shorter, as long as and longer than that, look-alikes that differ
// only past their 16th byte, empty ones at every offset and the line's end
// within the last 16 bytes all come out as a plain split at "," would give.
TEST(SongFile, LinesSplitAtEveryCommaWhateverThePieceLengths) {
    const std::string chord = "(c1&e1&g1&b1&d2)";  // 16 bytes before the duration
    const std::vector<std::string> lines = {
        "c1[L]",
        ",c1[L]",
        "c1[L],",
        ",,,",
        "c1[L],d1[L],e1[L],f1[L],g1[L],a1[L],b1[L],c2[L]",
        "c1[LLLLLLLLLL],d1[L],,e1[LLLLLLLLLLL],f1[LLLLLLLLLLLL],g1[L]",
        chord + "[K]," + chord + "[L]," + chord + "[K],e1~f1~g1~a1~b1[L]",
        chord + "[KLMNOIJKLMNO]",
        "(c&#d)[KL],#f-1[M],,(A-2&B-2)[L],O[M],mute[L],c5[G]," + chord + "[L],d[N]",
    };
    // Pairs of one size that differ in their last byte only, at every size
    // up to 17 bytes.
    std::string pairs;
    // Sizes run from 4 bytes, "c[K]", to 18, the 14-byte head with "[KM]". With that head "[KM]"
    // and "[KN]" first differ at the 17th byte, so a cache key made of only the first 16 would
    // give one the notes of the other.
    for (const std::string& head : {"c", "c1", "(c&e)", "(c1&e1)", "(c1&e1&g1)", "(c1&e1&g1&b)",
                                    "(c1&e1&g1&b1)", "(c1&e1&g1&b1&)"}) {
        for (const std::string& tail : {"[K]", "[L]", "[KM]", "[KN]"}) {
            pairs += head + tail + ",";
        }
    }
    std::string mixed;
    // The three cycles, 0 to 2 extra commas, two names and 1 to 17 letters, drift against each
    // other, so pieces and commas fall at many different offsets. For i = 2 the text is
    // ",,(c&e)[LLL],".
    for (int i = 0; i < 40; ++i) {
        mixed += std::string(size_t(i % 3), ',') + (i % 2 ? "#a" : "(c&e)") + "[" +
                 std::string(size_t(1 + i % 17), 'L') + "],";
    }
    std::vector<std::string> all = lines;
    all.push_back(mixed);
    all.push_back(pairs);
    for (const std::string& line : all) {
        SongWorld world;
        world.writeList(entry(1, "a.json"));
        // The main line gets a playable note in front, because a song whose first period has no
        // notes, as with ",,,", would be refused. Those 6 bytes also shift the pieces, so the same
        // text is split at two different alignments.
        world.writeEncoded("song/a.json", onePeriod("c1[L]," + line, line));
        SongManager::getInstance()->loadSong(1);
        ASSERT_TRUE(SongManager::getInstance()->getSong()->getIsSongLoaded()) << line;
        SongPeriodModel* period =
            SongManager::getInstance()->getSong()->getChapter(0)->getPeriod(0);
        std::vector<std::string> expected;
        // The simple split is the reference: without its empty pieces it must match the loader
        // note for note. For ",,," nothing is left, giving 0 second notes and 1 main note.
        for (const std::string& piece : split(line, ",")) {
            if (!piece.empty()) {
                expected.push_back(piece);
            }
        }
        ASSERT_EQ(period->getSecondLength(), int(expected.size())) << line;
        ASSERT_EQ(period->getMainLength(), int(expected.size()) + 1) << line;
        for (size_t i = 0; i < expected.size(); ++i) {
            // Parsing the piece afresh gives the values to compare with, so a note filled from
            // another piece's cached result is caught even when its text is right.
            const songs::ParsedToken parsed = songs::parseToken(expected[i]);
            for (SongNoteModel* note :
                 {period->getSecondNote(int(i)), period->getMainNote(int(i) + 1)}) {
                EXPECT_EQ(note->getNoteStr(), expected[i]) << line;
                EXPECT_EQ(songtest::namesOf(note), parsed.names) << expected[i];
                EXPECT_EQ(note->getNoteBeats(), parsed.beats) << expected[i];
                EXPECT_EQ(note->getLength(), float(parsed.length)) << expected[i];
                EXPECT_EQ(note->getIsGliding(), parsed.gliding) << expected[i];
            }
            EXPECT_EQ(period->getMainNote(int(i) + 1)->getTileIndex(), int(i) + 1);
            // Only main notes are numbered as tiles; those of the second line keep index 0
            // wherever they stand.
            EXPECT_EQ(period->getSecondNote(int(i))->getTileIndex(), 0);
        }
    }
}

// A note lasts units x 60 / (BPM x base). K is 16 units, so at 120 and 16 it takes 16 x 60 / 1920
// = 0.5 s; J is 32 units and takes 1 s. Tile length is units x 2 / base, so K, L and M give 2, 1
// and 0.5.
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
    // A piece without a key is accepted here because playable notes come before it; it loads as a
    // note of length 0.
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
    // The comparison is exact on purpose: EXPECT_FLOAT_EQ tolerates a few units in the last place
    // and would accept 1.87499988 as well.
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
    // Moves the walk off the first tile, so that the return to the start below can be told from
    // never having moved.
    EXPECT_EQ(songs->nextTile(seconds, half)->getNoteStr(), "c1[L]");
    world.writeEncoded("song/a.json", onePeriod("e1[L]"));  // a changed file is not read again
    // Loading the current song again only rewinds it. A second read of the changed file would give
    // one main note, e1, and one that added to the old content would give two chapters.
    songs->loadSong(1);
    SongPeriodModel* period = songs->getSong()->getChapter(0)->getPeriod(0);
    EXPECT_EQ(period->getMainLength(), 2);
    EXPECT_EQ(period->getCurMainIndex(), 0);
    EXPECT_EQ(songs->nextTile(seconds, half)->getNoteStr(), "c1[L]");
    EXPECT_EQ(songs->getSong()->getChapterLength(), 1);
}

// A song with a damaged file is still found by its id, so it becomes current but stays unloaded.
// Callers must therefore check getIsSongLoaded() and not only that getSong() is not null.
TEST(SongFile, DamagedSongFilesLeaveTheSongCurrentAndUnloaded) {
    // The truncated text is cut before it is encoded, so decoding works and the JSON breaks off.
    // In the NUL case the explicit length 3 is needed, because a std::string built from the
    // literal alone would stop at its leading NUL and be empty.
    const std::pair<const char*, std::string> cases[] = {
        {"garbage", "%%%% \x01\x02\x03"},
        {"truncated", ruskSaveData(onePeriod("c1[L],d1[L]").substr(0, 30))},
        {"root is a string", ruskSaveData("\"chapters\"")},
        {"empty", ""},
        // A whole song, then a NUL and more: parsed in place it would read as the song.
        {"NUL after a whole song", ruskSaveData(onePeriod("c1[L],d1[L]") + std::string("\0{}", 3))},
        {"nested 300000 levels",
         ruskSaveData("{\"chapters\":[" + std::string(300000, '{').substr(1) + "}]}")},
        {"deep arrays", ruskSaveData("{\"x\":" + std::string(300000, '[') + "}")},
    };
    for (const auto& [label, bytes] : cases) {
        SongWorld world;
        world.writeList(entry(1, "a.json"));
        world.writeRaw("song/a.json", bytes);
        SongManager* songs = SongManager::getInstance();
        engine::testing::LogCapture log;
        songs->loadSong(1);
        EXPECT_TRUE(log.contains("song/a.json")) << label << ": the damage is reported";
        ASSERT_NE(songs->getSong(), nullptr) << label;
        EXPECT_FALSE(songs->getSong()->getIsSongLoaded()) << label;
        std::vector<SongNoteModel*> seconds;
        SongNoteModel half;
        // Both ways of walking must answer null for an unloaded song, which has no first chapter
        // to start from.
        EXPECT_EQ(songs->nextTile(seconds, half), nullptr) << label;
        EXPECT_EQ(songs->next(seconds), nullptr) << label;
    }
    SongWorld missingFile;
    missingFile.writeList(entry(1, "gone.json"));
    engine::testing::LogCapture log;
    SongManager::getInstance()->loadSong(1);
    EXPECT_TRUE(log.contains("song/gone.json is missing"));
    EXPECT_EQ(SongManager::getInstance()->getCurSongID(), 1);
    EXPECT_FALSE(SongManager::getInstance()->getSong()->getIsSongLoaded());
}

// Elements that are not objects are passed over and take no position: the 3 and the 1 vanish,
// leaving two chapters and, in the first, two periods. A line or period list of the wrong type
// counts as empty.
TEST(SongFile, OddStructuresLoadWhatIsThere) {
    SongWorld world;
    world.writeList(entry(1, "a.json"));
    // Chapters and periods of the wrong kind, lines of the wrong kind.
    world.writeEncoded("song/a.json",
                       R"({"chapters":[3,{"bpm":90,"baseBeats":16,"periods":[1,{"main":"c1[L]"},)"
                       R"({"main":5,"second":"c[L]"}]},{"bpm":90,"baseBeats":16,"periods":"x"}]})");
    SongManager* songs = SongManager::getInstance();
    songs->loadSong(1);
    SongModel* song = songs->getSong();
    ASSERT_TRUE(song->getIsSongLoaded());
    ASSERT_EQ(song->getChapterLength(), 2);
    SongChapterModel* chapter = song->getChapter(0);
    ASSERT_EQ(chapter->getPeriodLength(), 2);
    EXPECT_EQ(chapter->getPeriod(1)->getMainLength(), 0);
    EXPECT_EQ(chapter->getPeriod(1)->getSecondLength(), 1);
    EXPECT_EQ(song->getChapter(1)->getPeriodLength(), 0);
    std::vector<SongNoteModel*> seconds;
    SongNoteModel half;
    ASSERT_NE(songs->nextTile(seconds, half), nullptr);
    EXPECT_EQ(songs->nextTile(seconds, half), nullptr);  // the empty period ends the walk
    // A null tile alone does not mean that the song is finished, so the two answers have to be
    // asked for separately.
    EXPECT_FALSE(songs->getIsSongFinished());
}

TEST(SongFile, SongsTheGameCannotPlayAreRefusedWithTheReason) {
    // The tempo is passed as raw JSON members, so a case can leave one out or give it the wrong
    // type. The default main line is playable, which leaves the tempo as the only reason for a
    // refusal.
    auto chapter = [](const std::string& tempo, const std::string& main = "c1[L]") {
        return "{\"chapters\":[{" + tempo + ",\"periods\":[{\"main\":\"" + main + "\"}]}]}";
    };
    // The reason is a piece of text the log must contain. A missing, textual or oversized BPM
    // reads as 0 and is reported as such, while -120 and 100000 are real ints and appear as they
    // are. Chapters are counted from 1 in the message, so the second is "chapter 2".
    const struct {
        const char* label;
        std::string json;
        const char* reason;
    } cases[] = {
        {"no tempo", chapter(R"("baseBeats":16)"), "tempo of 0"},
        {"zero tempo", chapter(R"("bpm":0,"baseBeats":16)"), "tempo of 0"},
        {"negative tempo", chapter(R"("bpm":-120,"baseBeats":16)"), "tempo of -120"},
        {"tempo as text", chapter(R"("bpm":"120","baseBeats":16)"), "tempo of 0"},
        {"tempo beyond an int", chapter(R"("bpm":3e9,"baseBeats":16)"), "tempo of 0"},
        {"tempo too fast", chapter(R"("bpm":100000,"baseBeats":16)"), "tempo of 100000"},
        {"no base beats", chapter(R"("bpm":120)"), "base beats"},
        {"tiny base beats", chapter(R"("bpm":120,"baseBeats":1e-6)"), "base beats"},
        {"huge base beats", chapter(R"("bpm":120,"baseBeats":1e40)"), "base beats"},
        {"base beats NaN-like text", chapter(R"("bpm":120,"baseBeats":"nan")"), "base beats"},
        {"a later chapter without tempo",
         R"({"chapters":[{"bpm":120,"baseBeats":16,"periods":[{"main":"c1[L]"}]},)"
         R"({"bpm":0,"baseBeats":16,"periods":[{"main":"c1[L]"}]}]})",
         "chapter 2"},
        {"only rests", chapter(R"("bpm":120,"baseBeats":16)", "empty[L],mute[L],O[K]"),
         "only rests"},
        {"first note without a key", chapter(R"("bpm":120,"baseBeats":16)", "[L],c1[L]"),
         "without a key"},
        {"rest then a note without a key",
         chapter(R"("bpm":120,"baseBeats":16)", "empty[L],<x>[L],c1[L]"), "without a key"},
        {"first period empty",
         R"({"chapters":[{"bpm":120,"baseBeats":16,"periods":[{"main":""},{"main":"c1[L]"}]}]})",
         "period without notes"},
        {"no chapters", R"({"chapters":[]})", "no note"},
        {"no chapters member", R"({"title":"x"})", "no note"},
    };
    for (const auto& c : cases) {
        SongWorld world;
        world.writeList(entry(1, "a.json"));
        world.writeEncoded("song/a.json", c.json);
        SongManager* songs = SongManager::getInstance();
        ::testing::internal::CaptureStderr();
        songs->loadSong(1);
        const std::string log = ::testing::internal::GetCapturedStderr();
        ASSERT_NE(songs->getSong(), nullptr) << c.label;
        EXPECT_FALSE(songs->getSong()->getIsSongLoaded()) << c.label;
        // A refusal drops everything, including the good first chapter in the case where only the
        // second lacks a tempo; no half-built song remains to be walked.
        EXPECT_EQ(songs->getSong()->getChapterLength(), 0) << c.label;
        EXPECT_NE(log.find("song/a.json cannot be played"), std::string::npos) << c.label << log;
        EXPECT_NE(log.find(c.reason), std::string::npos) << c.label << ": " << log;
        std::vector<SongNoteModel*> seconds;
        SongNoteModel half;
        EXPECT_EQ(songs->nextTile(seconds, half), nullptr) << c.label;
    }
}

TEST(SongFile, OverlongNotesAreDamageAndLeftOut) {
    const std::string letters100k(100000, 'K');
    // NOLINTNEXTLINE(bugprone-string-constructor): the length is the point, past an int's range
    const std::string letters9m(9000000, 'G');  // past an int's range when summed
    const struct {
        const char* label;
        std::string main;
        double baseBeats;
    } cases[] = {
        {"one G at base beats 1 (512 cells)", "c1[G],d1[L]", 1},
        {"100000 letters", "c1[" + letters100k + "],d1[L]", 16},
        {"9 million letters", "c1[" + letters9m + "],d1[L]", 16},
        {"65 cells", "c1[GGLL],d1[L]", 16},
    };
    // An overlong note costs only itself: the song loads, and d1 moves up to tile index 0 because
    // dropped notes are not counted.
    for (const auto& c : cases) {
        SongWorld world;
        world.writeList(entry(1, "a.json"));
        world.writeEncoded("song/a.json", onePeriod(c.main, c.main, 120, c.baseBeats));
        ::testing::internal::CaptureStderr();
        SongManager::getInstance()->loadSong(1);
        const std::string log = ::testing::internal::GetCapturedStderr();
        SongModel* song = SongManager::getInstance()->getSong();
        ASSERT_TRUE(song->getIsSongLoaded()) << c.label << log;
        SongPeriodModel* period = song->getChapter(0)->getPeriod(0);
        ASSERT_EQ(period->getMainLength(), 1) << c.label;
        EXPECT_EQ(period->getMainNote(0)->getNoteStr(), "d1[L]") << c.label;
        EXPECT_EQ(period->getMainNote(0)->getTileIndex(), 0) << c.label;
        // Both lines hold the same text, so at most d1 may be left here; the overlong note must be
        // gone from the second line too.
        EXPECT_LE(period->getSecondLength(), 1) << c.label;
        EXPECT_NE(log.find("damaged note"), std::string::npos) << c.label << ": " << log;
    }
    // The longest tile a song can ask for still loads.
    SongWorld world;
    world.writeList(entry(1, "a.json"));
    // Two G are 512 units, and 512 x 2 / 16 = 64 cells. The limit is inclusive, so this tile is
    // kept where anything longer is left out.
    world.writeEncoded("song/a.json", onePeriod("c1[GG]", "", 120, 16));
    SongManager::getInstance()->loadSong(1);
    EXPECT_FLOAT_EQ(SongManager::getInstance()
                        ->getSong()
                        ->getChapter(0)
                        ->getPeriod(0)
                        ->getMainNote(0)
                        ->getTileLength(),
                    64.0f);
}

// An id outside the catalogue drops the song that was current, with 0 as the id for no song. This
// differs from a listed song with a missing file, which stays current under its own id.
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
    // The table is not in order of pitch: #f stands at 36, six places after f. Names it does not
    // know give 0, the same as the real key A-2, so a caller cannot tell the two apart by the
    // index.
    const std::pair<const char*, int> cases[] = {
        {"f", 30},  {"#f", 36}, {"mute", 89}, {"empty", 88},
        {"A-2", 0}, {"c5", 87}, {"X9", 0},    {"", 0},
    };
    for (const auto& [name, index] : cases) {
        EXPECT_EQ(songs->getNoteIndex(name), index) << name;
    }
    EXPECT_EQ(songs->getNoteIndex("X9"), 0);  // added once, still 0
}

}  // namespace
