// The shipped song library: every song of the packaged catalogue loads,
// walks to its end and has 100-2000 main notes; the catalogue has the mix
// the screens rely on (one trial song, first-reward songs, every unlock kind,
// chart and hot songs, titles in all eighteen languages); prices rise with
// difficulty; the song guide's count of songs is the catalogue's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "language/MultiLanguageName.h"
#include "songs/SongTestSupport.h"

namespace {

TEST(Library, EverySongLoadsAndWalksToItsEnd) {
    songtest::SongWorld world(/*packagedResources=*/true);
    SongManager* songs = SongManager::getInstance();
    ASSERT_GE(songs->getSongCount(), 15);
    for (int i = 0; i < songs->getSongCount(); ++i) {
        SongModel* song = songs->getSongAt(i);
        // nextTile further down takes no song argument, so the walk depends on this call having
        // loaded the same song whose chapters are counted first.
        songs->loadSong(song->getID());
        ASSERT_TRUE(song->getIsSongLoaded()) << song->getFileName();
        EXPECT_GE(song->getChapterLength(), 3) << song->getFileName();
        int stored = 0;
        // Starting from 0 makes the first chapter prove a tempo above zero; after that the
        // comparison is strict, so two neighbouring chapters at the same tempo fail as well.
        int previousBpm = 0;
        for (SongChapterModel* chapter : song->getChapters()) {
            EXPECT_GT(chapter->getBPM(), previousBpm) << song->getFileName() << ": tempo rises";
            previousBpm = chapter->getBPM();
            for (SongPeriodModel* period : chapter->getPeriods()) {
                EXPECT_GE(period->getMainLength(), 1) << song->getFileName();
                // Sums the main notes over all periods of all chapters. This total is the
                // yardstick the tile walk is measured against below.
                stored += period->getMainLength();
            }
        }
        EXPECT_GE(stored, 100) << song->getFileName();
        EXPECT_LE(stored, 2000) << song->getFileName();

        // The tile walk hands out every main note once (a merged pair counts two).
        int walked = 0, longTiles = 0, doubleRows = 0;
        std::vector<SongNoteModel*> seconds;
        while (true) {
            // Declared inside the loop so that it starts afresh for each tile; text left over from
            // an earlier pair would otherwise be counted again.
            SongNoteModel half;
            SongNoteModel* main = songs->nextTile(seconds, half);
            if (!main) {
                break;
            }
            // The length follows the number of names in a token, not its duration: "(c&#d)[KL]"
            // parses to 2 and "[L]" to 0, so a tile without a name fails here.
            EXPECT_GT(main->getLength(), 0) << song->getFileName() << " " << main->getNoteStr();
            ++walked;
            // Text in the half marks a merged pair, whose second note has to be counted too. A
            // walk of 80 single tiles and 10 pairs therefore reaches 100.
            if (!half.getNoteStr().empty()) {
                ++walked;
                ++doubleRows;
            }
            if (main->getTileLength() >= 2) {
                ++longTiles;
            }
            // Stops a walk that never returns null: with 300 stored notes it ends as soon as the
            // count passes 300. Being an ASSERT it leaves the whole test, so later songs are not
            // checked.
            ASSERT_LE(walked, stored) << song->getFileName();
        }
        EXPECT_TRUE(songs->getIsSongFinished()) << song->getFileName();
        // The guard above catches notes handed out too often; this equality also catches a walk
        // that ends early and skips some.
        EXPECT_EQ(walked, stored) << song->getFileName();
        EXPECT_GT(longTiles, 0) << song->getFileName();
        EXPECT_GT(doubleRows, 0) << song->getFileName();
    }
}

TEST(Library, CatalogueHasTheMixTheScreensNeed) {
    songtest::SongWorld world(/*packagedResources=*/true);
    SongManager* songs = SongManager::getInstance();
    int trial = 0, firstReward = 0, chart = 0, hot = 0;
    std::set<int> unlockKinds, ids;
    for (int i = 0; i < songs->getSongCount(); ++i) {
        SongModel* song = songs->getSongAt(i);
        trial += song->getIsTrial();
        firstReward += song->getIsFirstReward();
        chart += song->getIsChart();
        hot += song->getIsHot();
        unlockKinds.insert(song->getUnlockType());
        // insert reports false in second when the ID is already in the set, so a duplicate fails
        // at its second appearance.
        EXPECT_TRUE(ids.insert(song->getID()).second) << song->getID();
        // The three crown thresholds must rise strictly, so equal neighbours fail.
        EXPECT_LT(song->getCrownScore(0), song->getCrownScore(1)) << song->getFileName();
        EXPECT_LT(song->getCrownScore(1), song->getCrownScore(2)) << song->getFileName();
        MultiLanguageName* t = song->getSongLanguage();
        ASSERT_NE(t, nullptr);
        for (const std::string& title :
             {t->getNameEN(), t->getNameCN(), t->getNameTW(), t->getNameFR(), t->getNameIT(),
              t->getNameDE(), t->getNameES(), t->getNameNL(), t->getNameRU(), t->getNameKR(),
              t->getNameJP(), t->getNameHU(), t->getNamePT(), t->getNameAR(), t->getNameNO(),
              t->getNamePL(), t->getNameVN(), t->getNameTH()}) {
            EXPECT_FALSE(title.empty()) << song->getFileName();
        }
    }
    EXPECT_EQ(trial, 1);
    EXPECT_GE(firstReward, 3);
    EXPECT_GE(chart, 2);
    EXPECT_GE(hot, 2);
    // Comparing whole sets works both ways: a kind that no song uses fails, and so does a kind
    // outside these four.
    EXPECT_EQ(unlockKinds, (std::set<int>{SONG_UNLOCK_FREE, SONG_UNLOCK_GOLD, SONG_UNLOCK_DIAMOND,
                                          SONG_UNLOCK_VIDEO}));
}

// Free and video songs are the easy end of the list; within one currency a
// dearer song is never clearly easier than a cheaper one; the hardest song
// costs something.
TEST(Library, PricesFollowDifficulty) {
    songtest::SongWorld world(/*packagedResources=*/true);
    SongManager* songs = SongManager::getInstance();
    // Song 0 seeds the search for the hardest one, so an empty catalogue has to stop here.
    ASSERT_GT(songs->getSongCount(), 0);
    SongModel* hardest = songs->getSongAt(0);
    for (int i = 0; i < songs->getSongCount(); ++i) {
        SongModel* a = songs->getSongAt(i);
        // With a strict comparison the earliest song wins a tie, and that one is held to the price
        // check at the end.
        if (a->getDifficult() > hardest->getDifficult()) {
            hardest = a;
        }
        const int type = a->getUnlockType();
        // These two kinds are held to a difficulty ceiling and then skip the price comparison,
        // which is meant for songs bought with a currency.
        if (type == SONG_UNLOCK_FREE || type == SONG_UNLOCK_VIDEO) {
            EXPECT_LE(a->getDifficult(), 1.2f) << a->getFileName();
            continue;
        }
        EXPECT_GT(a->getUnlockVal(), 0) << a->getFileName();
        for (int j = 0; j < songs->getSongCount(); ++j) {
            SongModel* b = songs->getSongAt(j);
            // Prices compare only within one unlock type. Equal prices are passed over, which also
            // keeps a song from being compared with itself.
            if (b->getUnlockType() == type && b->getUnlockVal() > a->getUnlockVal()) {
                // The dearer song may be easier by up to about 0.21. Against a cheaper song of
                // difficulty 2.0, one of 1.8 passes (2.01) and one of 1.7 fails (1.91).
                EXPECT_GE(b->getDifficult() + 0.21f, a->getDifficult())
                    << b->getFileName() << " costs more than " << a->getFileName();
            }
        }
    }
    EXPECT_TRUE(hardest->getUnlockType() == SONG_UNLOCK_GOLD ||
                hardest->getUnlockType() == SONG_UNLOCK_DIAMOND)
        << hardest->getFileName();
}

TEST(Library, GuideCountsTheShippedSongs) {
    songtest::SongWorld world(/*packagedResources=*/true);
    std::ifstream in(std::filesystem::path(CORVELLE_SOURCE_DIR) / "assets" / "songs" / "README.md");
    std::stringstream text;
    // Reads the guide in one go. If it cannot be opened the text stays empty, and the search below
    // then fails with its message.
    text << in.rdbuf();
    std::smatch count;
    // The match results hold iterators into this string, so it needs a name and must live until
    // count[1] has been read.
    const std::string guide = text.str();
    ASSERT_TRUE(std::regex_search(guide, count, std::regex("The library holds ([0-9]+) songs")))
        << "assets/songs/README.md no longer states how many songs there are";
    EXPECT_EQ(std::stoi(count[1]), SongManager::getInstance()->getSongCount());
}

}  // namespace
