// The walk over the current song: merging two short notes, aligning the
// second line, period/chapter/song ends, the preview walk and rewinding.
#include <gtest/gtest.h>

#include "songs/SongTestSupport.h"

using songtest::entry;
using songtest::onePeriod;
using songtest::SongWorld;

namespace {

// Writes small songs into a SongWorld, walks them through the SongManager singleton and compares
// the note texts that come out. walk() calls nextTile until it returns null and keeps each step as
// a Tile of plain texts, so that two walks can be compared after the notes have moved on.
// walkSong() writes the list and the song, loads the song and then walks it. The SongWorld has to
// be built before the first getInstance() call, because its constructor destroys the singletons.
// The last tests leave the walk and check how single notes copy and share their data.
struct Tile {
    std::string main;
    std::string half;                 // "" when nothing was merged
    std::vector<std::string> second;  // tokens of the second notes handed out
};

// Walks the whole current song with nextTile.
std::vector<Tile> walk(SongManager* songs) {
    std::vector<Tile> tiles;
    std::vector<SongNoteModel*> seconds;
    // The bound ends the loop even if nextTile never returned null, so a broken walk shows up as a
    // wrong number of tiles and not as a test that hangs.
    for (int guard = 0; guard < 5000; ++guard) {
        // A new half for each step: a default note has an empty text, so a tile without a merge
        // records "" and cannot show the half of the tile before it.
        SongNoteModel half;
        // seconds is reused between calls and not cleared here. The expected tiles with no second
        // notes hold only if nextTile empties it itself.
        SongNoteModel* main = songs->nextTile(seconds, half);
        if (!main) {
            break;
        }
        Tile tile{main->getNoteStr(), half.getNoteStr(), {}};
        for (SongNoteModel* s : seconds) {
            tile.second.push_back(s->getNoteStr());
        }
        tiles.push_back(tile);
    }
    return tiles;
}

std::vector<Tile> walkSong(SongWorld& world, const std::string& songJson) {
    // Both files must be on disk before loadSong(1), which looks up id 1 in the list and finds the
    // song by its name under song/.
    world.writeList(entry(1, "a.json"));
    world.writeEncoded("song/a.json", songJson);
    SongManager::getInstance()->loadSong(1);
    return walk(SongManager::getInstance());
}

struct WalkCase {
    const char* label;
    std::string song;
    std::vector<Tile> tiles;
};

TEST(Walk, TilesMergeShortNotesAndCarryTheirSecondNotes) {
    // The labels give the beats: K is 16, L is 8 and M is 4. A tile gets the second notes that
    // start within its span. Under c1[L],d1[L] the notes c, d, e and f of 4 beats start at 0, 4, 8
    // and 12, so two fall to each tile. With c[K],g[L] the first lasts from 0 to 16, so the tile
    // at 8 gets nothing and g comes with the tile at 16. If the main line ends at beat 8, the
    // notes starting at 8 and 12 are dropped.
    const WalkCase cases[] = {
        {"8, 8, 16 at base beats 16: nothing merges",
         onePeriod("c1[L],d1[L],e1[K]"),
         {{"c1[L]", "", {}}, {"d1[L]", "", {}}, {"e1[K]", "", {}}}},
        {"4 and 4 at base beats 16: one tile with the second in halfNote",
         onePeriod("c1[M],d1[M]"),
         {{"c1[M]", "d1[M]", {}}}},
        {"a half note before a whole one stays alone",
         onePeriod("c1[M],d1[L],e1[M]"),
         {{"c1[M]", "", {}}, {"d1[L]", "", {}}, {"e1[M]", "", {}}}},
        {"8, 8 over 4, 4, 4, 4: two second notes per tile",
         onePeriod("c1[L],d1[L]", "c[M],d[M],e[M],f[M]"),
         {{"c1[L]", "", {"c[M]", "d[M]"}}, {"d1[L]", "", {"e[M]", "f[M]"}}}},
        {"a second line longer than the main line loses its tail",
         onePeriod("c1[L]", "c[M],d[M],e[M],f[M]"),
         {{"c1[L]", "", {"c[M]", "d[M]"}}}},
        {"a long second note sounds with the tile it starts under",
         onePeriod("c1[L],d1[L],e1[L]", "c[K],g[L]"),
         {{"c1[L]", "", {"c[K]"}}, {"d1[L]", "", {}}, {"e1[L]", "", {"g[L]"}}}},
        {"a merged pair takes the second notes of both halves",
         onePeriod("c1[M],d1[M],e1[L]", "c[M],d[M],e[L]"),
         {{"c1[M]", "d1[M]", {"c[M]", "d[M]"}}, {"e1[L]", "", {"e[L]"}}}},
        {"periods and chapters follow each other",
         R"({"chapters":[{"bpm":90,"baseBeats":16,"periods":[{"main":"c1[L]","second":"c[L]"},)"
         R"({"main":"d1[L]","second":""}]},{"bpm":120,"baseBeats":16,"periods":[{"main":"e1[L]","second":"e[L]"}]}]})",
         {{"c1[L]", "", {"c[L]"}}, {"d1[L]", "", {}}, {"e1[L]", "", {"e[L]"}}}},
    };
    for (const WalkCase& c : cases) {
        // A world for each row resets the singletons, so neither the song nor the position of the
        // row before is carried over.
        SongWorld world;
        std::vector<Tile> tiles = walkSong(world, c.song);
        // The sizes must match before the loop below indexes both lists.
        ASSERT_EQ(tiles.size(), c.tiles.size()) << c.label;
        for (size_t i = 0; i < tiles.size(); ++i) {
            EXPECT_EQ(tiles[i].main, c.tiles[i].main) << c.label << " tile " << i;
            EXPECT_EQ(tiles[i].half, c.tiles[i].half) << c.label << " tile " << i;
            EXPECT_EQ(tiles[i].second, c.tiles[i].second) << c.label << " tile " << i;
        }
    }
}

TEST(Walk, TheLastNoteSetsTheFinishedFlag) {
    SongWorld world;
    world.writeList(entry(1, "a.json"));
    world.writeEncoded(
        "song/a.json",
        R"({"chapters":[{"bpm":90,"baseBeats":16,"periods":[{"main":"c1[L]","second":""}]},)"
        R"({"bpm":90,"baseBeats":16,"periods":[{"main":"d1[L],e1[L]","second":""}]}]})");
    SongManager* songs = SongManager::getInstance();
    songs->loadSong(1);
    std::vector<SongNoteModel*> seconds;
    SongNoteModel half;
    // Notes of 8 beats do not merge at 16 base beats, so the three notes take three calls. These
    // two hand out c1 and d1 and cross from the first chapter into the second.
    songs->nextTile(seconds, half);
    songs->nextTile(seconds, half);
    EXPECT_FALSE(songs->getIsSongFinished());
    SongModel* song = songs->getSong();
    EXPECT_EQ(song->getCurChapterIndex(), 1);
    // getChapter and the indices count from 0, and an index names the note to be handed out next:
    // after d1 it is 1, the place of e1.
    EXPECT_EQ(song->getChapter(1)->getPeriod(0)->getCurMainIndex(), 1);
    EXPECT_EQ(songs->nextTile(seconds, half)->getNoteStr(), "e1[L]");
    // The flag is set by the call that hands out the last note, not by the later call that returns
    // null.
    EXPECT_TRUE(songs->getIsSongFinished());
    EXPECT_EQ(song->getCurChapterIndex(), 2);  // stays at the chapter count
    // Unlike the chapter index, the period index is not left at its count: the chapter has one
    // period and the index reads 0.
    EXPECT_EQ(song->getChapter(1)->getCurPeriodIndex(), 0);
    EXPECT_EQ(songs->nextTile(seconds, half), nullptr);
    EXPECT_EQ(songs->next(seconds), nullptr);
}

TEST(Walk, ResetReplaysTheSameTiles) {
    SongWorld world;
    // This song covers a merge and several second notes at once. c1 spans beats 0 to 8 and takes c
    // and d; d1 and e1 merge over 8 to 16 and take e; f1 spans 16 to 32 and takes f and g.
    std::string song = onePeriod("c1[L],d1[M],e1[M],f1[K]", "c[M],d[M],e[L],f[L],g[L]");
    std::vector<Tile> first = walkSong(world, song);
    SongManager* songs = SongManager::getInstance();
    EXPECT_TRUE(songs->getIsSongFinished());
    songs->reset();
    EXPECT_FALSE(songs->getIsSongFinished());
    std::vector<Tile> again = walk(songs);
    ASSERT_EQ(again.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(again[i].main, first[i].main);
        EXPECT_EQ(again[i].second, first[i].second);
    }
    songs->loadSong(1);  // a second load rewinds as well
    // The walk above ran to the end, so without a rewind in loadSong this one would yield no
    // tiles.
    EXPECT_EQ(walk(songs).size(), first.size());
}

// A run that ends inside a period (a miss) must not shift the second line
// of that period on the next play: a long bass note under short tiles had
// been handed out ahead of them and held back the replay's first bass note.
TEST(Walk, ResetInsideAPeriodKeepsTheSecondLineAligned) {
    SongWorld world;
    // Eight tiles of 8 beats lie over long second notes, so after one tile the walk stands inside
    // both the period and the first second note, the position reset() has to undo.
    std::string song = onePeriod("c1[L],d1[L],e1[L],f1[L],g1[L],a1[L],b1[L],c2[L]", "c[J],g[J]");
    std::vector<Tile> first = walkSong(world, song);
    ASSERT_EQ(first.size(), 8u);
    SongManager* songs = SongManager::getInstance();
    songs->reset();
    std::vector<SongNoteModel*> seconds;
    SongNoteModel half;
    ASSERT_NE(songs->nextTile(seconds, half), nullptr);  // the run ends after one tile
    songs->reset();
    std::vector<Tile> again = walk(songs);
    ASSERT_EQ(again.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(again[i].second, first[i].second) << "tile " << i;
    }
    // Comparing two walks would not notice a fault they share, so the first tile is also checked
    // against a fixed value.
    EXPECT_EQ(again[0].second, std::vector<std::string>{"c[J]"});
}

TEST(Walk, PreviewWalkDoesNotMerge) {
    SongWorld world;
    world.writeList(entry(1, "a.json"));
    world.writeEncoded("song/a.json", onePeriod("c1[M],d1[M]", "c[L]"));
    SongManager* songs = SongManager::getInstance();
    songs->loadSong(1);
    std::vector<SongNoteModel*> seconds;
    // nextTile would merge these two notes of 4 beats into one tile; next() hands them out one by
    // one. The second note c[L] lasts 8 beats and starts under c1, so it comes with the first
    // call, and the second call must empty the list.
    EXPECT_EQ(songs->next(seconds)->getNoteStr(), "c1[M]");
    ASSERT_EQ(seconds.size(), 1u);
    EXPECT_EQ(songs->next(seconds)->getNoteStr(), "d1[M]");
    EXPECT_TRUE(seconds.empty());
    EXPECT_TRUE(songs->getIsSongFinished());
}

TEST(Walk, NoCurrentSongGivesNothing) {
    SongWorld world;
    SongManager* songs = SongManager::getInstance();
    std::vector<SongNoteModel*> seconds;
    SongNoteModel half;
    // The new world has destroyed the old manager and loadSong was not called, so both walks must
    // cope with having no song.
    EXPECT_EQ(songs->nextTile(seconds, half), nullptr);
    EXPECT_EQ(songs->next(seconds), nullptr);
    songs->reset();  // nothing to rewind
    EXPECT_FALSE(songs->getIsSongFinished());
}

TEST(NoteModel, CopiesAndRests) {
    SongWorld world;  // the engine's autorelease pool takes the new notes
    // & separates the names of a chord, and the duration letters add up: K and L are 16 and 8,
    // which gives the 24 beats and the length of 2 checked on the copy.
    SongNoteModel* chord = SongNoteModel::create("(c&#d)[KL]");
    chord->setTileIndex(3);
    SongNoteModel* copy = SongNoteModel::create(*chord);
    EXPECT_EQ(songtest::namesOf(copy), (std::vector<std::string>{"c", "#d"}));
    EXPECT_FLOAT_EQ(copy->getLength(), 2.0f);
    EXPECT_EQ(copy->getNoteBeats(), 24);
    EXPECT_EQ(copy->getTileIndex(), 3);
    EXPECT_EQ(copy->getNoteStr(), "(c&#d)[KL]");
    EXPECT_FALSE(copy->getIsEmpty());
    EXPECT_TRUE(SongNoteModel::create("O[M]")->getIsEmpty());
    // One "empty" name makes the whole chord a rest, even though c stands beside it.
    EXPECT_TRUE(SongNoteModel::create("(c&empty)[L]")->getIsEmpty());
    // A letter that is not a duration adds nothing: 8 + 8 for the two L, and 0 for X.
    EXPECT_EQ(SongNoteModel::getDurationByChar("LLX"), 16);
    world.app().step(1);
}

// Notes of one token share its parse; names or a text set on one of them
// stay with that note and the copies made of it afterwards.
TEST(NoteModel, NamesAndTextSetByHandStayWithTheirNote) {
    SongWorld world;
    SongNoteModel* first = SongNoteModel::create("(c1&e1)[L]");
    SongNoteModel* second = SongNoteModel::create("(c1&e1)[L]");
    // This copy is made before first is changed and after is made later, so the pair shows that a
    // copy takes the state of that moment and does not follow its source.
    SongNoteModel* before = SongNoteModel::create(*first);
    first->setNames({"g1"});
    first->setNoteStr("g1[L]");
    SongNoteModel* after = SongNoteModel::create(*first);
    const std::vector<std::string> chord = {"c1", "e1"};
    for (SongNoteModel* untouched : {second, before}) {
        EXPECT_EQ(songtest::namesOf(untouched), chord);
        EXPECT_EQ(untouched->getNoteStr(), "(c1&e1)[L]");
    }
    for (SongNoteModel* changed : {first, after}) {
        EXPECT_EQ(songtest::namesOf(changed), std::vector<std::string>{"g1"});
        EXPECT_EQ(changed->getNoteStr(), "g1[L]");
    }
    after->setNoteStr("a1[L]");  // its own again: the first keeps what it had
    EXPECT_EQ(first->getNoteStr(), "g1[L]");
    // Setting the text does not parse it again: after now reads "a1[L]" but keeps the name g1.
    // Code that changes a note by hand has to set both.
    EXPECT_EQ(songtest::namesOf(after), std::vector<std::string>{"g1"});
    second->copyFrom(*after);
    EXPECT_EQ(second->getNoteStr(), "a1[L]");
    // A note built without a token has no parse behind it, so its getters must give empty results,
    // and setNames must work without one.
    SongNoteModel blank;
    EXPECT_TRUE(blank.getNames().empty());
    EXPECT_EQ(blank.getNoteStr(), "");
    blank.setNames({"d1"});
    EXPECT_EQ(songtest::namesOf(blank), std::vector<std::string>{"d1"});
    world.app().step(1);  // the pool releases the notes; their shared parses go with the last
}

}  // namespace
