// The player's own songs: MIDI files in "songs/" of the data folder join the
// catalogue after the shipped songs, free and marked, with records keyed by
// the file's content; files that give no song are logged and named in a
// host alert, and nothing else changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "MidiBytes.h"
#include "engine/testing/LogCapture.h"
#include "platform/CJavaHelper.h"
#include "platform/HostClasses.h"
#include "platform/InProcessHostTransport.h"
#include "songs/OwnSongLibrary.h"
#include "songs/SongTestSupport.h"

using songtest::entry;
using songtest::onePeriod;
using songtest::SongWorld;
namespace fs = std::filesystem;

namespace {

// Every test starts with two shipped songs, an empty alert list and a songs folder. A test writes
// files, calls restart() to play the next launch, then reads the catalogue and the record store
// through their singletons. Those singletons are replaced on restart, so pointers taken before it
// must not be used afterwards.
class OwnSongs : public ::testing::Test {
protected:
    void SetUp() override {
        m_world = std::make_unique<SongWorld>();
        m_world->writeList(entry(1, "a.json") + "," + entry(2, "b.json"));
        m_world->writeEncoded("song/a.json", onePeriod("c1[K]"));
        // Registered before any test triggers a scan, so the alerts a scan raises are collected in
        // m_alerts in the order they arrive.
        m_transport.registerMethod(kHostFunctionLibrary, "alert", "(Ljava/lang/String;)V",
                                   [this](const HostArgs& args) {
                                       m_alerts.push_back(std::get<std::string>(args.at(0)));
                                       return HostValue{};
                                   });
        CJavaHelper::setTransport(&m_transport);
        fs::create_directories(folder());
    }
    void TearDown() override {
        m_world.reset();
        // The helper holds a plain pointer to a member of this fixture, so it is cleared here,
        // before that member is destroyed.
        CJavaHelper::setTransport(nullptr);
    }
    static fs::path folder() { return OwnSongLibrary::folder(); }
    static void write(const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the whole file is on disk
        // before a scan can read it. Binary mode keeps the MIDI bytes unchanged on platforms that
        // translate line ends.
        std::ofstream(folder() / name, std::ios::binary | std::ios::trunc) << bytes;
    }
    // A fresh catalogue and record store, as at the next start, with the
    // own songs read.
    SongManager* restart() {
        SongWorld::resetSingletons();
        SongManager* songs = SongManager::getInstance();
        // The order matters: waiting ends the worker's reading, and the frame after it delivers
        // the result on the main loop. Without the frame the songs would not be listed yet.
        songs->waitForOwnScan();
        m_world->app().step();
        // EXPECT and not ASSERT, because gtest's fatal checks return without a value and this
        // helper has to return the manager.
        EXPECT_FALSE(songs->isScanningOwnSongs());
        return songs;
    }
    // Titles come from the record store and not from the catalogue, so a scan that updated just
    // one of the two would show up here. They stay in record order, which some tests compare.
    std::vector<std::string> ownTitles() {
        std::vector<std::string> titles;
        for (SongRecordModel* r : SongRecordManager::getInstance()->getRecords()) {
            if (r->getIsOwnSong()) {
                titles.push_back(r->getTitle());
            }
        }
        return titles;
    }

    std::unique_ptr<SongWorld> m_world;
    InProcessHostTransport m_transport;
    std::vector<std::string> m_alerts;
};

TEST_F(OwnSongs, JoinAfterTheShippedSongsFreeMarkedAndPlayable) {
    SongManager* songs = SongManager::getInstance();
    SongRecordManager::getInstance();  // the store exists before they arrive
    write("my_tune.mid", miditest::tuneFormat1());
    int changed = 0;
    engine::Node* observer = engine::Node::create();
    engine::NotificationCenter::getInstance()->addObserver(
        observer, [&changed](engine::Ref*) { ++changed; },
        SongManager::kSongListChangedNotification);
    songs->scanOwnSongs();
    EXPECT_EQ(songs->getSongCount(), 2);  // nothing yet: the folder is read on a worker
    songs->waitForOwnScan();
    m_world->app().step();
    // The callback refers to the local counter, so it has to be removed before the test's scope
    // ends.
    engine::NotificationCenter::getInstance()->removeAllObservers(observer);
    // One finished scan gives one notification.
    EXPECT_EQ(changed, 1);

    ASSERT_EQ(songs->getSongCount(), 3);
    SongModel* own = songs->getSongAt(2);
    EXPECT_TRUE(own->isOwnSong());
    EXPECT_TRUE(OwnSongLibrary::isOwnSongId(own->getID()));
    EXPECT_EQ(own->getUnlockType(), SONG_UNLOCK_FREE);
    const auto& records = SongRecordManager::getInstance()->getRecords();
    // Fatal, because records[2] below would read past the end of a shorter list.
    ASSERT_EQ(records.size(), 3u);
    SongRecordModel* record = records[2];
    EXPECT_EQ(record->getID(), own->getID());
    EXPECT_TRUE(record->getIsOwnSong());
    EXPECT_FALSE(records[0]->getIsOwnSong());
    EXPECT_TRUE(record->isAvailableForPlay());
    // The title is the file name without its extension and with the underscore turned into a
    // space.
    EXPECT_EQ(record->getTitle(), "my tune");
    // The exact thresholds are left open, but they must rise strictly: two equal ones would award
    // two crowns at the same score.
    EXPECT_LT(record->getCrownScore(0), record->getCrownScore(1));
    EXPECT_LT(record->getCrownScore(1), record->getCrownScore(2));

    // It plays like a shipped song: 16 quarter tiles (one a chord) over a bass.
    songs->loadSong(own->getID());
    ASSERT_TRUE(own->getIsSongLoaded());
    std::vector<SongNoteModel*> second;
    SongNoteModel half;
    int tiles = 0, chords = 0, seconds = 0;
    // A null tile ends the song. The sum of second.size() is right only if nextTile refills the
    // list for each tile instead of adding to it; leftovers would push the total past 8.
    while (SongNoteModel* note = songs->nextTile(second, half)) {
        ++tiles;
        // A length of 3 means three names sounding in one tile, and the comparison adds 1 for such
        // a tile and 0 for others.
        chords += note->getLength() == 3;
        seconds += int(second.size());
    }
    EXPECT_EQ(tiles, 16);
    EXPECT_EQ(chords, 1);
    EXPECT_EQ(seconds, 8);
    EXPECT_TRUE(songs->getIsSongFinished());
}

TEST_F(OwnSongs, ARenamedFileKeepsItsRecordAndARemovedOneKeepsItStored) {
    write("first name.mid", miditest::tuneFormat1());
    restart();
    // Own songs follow the shipped ones and there is one own file, so the last record is its
    // record. The ID is kept instead of the pointer because it has to outlive the restarts.
    const int id = SongRecordManager::getInstance()->getRecords().back()->getID();
    ASSERT_TRUE(SongRecordManager::getInstance()->saveBestScore(id, 42));

    // The byte 0xE9 opens a multi-byte UTF-8 sequence that the following dot cannot continue, so
    // the title gets the replacement character U+FFFD in its place. The dot also ends the hex
    // escape in the literal.
    fs::rename(folder() / "first name.mid", folder() / "second name\xE9.mid");  // not UTF-8
    restart();
    SongRecordModel* record = SongRecordManager::getInstance()->getRecord(id);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getBestScore(), 42);
    EXPECT_EQ(record->getTitle(), "second name\uFFFD");

    fs::remove(folder() / "second name\xE9.mid");
    restart();
    // The record leaves the list with its file, yet its stored text stays: the same bytes under a
    // third name below get the same ID and find the score of 42 again.
    EXPECT_EQ(SongRecordManager::getInstance()->getRecord(id), nullptr);
    EXPECT_EQ(SongManager::getInstance()->getSongCount(), 2);

    write("back again.mid", miditest::tuneFormat1());
    restart();
    ASSERT_NE(SongRecordManager::getInstance()->getRecord(id), nullptr);
    EXPECT_EQ(SongRecordManager::getInstance()->getRecord(id)->getBestScore(), 42);
}

TEST_F(OwnSongs, AReplacedManagersScanDoesNotReachTheNewOne) {
    write("gone.mid", miditest::tuneFormat1());
    SongManager::getInstance()->waitForOwnScan();  // its completion waits for a frame
    // The first manager is dropped while its finished scan is still undelivered. The file is
    // deleted next, so a third song could come only from that old result. The frame inside
    // restart() gives it the chance to arrive.
    SongWorld::resetSingletons();
    fs::remove(folder() / "gone.mid");
    SongManager* songs = restart();
    EXPECT_EQ(songs->getSongCount(), 2);
    EXPECT_TRUE(ownTitles().empty());
}

TEST_F(OwnSongs, AShippedEntryInTheOwnSongRangeIsLeftOut) {
    // Were it listed, it would read an own song's stored record as its own.
    m_world->writeList(entry(OwnSongLibrary::kFirstOwnSongId, "a.json") + "," + entry(2, "b.json"));
    ::testing::internal::CaptureStderr();
    SongManager* songs = restart();
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(songs->getSongCount(), 1);
    EXPECT_EQ(songs->getSongAt(0)->getID(), 2);
    EXPECT_NE(log.find("the IDs from there up are the player's own songs"), std::string::npos)
        << log;
}

TEST_F(OwnSongs, FilesThatGiveNoSongAreSkippedWithOneLineAndOneAlertEach) {
    const std::string tune = miditest::tuneFormat1();
    miditest::Track drums;
    // The last argument, 9, is the zero-based channel that General MIDI keeps for percussion, so
    // this track has notes but no melody.
    drums.note(0, 240, 36, 9).note(480, 240, 38, 9);
    miditest::Track conductor, melody;
    conductor.tempo(0, 4000);
    melody.note(0, 480, 72);
    write("good.mid", tune);
    // Files are taken in name order, so "copy of good.mid" comes before "good.mid" and is the one
    // listed. The later file is logged as the same song and raises no alert.
    write("copy of good.mid", tune);  // the same song: listed once
    write("notes.txt", "just some text");
    // The start of the file is intact, so it is recognised as MIDI and reported as damaged, unlike
    // notes.txt.
    write("cut.mid", tune.substr(0, tune.size() - 20));
    write("silent.mid", miditest::file(1, {miditest::Track{}}));
    write("drums.mid", miditest::file(0, {drums}));
    write("fast.mid", miditest::file(1, {conductor, melody}));
    fs::create_directories(folder() / "a folder");
    write(".hidden.mid", "not read");

    engine::testing::LogCapture log;
    restart();
    EXPECT_EQ(ownTitles(), (std::vector<std::string>{"copy of good"}));
    EXPECT_EQ(SongManager::getInstance()->getSongAt(0)->getID(), 1);  // the shipped ones stay
    EXPECT_EQ(SongManager::getInstance()->getSongAt(1)->getID(), 2);
    const struct {
        const char* file;
        const char* why;
    } skipped[] = {
        {"notes.txt", "not a MIDI file"}, {"cut.mid", "damaged"},
        {"silent.mid", "has no notes"},   {"drums.mid", "no notes apart from drums"},
        {"fast.mid", "no playable song"},
    };
    // The exact count also proves that the duplicate, the subfolder and the hidden file raise no
    // alert.
    ASSERT_EQ(m_alerts.size(), std::size(skipped));
    for (size_t i = 0; i < std::size(skipped); ++i) {
        int lines = 0;
        for (const auto& line : log.lines()) {
            // The space after the file name makes the whole name match. A line counts when it
            // holds both the name and the reason, and exactly one such line is wanted per file.
            lines += line.text.find(std::string("songs/") + skipped[i].file + " ") !=
                         std::string::npos &&
                     line.text.find(skipped[i].why) != std::string::npos;
        }
        EXPECT_EQ(lines, 1) << skipped[i].file;
        bool alerted = false;
        for (const std::string& alert : m_alerts) {
            alerted |= alert.find(skipped[i].file) != std::string::npos;
        }
        EXPECT_TRUE(alerted) << skipped[i].file;
    }
    EXPECT_TRUE(log.contains("good.mid is the same song as songs/copy of good.mid"));

    // A later scan (the game back in the foreground) adds a file dropped
    // meanwhile and tells nothing again about the others.
    write("new_one.mid", miditest::tuneFormat1(90));
    const size_t linesBefore = log.lines().size();
    SongManager::rescanOwnSongs();
    SongManager::getInstance()->waitForOwnScan();
    m_world->app().step();
    EXPECT_EQ(ownTitles(), (std::vector<std::string>{"copy of good", "new one"}));
    EXPECT_EQ(m_alerts.size(), std::size(skipped));
    // One new line, for the new file, shows that the files reported earlier stay quiet. The check
    // is fatal because the next one reads the last line.
    ASSERT_EQ(log.lines().size(), linesBefore + 1);
    EXPECT_NE(log.lines().back().text.find("songs/new_one.mid is in the song list"),
              std::string::npos);
}

TEST_F(OwnSongs, ImportCopiesOnlyReadableMidiFiles) {
    const fs::path outside = m_world->root() / "outside";
    fs::create_directories(outside);
    std::ofstream(outside / "piece.mid", std::ios::binary) << miditest::tuneFormat1();
    std::ofstream(outside / "piece.txt", std::ios::binary) << "hello";
    std::ofstream(outside / "other.mid", std::ios::binary) << miditest::tuneFormat1(90);
    // importFile takes the data folder and not the songs folder, hence the steps upwards. A
    // trailing separator counts as one step: the parent of "x/songs/" is "x/songs".
    const std::string data = fs::path(folder()).parent_path().parent_path().string();
    std::string message;

    EXPECT_FALSE(OwnSongLibrary::importFile((outside / "piece.txt").string(), data, message));
    EXPECT_NE(message.find("not a MIDI file"), std::string::npos) << message;
    EXPECT_FALSE(OwnSongLibrary::importFile((outside / "missing.mid").string(), data, message));
    EXPECT_NE(message.find("cannot be imported"), std::string::npos) << message;

    ASSERT_TRUE(OwnSongLibrary::importFile((outside / "piece.mid").string(), data, message));
    EXPECT_TRUE(fs::exists(folder() / "piece.mid")) << message;
    // Again: the song is there already; another piece of the same name is kept beside it.
    ASSERT_TRUE(OwnSongLibrary::importFile((outside / "piece.mid").string(), data, message));
    // A repeated import succeeds without a second copy, and only the message tells the two
    // outcomes apart.
    EXPECT_NE(message.find("already"), std::string::npos) << message;
    // The rename overwrites the old piece.mid, so the next import brings different content under a
    // name already taken, and it is stored as "piece (2).mid".
    fs::rename(outside / "other.mid", outside / "piece.mid");
    ASSERT_TRUE(OwnSongLibrary::importFile((outside / "piece.mid").string(), data, message));
    EXPECT_TRUE(fs::exists(folder() / "piece (2).mid")) << message;

    restart();
    // The order is that of the file names, not of the titles: in "piece (2).mid" the space sorts
    // before the dot of "piece.mid".
    EXPECT_EQ(ownTitles(), (std::vector<std::string>{"piece (2)", "piece"}));
}

}  // namespace
