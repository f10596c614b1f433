// The player's own songs through the whole game: MIDI files written into a
// fresh data folder's songs/ (format 0 and format 1, each with drums, chords
// and a tempo change) are in the song list after the shipped songs,
// marked and free; one is played by the built-in player through its last
// tile into the results and its record is stored; a damaged file and a text
// file are skipped, each with a log line and a host alert. The list is saved
// as build/<tree>/frames/own_songs_list.png to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>

#include "../songs/MidiBytes.h"
#include "DesktopTestSupport.h"
#include "app/AppDelegate.h"
#include "app/GameData.h"
#include "dialogs/RateData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/engine.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestApp.h"
#include "gameplay/BlocksLayer.h"
#include "gameplay/GameScene.h"
#include "gui/qelUITableView.h"
#include "hosts/desktop/AutoPlayer.h"
#include "platform/CJavaHelper.h"
#include "platform/HostTransport.h"
#include "progression/SignInManager.h"
#include "screens/HomeScene.h"
#include "screens/LevelLayer.h"
#include "screens/SongSelectItem.h"
#include "songs/OwnSongLibrary.h"
#include "songs/SongManager.h"
#include "songs/SongRecordManager.h"
#include "songs/SongRecordModel.h"

namespace fs = std::filesystem;

namespace {

// Every method present, no rewarded video ready; alerts are kept.
class AlertHost : public test_support::SilentHost {
public:
    bool callStatic(const std::string& cls, const std::string& method, const std::string& sig,
                    const HostArgs& args, HostValue* result) override {
        if (method == "alert" && !args.empty()) {
            if (auto* text = std::get_if<std::string>(&args[0])) {
                alerts.push_back(*text);
            }
        }
        return SilentHost::callStatic(cls, method, sig, args, result);
    }
    std::vector<std::string> alerts;
};

// Format 0, 3/4: a waltz melody with chords on channel 0, a bass on
// channel 1, a drum on channel 10; 96 beats per minute, 132 from bar 5.
std::string waltzFormat0() {
    miditest::Track t;
    t.tempo(0, 96).timeSignature(0, 3, 2).tempo(4 * 1440, 132);
    const int melody[] = {76, 79, 84, 83, 79, 76, 74, 77, 81, 79, 76, 72};
    for (int bar = 0; bar < 8; ++bar) {
        const uint32_t at = uint32_t(bar) * 1440;
        t.note(at, 480, melody[(bar * 3) % 12]);
        t.chord(at + 480, 480, {melody[(bar * 3 + 1) % 12], 67}, 0);
        t.note(at + 960, 480, melody[(bar * 3 + 2) % 12]);
        t.note(at, 1440, bar % 2 ? 43 : 48, 1);
        t.note(at, 120, 42, 9);
        t.note(at + 480, 120, 42, 9);
    }
    return miditest::file(0, {t});
}

// Format 1, 4/4: a conductor track (100 beats per minute, 140 from bar 3),
// a treble melody of quarters with a chord in bar 2, a bass, and a drum
// track on channel 10.
std::string morningFormat1() {
    miditest::Track conductor;
    conductor.tempo(0, 100).timeSignature(0, 4, 2).tempo(2 * 1920, 140);
    miditest::Track melody, bass, drums;
    const int tune[] = {72, 74, 76, 77, 79, 77, 0, 74, 72, 74, 76, 72, 74, 76, 79, 72};
    for (uint32_t i = 0; i < 16; ++i) {
        if (tune[i] == 0) {
            melody.chord(i * 480, 480, {72, 76, 79});
        } else {
            melody.note(i * 480, 480, tune[i]);
        }
        drums.note(i * 480, 60, i % 2 ? 38 : 36, 9);
    }
    for (uint32_t i = 0; i < 8; ++i) {
        bass.note(i * 960, 960, i % 2 ? 43 : 48, 1);
    }
    return miditest::file(1, {conductor, melody, bass, drums});
}

class OwnSongsPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::startReturningPlayer(&m_host);
        SongManager::destroyInstance();  // read again with this data folder's songs

        const fs::path songs = OwnSongLibrary::folder();
        fs::create_directories(songs);
        const std::string tune = morningFormat1();
        std::ofstream(songs / "Waltz_for_Mia.mid", std::ios::binary) << waltzFormat0();
        std::ofstream(songs / "Morning_Tune.mid", std::ios::binary) << tune;
        std::ofstream(songs / "broken.mid", std::ios::binary) << tune.substr(0, 60);
        std::ofstream(songs / "readme.txt", std::ios::binary) << "put MIDI files here";
    }
    void TearDown() override {
        test_support::endReturningPlayer();
        SongManager::destroyInstance();
    }
    std::string running() const {
        engine::Scene* scene = m_app.runningScene();
        return scene != nullptr ? scene->getName() : "";
    }
    void tapAt(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        m_app.tap(engine::testing::TestApp::worldCenter(node), 1);
        m_app.step(2);
    }
    // The visible row showing record below the running scene, or null.
    SongSelectItem* rowOf(const SongRecordModel* record) const {
        return desktop_test::findSongRow(m_app.runningScene(), [record](const SongSelectItem& row) {
            return row.getRecord() == record && row.isVisible();
        });
    }

    engine::testing::TestApp m_app{360, 640, 720, 1280};
    AppDelegate m_delegate;
    AlertHost m_host;
};

TEST_F(OwnSongsPlayTest, OwnSongsAreListedMarkedAndPlayThroughToTheirRecord) {
    engine::testing::LogCapture log;
    ASSERT_TRUE(m_app.launch(m_delegate));
    ASSERT_TRUE(m_app.stepUntil([this] { return running() == "HomeScene"; }, 300));
    SongManager* songs = SongManager::getInstance();
    songs->setIsNotesPreloaded(true);
    songs->waitForOwnScan();
    m_app.step(2);
    ASSERT_FALSE(songs->isScanningOwnSongs());

    // Skipped: one line and one alert each, naming the file.
    for (const char* file : {"broken.mid", "readme.txt"}) {
        int lines = 0;
        for (const auto& line : log.lines()) {
            lines +=
                line.text.find(std::string("songs/") + file + " is not added") != std::string::npos;
        }
        EXPECT_EQ(lines, 1) << file;
        EXPECT_EQ(std::count_if(
                      m_host.alerts.begin(), m_host.alerts.end(),
                      [file](const std::string& a) { return a.find(file) != std::string::npos; }),
                  1)
            << file;
    }

    // After every shipped song: the two own songs, in file name order.
    const auto& records = SongRecordManager::getInstance()->getRecords();
    ASSERT_GE(records.size(), 3u);
    SongRecordModel* morning = records[records.size() - 2];
    SongRecordModel* waltz = records.back();
    ASSERT_TRUE(morning->getIsOwnSong());
    ASSERT_TRUE(waltz->getIsOwnSong());
    EXPECT_FALSE(records[records.size() - 3]->getIsOwnSong());
    EXPECT_EQ(morning->getTitle(), "Morning Tune");
    EXPECT_EQ(waltz->getTitle(), "Waltz for Mia");

    ASSERT_TRUE(m_app.stepUntil([this] { return m_app.find("HomeScene/signin") != nullptr; }, 30));
    m_app.key(6);  // the sign-in offer closes
    m_app.step(2);
    auto* home = dynamic_cast<HomeScene*>(m_app.runningScene());
    ASSERT_NE(home, nullptr);
    engine::extension::TableView* view =
        engine::testing::TestApp::findBelow<qelUITableView>(home, "table")->getTableView();
    view->setContentOffset(engine::Vec2(0, 0));  // the end of the list
    m_app.step(2);
    for (SongRecordModel* own : {morning, waltz}) {
        SongSelectItem* row = rowOf(own);
        ASSERT_NE(row, nullptr) << own->getTitle();
        EXPECT_TRUE(row->getChildByName("own")->isVisible());
        EXPECT_TRUE(row->getChildByName("start")->isVisible());
    }
    const auto dir = fs::path(CORVELLE_BINARY_DIR) / "frames";
    fs::create_directories(dir);
    EXPECT_TRUE(m_app.saveFrame((dir / "own_songs_list.png").string()));

    // The format-1 song: sixteen tiles in two chapters (its tempo change),
    // then the built-in player misses in the bonus stretch, after the song
    // is done.
    tapAt(rowOf(morning)->getChildByName("start"));
    auto* run = dynamic_cast<GameScene*>(m_app.runningScene());
    ASSERT_NE(run, nullptr) << running();
    EXPECT_EQ(songs->getCurSongID(), morning->getID());
    ASSERT_NE(songs->getSong(), nullptr);
    ASSERT_EQ(songs->getSong()->getChapters().size(), 2u);
    EXPECT_EQ(songs->getSong()->getChapter(0)->getBPM(), 100);
    EXPECT_EQ(songs->getSong()->getChapter(1)->getBPM(), 140);
    AutoPlayer player(m_app.view(), 24);
    BlocksLayer* field = run->getField();
    field->retain();
    for (int i = 0; i < 60 * 120 && !field->getIsGameOver(); ++i) {
        player.beforeFrame();
        m_app.step(1);
        player.afterFrame();
    }
    ASSERT_TRUE(field->getIsGameOver());
    const int score = field->getScoreTotal();
    field->release();
    ASSERT_TRUE(m_app.stepUntil([this] { return running() == "GameOverScene"; }, 600));

    EXPECT_TRUE(morning->getIsPlayed());
    EXPECT_EQ(morning->getBestScore(), score);
    EXPECT_GE(morning->getCrownCount(), 3);  // a clean play to the end earns every crown
    const std::string key = "song_record_" + std::to_string(morning->getID());
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey(key.c_str(), ""),
              "0;" + std::to_string(score) + ";0;1;1");
}

}  // namespace
