// Audio: the recording backend notes every call; the SDL2_mixer backend
// plays real sounds on the dummy driver and turns missing files into -1.
#include <cmath>

#include "RenderTestUtil.h"

using namespace engine;
using namespace render_test;

namespace {

// A short 16-bit mono sine wave as a WAV file.
std::string wav(int frames) {
    std::string out;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out += static_cast<char>(v >> (8 * i));
        }
    };
    auto put16 = [&](uint16_t v) {
        for (int i = 0; i < 2; ++i) {
            out += static_cast<char>(v >> (8 * i));
        }
    };
    out += "RIFF";
    put32(36 + frames * 2);
    out += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    put32(22050);
    put32(44100);
    put16(2);
    put16(16);
    out += "data";
    put32(frames * 2);
    for (int i = 0; i < frames; ++i) {
        put16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.1))));
    }
    return out;
}

}  // namespace

TEST(Audio, RecordingBackendNotesEveryCall) {
    auto* rec =
        static_cast<RecordingAudioBackend*>(AudioEngine::setBackend(new RecordingAudioBackend()));
    auto* audio = AudioEngine::getInstance();
    audio->preloadEffect("audio/a.mp3");
    int id = audio->playEffect("audio/a.mp3", true, 0.5f, -1, 0.25f);
    audio->stopEffect(id);
    audio->setEffectsVolume(0.3f);
    audio->playBackgroundMusic("audio/m.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // The two isBackgroundMusicPlaying queries are not recorded, which leaves six calls, with the
    // play at index 1 and the stop at index 2. ASSERT guards the indexing below.
    ASSERT_EQ(rec->getCalls().size(), 6u);
    const AudioCall& play = rec->getCalls()[1];
    EXPECT_EQ(play.op, "playEffect");
    EXPECT_TRUE(play.loop);
    EXPECT_FLOAT_EQ(play.pitch, 0.5f);
    EXPECT_FLOAT_EQ(play.pan, -1);
    EXPECT_FLOAT_EQ(play.gain, 0.25f);
    EXPECT_EQ(rec->getCalls()[2].id, id);
    EXPECT_EQ(rec->count("setEffectsVolume"), 1);
    EXPECT_EQ(rec->playedEffects(), std::vector<std::string>{"audio/a.mp3"});
    AudioEngine::destroyInstance();
}

TEST(Audio, MixerBackendPlaysRealSoundsAndRejectsMissingOnes) {
    engine::testing::TestApp app;
    std::string dir = scratchDir("audio");
    FileUtils::getInstance()->writeStringToFile(wav(22050), dir + "/tone.wav");
    AudioEngine::setBackend(new SdlMixerAudioBackend());
    auto* audio = AudioEngine::getInstance();
    if (!audio->preloadEffect(dir + "/tone.wav")) {
        GTEST_SKIP() << "no audio device, not even the dummy one";
    }
    int a = audio->playEffect(dir + "/tone.wav");
    int b = audio->playEffect(dir + "/tone.wav", false, 2.0f, 0.5f, 0.5f);  // pitched copy
    EXPECT_GE(a, 0);
    EXPECT_GE(b, 0);
    EXPECT_NE(a, b);
    audio->stopEffect(a);
    audio->stopAllEffects();
    EXPECT_EQ(audio->playEffect(dir + "/missing.wav"), -1);
    FileUtils::getInstance()->writeStringToFile("not a sound", dir + "/bad.wav");
    EXPECT_EQ(audio->playEffect(dir + "/bad.wav"), -1);
    audio->playBackgroundMusic(dir + "/tone.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    AudioEngine::destroyInstance();
}
