// samplerender: renders the piano sample of every key ("music/<key>.mp3")
// from a General MIDI soundfont. Per key: a one-note MIDI file is rendered by
// fluidsynth, the leading silence is cut, the tail ends with the note's own
// release (faded over its last 200 ms), the level is evened out by the
// loudness of the first 300 ms, and lame encodes the result.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "KeyNames.h"
#include "audiokit/Audio.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRate = audiokit::kRate;
constexpr double kNoteOff = 1.7;     // seconds the key is held
constexpr double kRenderEnd = 3.2;   // seconds rendered
constexpr double kMinLength = 1.6;   // seconds kept at least
constexpr double kMaxLength = 2.8;   // seconds kept at most
constexpr double kTargetRms = 0.11;  // loudness of the first 300 ms (about -19 dBFS)
constexpr double kPeakLimit = 0.89;  // -1 dBFS

using audiokit::Stereo;

// Cuts, fades and levels one rendered note.
Stereo shape(const Stereo& in) {
    float peak = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        peak = std::max({peak, std::fabs(in.left[i]), std::fabs(in.right[i])});
    }
    size_t onset = 0;
    while (onset < in.size() &&
           std::max(std::fabs(in.left[onset]), std::fabs(in.right[onset])) < 0.02f * peak) {
        ++onset;
    }
    size_t start = onset > 8 ? onset - 8 : 0;
    // The end: where the release has died down to -60 dB of the peak.
    size_t window = kRate / 100, end = std::min(in.size(), start + size_t(kMaxLength * kRate));
    for (size_t at = start + size_t(kMinLength * kRate); at + window <= end; at += window) {
        double sum = 0;
        for (size_t i = at; i < at + window; ++i) {
            sum += in.left[i] * in.left[i] + in.right[i] * in.right[i];
        }
        if (std::sqrt(sum / (2.0 * window)) < 0.001 * peak) {
            end = at + window;
            break;
        }
    }
    Stereo out;
    out.left.assign(in.left.begin() + long(start), in.left.begin() + long(end));
    out.right.assign(in.right.begin() + long(start), in.right.begin() + long(end));
    // Level by the first 300 ms, never past the peak limit.
    double sum = 0;
    size_t head = std::min(out.size(), size_t(0.3 * kRate));
    for (size_t i = 0; i < head; ++i) {
        sum += out.left[i] * out.left[i] + out.right[i] * out.right[i];
    }
    double rms = std::sqrt(sum / std::max<double>(1, 2.0 * head));
    double gain =
        std::min(kTargetRms / std::max(rms, 1e-6), kPeakLimit / std::max<double>(peak, 1e-6));
    size_t fadeIn = 8, fadeOut = std::min(out.size(), size_t(0.2 * kRate));
    for (size_t i = 0; i < out.size(); ++i) {
        double g = gain;
        if (i < fadeIn) {
            g *= double(i + 1) / double(fadeIn + 1);
        }
        if (i + fadeOut >= out.size()) {
            double t = double(out.size() - i) / double(fadeOut);
            g *= 0.5 - 0.5 * std::cos(M_PI * t);
        }
        out.left[i] = float(out.left[i] * g);
        out.right[i] = float(out.right[i] * g);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::string soundfont = "/usr/share/sounds/sf2/FluidR3_GM.sf2", outDir;
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--soundfont" && i + 1 < argc) {
            soundfont = argv[++i];
        } else if (a == "--out-dir" && i + 1 < argc) {
            outDir = argv[++i];
        } else {
            only.push_back(a);
        }
    }
    if (outDir.empty()) {
        std::fputs("usage: samplerender --out-dir <dir> [--soundfont <sf2>] [key names...]\n",
                   stderr);
        return 2;
    }
    fs::path work = fs::temp_directory_path() / ("corvelle-samples-" + std::to_string(getpid()));
    fs::create_directories(work);
    int failures = 0;
    for (const auto& key : samples::pianoKeys()) {
        if (!only.empty() && std::find(only.begin(), only.end(), key.name) == only.end()) {
            continue;
        }
        std::string cut = (work / "cut.wav").string(), mp3 = outDir + "/" + key.name + ".mp3",
                    error;
        Stereo rendered;
        bool ok = audiokit::renderWithFluidsynth({{key.midi, 100, 0.0, kNoteOff}}, 0, kRenderEnd,
                                                 soundfont, rendered) &&
                  audiokit::writeWav(cut, shape(rendered), error) &&
                  audiokit::encodeMp3(cut, mp3, 128, false);
        if (!ok) {
            std::fprintf(stderr, "samplerender: %s failed (fluidsynth, lame and %s needed)\n",
                         key.name.c_str(), soundfont.c_str());
            ++failures;
        }
    }
    fs::remove_all(work);
    return failures == 0 ? 0 : 1;
}
