// Note playback through a recording host and the recording audio backend:
// the sound switch, the preload gate, the click melody, gliding timing,
// chords, rests and the listen preview's notifications.
#include <gtest/gtest.h>

#include "app/GameData.h"
#include "platform/CJavaHelper.h"
#include "platform/HostCallbacks.h"
#include "platform/HostClasses.h"
#include "platform/InProcessHostTransport.h"
#include "songs/SongTestSupport.h"

using songtest::entry;
using songtest::onePeriod;
using songtest::SongWorld;

namespace {

// The host's note player, recording each sample path with the clock time.
class RecordingHost {
public:
    // Registers both host methods before the transport is installed, so no call can reach it half
    // set up. Each playSound call adds one path and one time.
    RecordingHost() {
        m_transport.registerMethod(kHostSoundNotePlayer, "playSound", "(Ljava/lang/String;)V",
                                   [this](const HostArgs& args) {
                                       played.push_back(std::get<std::string>(args.at(0)));
                                       times.push_back(engine::Clock::monotonic());
                                       return HostValue{};
                                   });
        m_transport.registerMethod(kHostSoundNotePlayer, "startPreload", "()V",
                                   [this](const HostArgs&) {
                                       ++preloadRequests;
                                       return HostValue{};
                                   });
        CJavaHelper::setTransport(&m_transport);
    }
    // The body runs before m_transport is destroyed, so the helper never keeps a pointer to a dead
    // transport.
    ~RecordingHost() { CJavaHelper::setTransport(nullptr); }

    std::vector<std::string> played;
    // Runs parallel to played: times[i] belongs to played[i]. A test that clears played alone can
    // no longer pair the two.
    std::vector<double> times;
    int preloadRequests = 0;

private:
    InProcessHostTransport m_transport;
};

// Time stands still in these tests unless frames() moves it, so a note's recorded time tells which
// frame played it. Host samples land in m_host and effects in m_audio. m_host is declared after
// m_world and so is destroyed first, which removes the transport while the world still exists.
class Playback : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Clock::setFixedTime(1'700'000'000.0);
        // The audio engine takes ownership of the backend; m_audio is a borrowed pointer for
        // reading the recorded calls. The cast holds because the backend was created with that
        // type in the same statement.
        m_audio = static_cast<engine::RecordingAudioBackend*>(
            engine::AudioEngine::setBackend(std::make_unique<engine::RecordingAudioBackend>()));
        // Set before every test, because one of them switches the sound off.
        GameData::getInstance()->setIsVoiceEnable(true);
    }
    void TearDown() override { engine::Clock::clearFixedTime(); }

    // Plays the part of the host's report that the samples are loaded. Tests call it first unless
    // the gate itself is under test.
    void preload() { SongManager::getInstance()->onPreloadCompleted(); }
    // Runs frames of 1/60 s with the clock moving along.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            // The clock moves before the step, so whatever a frame plays is stamped with that
            // frame's end. The first frame after a start is therefore at 1/60 s, not at 0.
            engine::Clock::advance(1.0 / 60);
            m_world.app().step(1, 1.0f / 60);
        }
    }

    SongWorld m_world;
    RecordingHost m_host;
    engine::RecordingAudioBackend* m_audio = nullptr;
};

TEST_F(Playback, SoundSwitchOffSilencesEverything) {
    // The samples are reported as loaded first, so the silence below comes from the sound switch
    // and not from the preload gate. Even the effect forced with true has to stay silent.
    preload();
    GameData::getInstance()->setIsVoiceEnable(false);
    SongManager* songs = SongManager::getInstance();
    songs->playNote(SongNoteModel::create("(c1&e1)[L]"));
    songs->playClickEffect();
    songs->playEffect("audio/sign_in.mp3", true);
    songs->playErrorEffect();
    EXPECT_TRUE(m_host.played.empty());
    EXPECT_TRUE(m_audio->playedEffects().empty());
}

TEST_F(Playback, APreloadReportBeforeTheManagerExistsIsKeptForIt) {
    SongManager::destroyInstance();
    HostCallbacks::setPreloadCompletedHandler(nullptr);  // as before the first manager
    HostCallbacks::onPreloadCompleted();
    // This frame passes with no manager present; the report has to survive it and reach the one
    // created next.
    frames(1);
    SongManager::getInstance();  // made after the report: it is handed over on the main loop
    frames(1);
    EXPECT_TRUE(SongManager::getInstance()->getIsNotesPreloaded());
    SongManager::getInstance()->playNote(SongNoteModel::create("c1[L]"));
    EXPECT_EQ(m_host.played, std::vector<std::string>{"music/c1.mp3"});
    // Taken once: a later manager waits for a report of its own.
    SongManager::destroyInstance();
    HostCallbacks::setPreloadCompletedHandler(nullptr);
    SongManager::getInstance();
    frames(1);
    EXPECT_FALSE(SongManager::getInstance()->getIsNotesPreloaded());
}

TEST_F(Playback, NothingButForcedEffectsBeforePreload) {
    SongManager* songs = SongManager::getInstance();
    songs->startPreloadingNotes();
    // The request has gone out but nothing has reported back, so the gate is still closed for the
    // calls that follow.
    EXPECT_EQ(m_host.preloadRequests, 1);
    songs->playNote(SongNoteModel::create("c1[L]"));
    songs->playClickEffect();
    songs->playErrorEffect();
    EXPECT_TRUE(m_host.played.empty());
    // The flag true lets this effect pass the preload gate.
    songs->playEffect("audio/sign_in.mp3", true);
    EXPECT_EQ(m_audio->playedEffects(), std::vector<std::string>{"audio/sign_in.mp3"});

    int preloads = 0;
    struct Observer : engine::Ref {
    } observer;
    engine::NotificationCenter::getInstance()->addObserver(
        &observer, [&](engine::Ref*) { ++preloads; }, "preload", nullptr);
    songs->onPreloadCompleted();
    // The observer lives on the stack and its callback refers to a local counter, so it must be
    // removed before either goes out of scope.
    engine::NotificationCenter::getInstance()->removeAllObservers(&observer);
    EXPECT_EQ(preloads, 1);
    EXPECT_TRUE(songs->getIsNotesPreloaded());
    songs->playNote(SongNoteModel::create("c1[L]"));
    songs->playErrorEffect();
    // There is a single c1 although it was played twice: the note from before the report was
    // dropped and not queued. The error sound goes to the audio backend, so it does not appear in
    // this list.
    EXPECT_EQ(m_host.played, std::vector<std::string>{"music/c1.mp3"});
    EXPECT_EQ(m_audio->playedEffects().back(), "audio/error_piano.mp3");
    const engine::AudioCall& call = m_audio->getCalls().back();
    EXPECT_FALSE(call.loop);
    EXPECT_FLOAT_EQ(call.pitch, 1.0f);
    EXPECT_FLOAT_EQ(call.pan, 0.0f);
    EXPECT_FLOAT_EQ(call.gain, 1.0f);
}

TEST_F(Playback, TwelveClicksPlayTheMelodyAndStartAgain) {
    preload();
    // No frame runs between the clicks, so the melody moves on by one note per call and not with
    // time.
    for (int i = 0; i < 12; ++i) {
        SongManager::getInstance()->playClickEffect();
    }
    const std::vector<std::string> expected = {"music/e2.mp3", "music/e2.mp3", "music/g2.mp3",
                                               "music/a2.mp3", "music/c3.mp3", "music/c3.mp3",
                                               "music/a2.mp3", "music/g2.mp3", "music/g2.mp3",
                                               "music/a2.mp3", "music/g2.mp3", "music/e2.mp3"};
    EXPECT_EQ(m_host.played, expected);
}

TEST_F(Playback, ChordsSoundAtOnceAndRestsNotAtAll) {
    preload();
    SongManager* songs = SongManager::getInstance();
    songs->playNote(SongNoteModel::create("(c1&e1&g1)[L]"));
    // Checked without running a frame, so the three names must have been sent during the call
    // itself.
    EXPECT_EQ(m_host.played,
              (std::vector<std::string>{"music/c1.mp3", "music/e1.mp3", "music/g1.mp3"}));
    m_host.played.clear();
    songs->playNote(SongNoteModel::create("O[L]"));
    // One "mute" silences the whole chord, c1 included.
    songs->playNote(SongNoteModel::create("(c1&mute)[L]"));
    songs->playNote(nullptr);
    // Half a second of frames, so that a note merely delayed would be caught too.
    frames(30);
    EXPECT_TRUE(m_host.played.empty());
    // Names that would leave the samples' folder have no sample.
    songs->playNote(SongNoteModel::create("(../../../../tmp/evil&a/b&..&c1)[L]"));
    // Here the bad names are left out one by one and c1 still sounds, unlike with "mute" above.
    EXPECT_EQ(m_host.played, std::vector<std::string>{"music/c1.mp3"});
}

TEST_F(Playback, GlidingNamesFollowEachOtherAtATenthOfASecond) {
    preload();
    double start = engine::Clock::monotonic();
    SongManager::getInstance()->playNote(SongNoteModel::create("c1~e1~g1[L]"));
    // The first name sounds within the call; the other two wait for frames.
    ASSERT_EQ(m_host.played.size(), 1u);
    frames(40);
    ASSERT_EQ(m_host.played,
              (std::vector<std::string>{"music/c1.mp3", "music/e1.mp3", "music/g1.mp3"}));
    EXPECT_DOUBLE_EQ(m_host.times[0], start);
    // A gap of 0.1 s is six frames. A note can sound only on a frame, so the tolerance is one and
    // a half frames, 0.025 s.
    EXPECT_NEAR(m_host.times[1] - m_host.times[0], 0.1, 1.5 / 60);
    EXPECT_NEAR(m_host.times[2] - m_host.times[1], 0.1, 1.5 / 60);
}

TEST_F(Playback, PreviewPlaysTheSongAndAnnouncesItsEnd) {
    m_world.writeList(entry(1, "a.json"));
    // Three tiles of 0.25 s at 120 BPM; second notes under the first tile.
    m_world.writeEncoded("song/a.json", onePeriod("c1[L],d1[L],e1[L]", "c[M],e[M],g[L],c[L]", 120));
    preload();
    std::vector<std::string> notices;
    struct Observer : engine::Ref {
    } observer;
    auto* center = engine::NotificationCenter::getInstance();
    SongManager* songs = SongManager::getInstance();
    center->addObserver(
        &observer,
        [&](engine::Ref*) {
            // The state is read inside the callback, which proves that it has already changed when
            // the notification is sent.
            notices.push_back(songs->getIsInListen() ? "listen:on" : "listen:off");
        },
        "listen", nullptr);
    center->addObserver(
        &observer, [&](engine::Ref*) { notices.push_back("listen_finish"); }, "listen_finish",
        nullptr);
    double start = engine::Clock::monotonic();
    songs->playSong(1);
    EXPECT_TRUE(songs->getIsInListen());
    // 90 frames are 1.5 s, twice the song's 0.75 s, which leaves room for the end notices.
    frames(90);
    center->removeAllObservers(&observer);
    EXPECT_EQ(notices, (std::vector<std::string>{"listen:on", "listen:off", "listen_finish"}));
    EXPECT_FALSE(songs->getIsInListen());
    // Main notes 0.25 s apart; the second note after the first of a tile waits
    // its own play time; the next tile's second notes sound with that tile.
    auto timeOf = [&](const std::string& path, int nth = 0) {
        for (size_t i = 0; i < m_host.played.size(); ++i) {
            // The counter drops only when the path matches, because && stops earlier otherwise.
            // With nth = 1, the first "music/c.mp3" compares 1 with 0 and is passed over, and the
            // second one is returned. A path that was not played gives -1, which fails the checks
            // below.
            if (m_host.played[i] == path && nth-- == 0) {
                return m_host.times[i] - start;
            }
        }
        return -1.0;
    };
    EXPECT_NEAR(timeOf("music/c1.mp3"), 1.0 / 60, 1.0 / 60);
    EXPECT_NEAR(timeOf("music/d1.mp3"), 0.25, 1.5 / 60);
    EXPECT_NEAR(timeOf("music/e1.mp3"), 0.5, 1.5 / 60);
    // The tiny tolerance demands the same frame, not just a neighbouring one.
    EXPECT_NEAR(timeOf("music/c.mp3"), timeOf("music/c1.mp3"), 1e-9);
    EXPECT_NEAR(timeOf("music/e.mp3") - timeOf("music/c.mp3"), 0.125, 1.5 / 60);
    EXPECT_NEAR(timeOf("music/g.mp3"), timeOf("music/d1.mp3"), 1e-9);
    EXPECT_NEAR(timeOf("music/c.mp3", 1), timeOf("music/e1.mp3"), 1e-9);
}

TEST_F(Playback, StoppingThePreviewEndsItWithoutFinishing) {
    m_world.writeList(entry(1, "a.json"));
    m_world.writeEncoded("song/a.json", onePeriod("c1[K],d1[K],e1[K],f1[K]"));
    preload();
    SongManager* songs = SongManager::getInstance();
    int finished = 0;
    struct Observer : engine::Ref {
    } observer;
    engine::NotificationCenter::getInstance()->addObserver(
        &observer, [&](engine::Ref*) { ++finished; }, "listen_finish", nullptr);
    songs->playSong(1);
    frames(20);
    songs->stopPlaySong();
    // The count is taken after the stop and compared two seconds later, so a note still scheduled
    // would change it.
    size_t heard = m_host.played.size();
    frames(120);
    engine::NotificationCenter::getInstance()->removeAllObservers(&observer);
    EXPECT_EQ(m_host.played.size(), heard);
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(songs->getIsInListen());
    // A preview of an unknown song ends at once.
    songs->playSong(42);
    frames(2);
    EXPECT_FALSE(songs->getIsInListen());
}

}  // namespace
