// sfxsynth: makes the game's sound effects ("audio/<name>.mp3") by additive
// synthesis: bell and marimba tones (decaying partials), filtered-noise
// swooshes and pops, and a piano cluster rendered from the GM soundfont for
// the wrong-tile sound. Deterministic: the noise has a fixed seed.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "audiokit/Audio.h"

namespace {

using audiokit::kRate;

// A mono effect being built; seconds -> sample index.
struct Track {
    std::vector<float> s;
    explicit Track(double seconds) : s(size_t(seconds * kRate), 0.0f) {}
    size_t at(double t) const { return std::min(s.size(), size_t(std::max(0.0, t) * kRate)); }
};

// Partials of a tone: frequency ratio, relative level, decay rate (1/s).
struct Partial {
    double ratio, level, decay;
};

const std::vector<Partial> kBell = {
    {1, 1, 3.2}, {2.0, 0.45, 5}, {3.01, 0.25, 7}, {4.17, 0.18, 9}, {5.43, 0.1, 12}};
const std::vector<Partial> kGlass = {{1, 1, 6}, {2.76, 0.5, 9}, {5.4, 0.3, 14}, {8.93, 0.12, 20}};
const std::vector<Partial> kMarimba = {{1, 1, 4.5}, {3.93, 0.35, 14}, {9.3, 0.08, 30}};
const std::vector<Partial> kCoin = {{1, 1, 10}, {2.41, 0.55, 14}, {3.86, 0.35, 18}, {5.6, 0.2, 24}};

// Adds a struck tone at t0: attack of 2 ms, each partial decaying on its own.
void tone(Track& tr, double t0, double hz, double amp, const std::vector<Partial>& partials,
          double length = 2.0) {
    size_t a = tr.at(t0), b = tr.at(t0 + length);
    for (size_t i = a; i < b; ++i) {
        double t = double(i - a) / kRate;
        double attack = std::min(1.0, t / 0.002);
        double v = 0;
        for (const auto& p : partials) {
            if (hz * p.ratio < 12000) {  // nothing shrill above 12 kHz
                v += p.level * std::exp(-p.decay * t) * std::sin(2 * M_PI * hz * p.ratio * t);
            }
        }
        tr.s[i] += float(amp * attack * v);
    }
}

// Adds band-passed noise whose centre moves from hz0 to hz1 (exponentially),
// under the envelope env(t / duration).
void swoosh(Track& tr, double t0, double duration, double hz0, double hz1, double amp,
            const std::function<double(double)>& env, std::mt19937& rng) {
    std::normal_distribution<double> noise(0, 1);
    double low = 0, band = 0;  // state-variable filter
    size_t a = tr.at(t0), b = tr.at(t0 + duration);
    for (size_t i = a; i < b; ++i) {
        double u = double(i - a) / double(b - a);
        double hz = hz0 * std::pow(hz1 / hz0, u);
        double f = 2 * std::sin(M_PI * hz / kRate), q = 0.5;
        double high = noise(rng) - low - q * band;
        band += f * high;
        low += f * band;
        tr.s[i] += float(amp * env(u) * band);
    }
}

// Adds a sine whose pitch falls from hz0 to hz1: a soft thud or pop.
void drop(Track& tr, double t0, double duration, double hz0, double hz1, double amp) {
    size_t a = tr.at(t0), b = tr.at(t0 + duration);
    double phase = 0;
    for (size_t i = a; i < b; ++i) {
        double u = double(i - a) / double(b - a);
        phase += 2 * M_PI * (hz0 * std::pow(hz1 / hz0, u)) / kRate;
        double env = std::min(1.0, u * 40) * std::pow(1 - u, 2.5);
        tr.s[i] += float(amp * env * std::sin(phase));
    }
}

double note(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Scales to the given peak, fades the last 30 ms and makes it stereo.
audiokit::Stereo finish(Track tr, double peak) {
    float top = 0;
    for (float v : tr.s) {
        top = std::max(top, std::fabs(v));
    }
    size_t fade = std::min(tr.s.size(), size_t(0.03 * kRate));
    for (size_t i = 0; i < tr.s.size(); ++i) {
        double g = top > 0 ? peak / top : 0;
        if (i + fade >= tr.s.size()) {
            g *= double(tr.s.size() - i) / double(fade);
        }
        tr.s[i] = float(tr.s[i] * g);
    }
    return {tr.s, tr.s};
}

audiokit::Stereo signIn() {  // a bright rising arpeggio and a shimmer
    Track tr(1.3);
    int keys[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) {
        tone(tr, 0.07 * i, note(keys[i]), 0.5 + 0.1 * i, kBell);
    }
    for (int i = 0; i < 6; ++i) {
        tone(tr, 0.32 + 0.045 * i, note(88 + (i % 3) * 4), 0.12, kGlass, 0.8);
    }
    return finish(tr, 0.8);
}

audiokit::Stereo unlockSong(std::mt19937& rng) {  // a latch click, then a rising chord
    Track tr(1.5);
    swoosh(
        tr, 0, 0.04, 3000, 1500, 0.5, [](double u) { return 1 - u; }, rng);
    drop(tr, 0, 0.09, 300, 110, 0.6);
    int keys[] = {72, 76, 79, 84, 88};
    for (int i = 0; i < 5; ++i) {
        tone(tr, 0.12 + 0.06 * i, note(keys[i]), 0.35, kBell);
    }
    swoosh(
        tr, 0.1, 0.6, 2000, 9000, 0.08, [](double u) { return std::sin(M_PI * u); }, rng);
    return finish(tr, 0.8);
}

audiokit::Stereo errorPiano(const std::string& soundfont) {  // a hard low cluster on the piano
    audiokit::Stereo out;
    if (!audiokit::renderWithFluidsynth(
            {{40, 118, 0, 0.6}, {41, 118, 0, 0.6}, {46, 112, 0.0, 0.6}, {47, 112, 0, 0.6}}, 0, 1.2,
            soundfont, out)) {
        return {};
    }
    Track tr(1.0);
    for (size_t i = 0; i < tr.s.size() && i < out.size(); ++i) {
        tr.s[i] = 0.5f * (out.left[i] + out.right[i]);
    }
    // Fluidsynth starts a little late; drop the silence in front.
    auto first =
        std::find_if(tr.s.begin(), tr.s.end(), [](float v) { return std::fabs(v) > 0.002f; });
    tr.s.erase(tr.s.begin(), first);
    return finish(tr, 0.85);
}

audiokit::Stereo bonusTime(std::mt19937& rng) {  // a fanfare arpeggio into a ringing chord
    Track tr(1.7);
    int run[] = {79, 84, 88, 91};
    for (int i = 0; i < 4; ++i) {
        tone(tr, 0.08 * i, note(run[i]), 0.4, kMarimba, 0.5);
    }
    for (int k : {84, 88, 91, 96}) {
        tone(tr, 0.34, note(k), 0.3, kBell, 1.35);
    }
    for (int i = 0; i < 10; ++i) {
        tone(tr, 0.34 + 0.06 * i, note(88 + int(rng() % 12)), 0.06, kGlass, 0.5);
    }
    return finish(tr, 0.8);
}

audiokit::Stereo bonusDiamond() {  // a crystal ting
    Track tr(0.6);
    tone(tr, 0, note(96), 0.6, kGlass);
    tone(tr, 0.05, note(101), 0.45, kGlass);
    return finish(tr, 0.7);
}

audiokit::Stereo bonusGold() {  // a metallic clink, two quick hits
    Track tr(0.5);
    tone(tr, 0, 1870, 0.6, kCoin);
    tone(tr, 0.055, 2350, 0.5, kCoin);
    return finish(tr, 0.7);
}

audiokit::Stereo gameOver() {  // a soft descending line settling low
    Track tr(1.8);
    int keys[] = {79, 76, 72, 67};
    for (int i = 0; i < 4; ++i) {
        tone(tr, 0.18 * i, note(keys[i]), 0.5, kMarimba, 1.0);
    }
    for (int k : {48, 55, 60}) {
        tone(tr, 0.72, note(k), 0.35, kMarimba, 1.08);
    }
    return finish(tr, 0.8);
}

audiokit::Stereo giftFall(std::mt19937& rng) {  // a falling swoosh ending in a soft landing
    Track tr(0.85);
    swoosh(
        tr, 0, 0.6, 4000, 500, 0.35, [](double u) { return std::sin(M_PI * std::pow(u, 0.7)); },
        rng);
    drop(tr, 0.55, 0.25, 160, 55, 0.9);
    swoosh(
        tr, 0.55, 0.08, 1200, 600, 0.2, [](double u) { return 1 - u; }, rng);
    return finish(tr, 0.8);
}

audiokit::Stereo giftOpen(std::mt19937& rng) {  // a pop and a cascade of sparkles
    Track tr(1.4);
    drop(tr, 0, 0.07, 900, 200, 0.7);
    swoosh(
        tr, 0, 0.05, 5000, 2000, 0.4, [](double u) { return 1 - u; }, rng);
    int keys[] = {84, 88, 91, 96, 100, 103};
    for (int i = 0; i < 6; ++i) {
        tone(tr, 0.06 + 0.05 * i, note(keys[i]), 0.25, kBell, 1.2);
    }
    for (int i = 0; i < 12; ++i) {
        tone(tr, 0.1 + 0.07 * i, note(89 + int(rng() % 14)), 0.07, kGlass, 0.5);
    }
    return finish(tr, 0.8);
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir, soundfont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a != "--out-dir" && a != "--soundfont") {
            std::fprintf(stderr, "sfxsynth: unknown argument '%s'\n", a.c_str());
            return 2;
        }
        (a == "--out-dir" ? outDir : soundfont) = argv[i + 1];
    }
    if (outDir.empty()) {
        std::fputs("usage: sfxsynth --out-dir <dir> [--soundfont <sf2>]\n", stderr);
        return 2;
    }
    std::mt19937 rng(20261222);
    const std::vector<std::pair<std::string, std::function<audiokit::Stereo()>>> effects = {
        {"sign_in", signIn},
        {"unlock_song", [&] { return unlockSong(rng); }},
        {"error_piano", [&] { return errorPiano(soundfont); }},
        {"bouns_time", [&] { return bonusTime(rng); }},
        {"bonus_diamond", bonusDiamond},
        {"bonus_gold", bonusGold},
        {"game_over", gameOver},
        {"gift_fall", [&] { return giftFall(rng); }},
        {"gift_open", [&] { return giftOpen(rng); }},
    };
    std::string wav =
        (std::filesystem::temp_directory_path() / ("sfx-" + std::to_string(getpid()) + ".wav"))
            .string();
    int failures = 0;
    for (const auto& [name, make] : effects) {
        audiokit::Stereo sound = make();
        std::string error;
        if (sound.size() == 0 || !audiokit::writeWav(wav, sound, error) ||
            !audiokit::encodeMp3(wav, outDir + "/" + (name + ".mp3"), 128, true)) {
            std::fprintf(stderr, "sfxsynth: %s failed %s\n", name.c_str(), error.c_str());
            ++failures;
        }
    }
    std::filesystem::remove(wav);
    return failures == 0 ? 0 : 1;
}
