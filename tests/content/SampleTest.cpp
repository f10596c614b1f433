// Sounds: every key of the key table has "music/<key>.mp3", decodable by the
// audio engine's decoder (SDL2_mixer), sounding within 5 ms of its start,
// 1.5-3 s long, at an even level, and at the key's own pitch; every effect
// "audio/<name>.mp3" is there, short, prompt and clean.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>

#include "ContentTree.h"
#include "imagekit/Image.h"

namespace {

constexpr int kRate = 44100;

// The 88 key names as songs write them, lowest first.
std::vector<std::string> keyNames() {
    std::vector<std::string> names = {"A-2", "#A-2", "B-2"};
    const char* upper[] = {"C", "#C", "D", "#D", "E", "F", "#F", "G", "#G", "A", "#A", "B"};
    const char* lower[] = {"c", "#c", "d", "#d", "e", "f", "#f", "g", "#g", "a", "#a", "b"};
    for (const char* suffix : {"-1", "-0"}) {
        for (const char* n : upper) {
            names.push_back(std::string(n) + suffix);
        }
    }
    for (const char* suffix : {"", "1", "2", "3", "4"}) {
        for (const char* n : lower) {
            names.push_back(std::string(n) + suffix);
        }
    }
    names.push_back("c5");
    return names;
}

// Decoded mono samples (channels averaged), -1..1.
struct Decoded {
    std::vector<float> mono;
    std::vector<float> power;  // (left^2 + right^2) / 2 per frame
    float peak = 0;
};

class Samples : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0), 0)
            << Mix_GetError();
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        SDL_Quit();
    }

    static bool decode(const std::string& key, Decoded& out) {
        return decodeFile("music/" + key + ".mp3", out);
    }

    static bool decodeFile(const std::string& packagedPath, Decoded& out) {
        std::vector<uint8_t> bytes;
        if (!imagekit::readFile(content_test::resourceRoot() + "/" + packagedPath, bytes)) {
            return false;
        }
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
        if (chunk == nullptr) {
            return false;
        }
        const auto* pcm = reinterpret_cast<const int16_t*>(chunk->abuf);
        for (size_t i = 0; i + 1 < chunk->alen / 2; i += 2) {
            float l = pcm[i] / 32768.0f, r = pcm[i + 1] / 32768.0f;
            out.mono.push_back((l + r) / 2);
            out.power.push_back((l * l + r * r) / 2);
            out.peak = std::max({out.peak, std::fabs(l), std::fabs(r)});
        }
        Mix_FreeChunk(chunk);
        return true;
    }
};

// Seconds until the signal first reaches 2 % of its peak.
double onsetSeconds(const Decoded& d) {
    size_t i = 0;
    while (i < d.power.size() && std::sqrt(d.power[i] * 2) < 0.02f * d.peak) {
        ++i;
    }
    return double(i) / kRate;
}

double rmsDb(const Decoded& d, double from, double to) {
    size_t a = size_t(from * kRate), b = std::min(d.power.size(), size_t(to * kRate));
    double sum = 0;
    for (size_t i = a; i < b; ++i) {
        sum += d.power[i];
    }
    return 10 * std::log10(sum / std::max<double>(1, double(b - a)) + 1e-12);
}

// Magnitude of the spectrum at a frequency over a Hann-windowed stretch
// starting 0.1 s in (past the hammer noise).
double magnitudeAt(const Decoded& d, double hz) {
    const size_t start = size_t(0.1 * kRate), n = 16384;
    std::complex<double> sum = 0, turn = std::polar(1.0, -2 * M_PI * hz / kRate), z = 1;
    for (size_t i = 0; i < n && start + i < d.mono.size(); ++i) {
        double w = 0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(n));
        sum += d.mono[start + i] * w * z;
        z *= turn;
    }
    return std::abs(sum);
}

// The strongest frequency between lo and hi, in 0.1 % steps.
double strongestBetween(const Decoded& d, double lo, double hi, double& magnitude) {
    double best = lo;
    magnitude = 0;
    for (double f = lo; f <= hi; f *= 1.001) {
        if (double m = magnitudeAt(d, f); m > magnitude) {
            magnitude = m;
            best = f;
        }
    }
    return best;
}

}  // namespace

TEST_F(Samples, EveryKeyStartsAtOnceLastsANoteAndIsEvenlyLoud) {
    auto names = keyNames();
    ASSERT_EQ(names.size(), 88u);
    std::map<std::string, double> level;
    for (const auto& key : names) {
        Decoded d;
        ASSERT_TRUE(decode(key, d))
            << "music/" << key << ".mp3 missing or undecodable: " << Mix_GetError();
        double length = double(d.mono.size()) / kRate;
        EXPECT_LE(onsetSeconds(d), 0.005) << key;
        EXPECT_GE(length, 1.5) << key;
        EXPECT_LE(length, 3.0) << key;
        EXPECT_LT(d.peak, 0.999f) << key << " clips";
        // The note dies away instead of stopping with a click.
        EXPECT_LT(rmsDb(d, length - 0.01, length), 20 * std::log10(d.peak) - 40) << key;
        level[key] = rmsDb(d, 0, 0.3);
    }
    std::vector<double> levels;
    levels.reserve(level.size());
    for (const auto& [k, v] : level) {
        levels.push_back(v);
    }
    std::sort(levels.begin(), levels.end());
    double median = levels[levels.size() / 2];
    for (const auto& [key, v] : level) {
        EXPECT_NEAR(v, median, 4.0) << key << " is much louder or quieter than the others (dB)";
    }
}

TEST_F(Samples, KeysSoundAtTheirOwnPitch) {
    const std::pair<const char*, double> cases[] = {
        {"c", 130.81},  {"#f", 185.00},  {"c1", 261.63},
        {"a1", 440.00}, {"#d2", 622.25}, {"c3", 1046.50},
    };
    for (const auto& [key, hz] : cases) {
        Decoded d;
        ASSERT_TRUE(decode(key, d)) << key;
        // The peak near the key's pitch sits on it (a semitone is 5.9 %), and
        // nothing an octave below is stronger, so the sample is not pitched low.
        double here = 0, below = 0;
        EXPECT_NEAR(strongestBetween(d, hz * 0.9, hz * 1.1, here), hz, hz * 0.01) << key;
        strongestBetween(d, hz * 0.45, hz * 0.55, below);
        EXPECT_GT(here, 3 * below) << key;
    }
}

TEST_F(Samples, EveryEffectIsShortPromptAndClean) {
    for (const char* name : {"sign_in", "unlock_song", "error_piano", "bouns_time", "bonus_diamond",
                             "bonus_gold", "game_over", "gift_fall", "gift_open"}) {
        Decoded d;
        ASSERT_TRUE(decodeFile(std::string("audio/") + name + ".mp3", d))
            << name << ": " << Mix_GetError();
        double length = double(d.mono.size()) / kRate;
        EXPECT_GT(length, 0.2) << name;
        EXPECT_LT(length, 2.0) << name;
        EXPECT_LE(onsetSeconds(d), 0.01) << name;
        EXPECT_GT(d.peak, 0.3f) << name << " is too quiet";
        EXPECT_LT(d.peak, 0.999f) << name << " clips";
        EXPECT_LT(rmsDb(d, length - 0.01, length), 20 * std::log10(d.peak) - 40)
            << name << " ends with a click";
    }
}
