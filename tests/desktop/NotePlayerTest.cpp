// The desktop note player on SDL's dummy audio driver (still mixes).
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "hosts/desktop/NotePlayer.h"

namespace fs = std::filesystem;

namespace {

// A mono 16-bit WAV of `seconds` of a sine tone.
std::vector<uint8_t> makeWav(double seconds, double hz) {
    // Frames are cut to a whole number: 0.05 s at 48000 Hz gives 2400 samples, so 4800 bytes of
    // data.
    const int rate = 48000;
    const int n = static_cast<int>(seconds * rate);
    std::vector<uint8_t> out;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.push_back((v >> (8 * i)) & 0xFF);
        }
    };
    auto put16 = [&](uint16_t v) { out.push_back(v & 0xFF), out.push_back(v >> 8); };
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts everything after its own first 8 bytes: 4 for "WAVE", 24 for the format
    // chunk and 8 for the data header make 36, plus the samples. For 2400 samples it is 4836.
    put32(36 + n * 2);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(16), put16(1), put16(1), put32(rate), put32(rate * 2), put16(2), put16(16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(n * 2);
    for (int i = 0; i < n; ++i) {
        // The value goes through int16_t first, because converting a negative double straight to
        // an unsigned type is undefined.
        put16(static_cast<uint16_t>(
            static_cast<int16_t>(8000 * std::sin(6.2831853 * hz * i / rate))));
    }
    return out;
}

class NotePlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The driver is read when audio is opened, so this has to come before m_player.open().
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        m_dir = fs::temp_directory_path() / ("corvelle_notes_" + std::to_string(getpid()));
        fs::create_directories(m_dir / "music");
        NotePlayer::Config config;
        config.samplesDir = m_dir.string();
        ASSERT_TRUE(m_player.open(config)) << m_player.lastError();
    }
    void TearDown() override {
        // The player closes while the audio subsystem still exists, and the folder goes last, once
        // nothing plays from it. The next test then starts from a newly opened device and an empty
        // folder.
        m_player.close();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        fs::remove_all(m_dir);
    }
    fs::path m_dir;
    NotePlayer m_player;
};

TEST_F(NotePlayerTest, SmallBufferAndManyOverlappingNotes) {
    EXPECT_EQ(m_player.grantedBufferFrames(), 256);
    EXPECT_GE(m_player.noteChannels(), 16);
    // Two seconds outlast the loop of starts below, so notes are still sounding when they are
    // counted.
    const auto wav = makeWav(2.0, 440);
    ASSERT_TRUE(
        m_player.loadSampleFromMemory("music/a1.mp3", wav.data(), static_cast<int>(wav.size())));
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(m_player.playSound("music/a1.mp3"));
    }
    int playing = 0;
    for (int ch = 0; ch < m_player.noteChannels(); ++ch) {
        // For a single channel Mix_Playing gives 1 or 0, so the sum is the number of busy
        // channels.
        playing += Mix_Playing(ch);
    }
    EXPECT_GE(playing, 16);  // 20 notes on 32 channels: all still sounding
}

TEST_F(NotePlayerTest, WhenAllChannelsAreBusyTheOldestNoteMakesRoom) {
    const auto wav = makeWav(2.0, 440);
    ASSERT_TRUE(
        m_player.loadSampleFromMemory("music/a1.mp3", wav.data(), static_cast<int>(wav.size())));
    // With 32 channels this makes 37 starts: the last five find every channel taken by a 2-second
    // note and must still succeed.
    for (int i = 0; i < m_player.noteChannels() + 5; ++i) {
        EXPECT_TRUE(m_player.playSound("music/a1.mp3")) << i;
    }
}

TEST_F(NotePlayerTest, PreloadLoadsEverySampleThenReportsOnce) {
    const auto wav = makeWav(0.05, 220);
    // The files hold WAV data under .mp3 names, so loading them depends on their content, not
    // their extension.
    for (const char* name : {"c1.mp3", "d1.mp3", "e1.mp3"}) {
        std::ofstream(m_dir / "music" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(wav.data()),
                   static_cast<std::streamsize>(wav.size()));
    }
    std::ofstream(m_dir / "music" / "broken.mp3") << "not audio";
    std::ofstream(m_dir / "music" / "readme.txt") << "ignored";

    int reports = 0;
    // Starting at -1 tells "never reported" apart from a report of 0 loaded samples.
    int reported = -1;
    // The callback writes to locals by reference, so waitForPreload() must return before they are
    // read or go out of scope.
    m_player.startPreload([&](int loaded) { ++reports, reported = loaded; });
    m_player.waitForPreload();
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(reported, 3);  // the broken file is skipped, not fatal
    EXPECT_TRUE(m_player.playSound("music/e1.mp3"));
}

TEST_F(NotePlayerTest, MissingSampleIsRefusedWithoutCrash) {
    EXPECT_FALSE(m_player.playSound("music/zz9.mp3"));
    EXPECT_FALSE(m_player.playSound(""));
    EXPECT_FALSE(m_player.loadSampleFromMemory("music/x.mp3", "junk", 4));
}

TEST_F(NotePlayerTest, SamplesOutsideTheSamplesFolderAreNeverOpened) {
    // A real sample beside the samples' folder: a path that climbs out must not reach it.
    const std::string name = "corvelle_outside_" + std::to_string(getpid()) + ".mp3";
    const std::vector<uint8_t> wav = makeWav(0.05, 440);
    // The same playable bytes lie in both places, so a refusal below can only come from the path.
    for (const fs::path& file : {m_dir.parent_path() / name, m_dir / "music" / name}) {
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
    }
    for (const std::string& path : {"music/../../" + name, "../" + name,
                                    (m_dir.parent_path() / name).string(), "music/..\\" + name}) {
        EXPECT_FALSE(m_player.playSound(path)) << path;
    }
    EXPECT_TRUE(m_player.playSound("music/" + name));  // the same bytes inside are played
    // This copy lies outside m_dir, so TearDown would leave it behind.
    fs::remove(m_dir.parent_path() / name);
}

}  // namespace

namespace {
std::atomic<bool> g_holdMixer{false};
std::atomic<bool> g_mixerHeld{false};
// Runs inside the mixing callback, which owns the audio device's lock.
void holdTheMixer(void*, Uint8*, int) {
    // g_mixerHeld tells the test that the callback is inside this loop; clearing g_holdMixer lets
    // it out. With the flag already down the callback returns at once.
    while (g_holdMixer) {
        g_mixerHeld = true;
        SDL_Delay(1);
    }
    g_mixerHeld = false;
}
}  // namespace

// MP3 samples decode on their own: not behind the audio device's lock (the
// mixer holds it while it mixes), so decoders run side by side and the
// mixing never waits for them. The sample matches SDL_mixer's own decode.
TEST_F(NotePlayerTest, Mp3SamplesDecodeWhileTheMixerHoldsTheDevice) {
    const char* res = std::getenv("CORVELLE_RESOURCES");
    ASSERT_TRUE(res && fs::exists(fs::path(res) / "music/c3.mp3"))
        << "the packaged samples are missing: set CORVELLE_RESOURCES to a resource tree";
    fs::copy_file(fs::path(res) / "music/c3.mp3", m_dir / "music/c3.mp3");

    // The flag goes up before the callback is installed, so its very first run already blocks.
    g_holdMixer = true;
    Mix_SetPostMix(holdTheMixer, nullptr);
    for (int i = 0; i < 2000 && !g_mixerHeld; ++i) {
        SDL_Delay(1);
    }
    ASSERT_TRUE(g_mixerHeld) << "the mixing callback never ran";
    std::atomic<bool> finished{false};
    bool loaded = false;
    // Loading runs on its own thread so that, if it does wait for the device lock, the test can
    // give up after about 10 s, release the mixer and still join.
    std::thread decoder([&] {
        loaded = m_player.loadSample("music/c3.mp3");
        finished = true;
    });
    for (int i = 0; i < 10000 && !finished; ++i) {
        SDL_Delay(1);
    }
    // This is taken before the mixer is released: afterwards a blocked decoder would finish too
    // and look the same.
    const bool finishedWhileHeld = finished;
    g_holdMixer = false;
    decoder.join();
    // Mix_SetPostMix takes the device lock itself, so calling it while the callback was still held
    // would never return.
    Mix_SetPostMix(nullptr, nullptr);
    EXPECT_TRUE(finishedWhileHeld) << "decoding waited for the audio device";
    ASSERT_TRUE(loaded);

    const Mix_Chunk* ours = m_player.sampleFor("music/c3.mp3");
    // This chunk belongs to the test and is freed at the end; the player keeps ownership of its
    // own.
    Mix_Chunk* theirs = Mix_LoadWAV((m_dir / "music/c3.mp3").string().c_str());
    ASSERT_NE(ours, nullptr);
    ASSERT_NE(theirs, nullptr);
    EXPECT_NEAR(double(ours->alen), double(theirs->alen), 0.05 * theirs->alen);
    const auto* pcm = reinterpret_cast<const int16_t*>(ours->abuf);
    int peak = 0;
    // alen counts bytes and a sample takes two, hence the half. Widening to int before abs keeps
    // -32768 in range.
    for (Uint32 i = 0; i < ours->alen / 2; ++i) {
        peak = std::max(peak, std::abs(int(pcm[i])));
    }
    EXPECT_GT(peak, 3000);  // a note, not silence
    Mix_FreeChunk(theirs);
}

TEST_F(NotePlayerTest, ADamagedMp3IsRefused) {
    // The ID3 marker makes the file begin like a tagged MP3, so the refusal has to come from
    // decoding it. The \x03 escape stops at the "g", which is no hex digit.
    std::ofstream(m_dir / "music/bad.mp3", std::ios::binary) << "ID3\x03garbage that is no audio";
    EXPECT_FALSE(m_player.loadSample("music/bad.mp3"));
    EXPECT_FALSE(m_player.playSound("music/bad.mp3"));
}
