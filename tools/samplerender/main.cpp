// samplerender: renders the piano sample of every key ("music/<key>.mp3")
// from a General MIDI soundfont. Per key: a one-note MIDI file is rendered by
// fluidsynth, the leading silence is cut, the tail ends with the note's own
// release (faded over its last 200 ms), the level is evened out by the
// loudness of the first 300 ms, and lame encodes the result.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "KeyNames.h"
#include "imagekit/Image.h"
#include "imagekit/Svg.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 44100;
constexpr double kNoteOff = 1.7;     // seconds the key is held
constexpr double kRenderEnd = 3.2;   // seconds rendered
constexpr double kMinLength = 1.6;   // seconds kept at least
constexpr double kMaxLength = 2.8;   // seconds kept at most
constexpr double kTargetRms = 0.11;  // loudness of the first 300 ms (about -19 dBFS)
constexpr double kPeakLimit = 0.89;  // -1 dBFS

struct Stereo {
    std::vector<float> left, right;
    size_t size() const { return left.size(); }
};

void put16(std::vector<uint8_t>& out, int v) {
    out.push_back(uint8_t(v & 255));
    out.push_back(uint8_t((v >> 8) & 255));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(uint8_t((v >> (8 * i)) & 255));
    }
}
void putVarLen(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t bytes[5];
    int n = 0;
    do {
        bytes[n++] = uint8_t(v & 0x7F);
        v >>= 7;
    } while (v != 0);
    while (n-- > 0) {
        out.push_back(uint8_t(bytes[n] | (n > 0 ? 0x80 : 0)));
    }
}

// A format-0 MIDI file: grand piano, one note held for kNoteOff seconds.
std::vector<uint8_t> oneNoteMidi(int note, int velocity) {
    const uint32_t ticksPerSecond = 960;  // 480 per beat at 120 bpm
    std::vector<uint8_t> track;
    putVarLen(track, 0);
    track.insert(track.end(), {0xC0, 0x00});  // program 0: acoustic grand
    putVarLen(track, 0);
    track.insert(track.end(), {0x90, uint8_t(note), uint8_t(velocity)});
    putVarLen(track, uint32_t(kNoteOff * ticksPerSecond));
    track.insert(track.end(), {0x80, uint8_t(note), 0x40});
    putVarLen(track, uint32_t((kRenderEnd - kNoteOff) * ticksPerSecond));
    track.insert(track.end(), {0xFF, 0x2F, 0x00});
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'};
    file.push_back(uint8_t(track.size() >> 24));
    file.push_back(uint8_t(track.size() >> 16));
    file.push_back(uint8_t(track.size() >> 8));
    file.push_back(uint8_t(track.size()));
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

// Reads a 16-bit PCM WAV (mono or stereo) as floats.
bool readWav(const std::string& path, Stereo& out) {
    std::vector<uint8_t> d;
    if (!imagekit::readFile(path, d) || d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0) {
        return false;
    }
    int channels = 0, bits = 0;
    for (size_t pos = 12; pos + 8 <= d.size();) {
        uint32_t len = d[pos + 4] | d[pos + 5] << 8 | d[pos + 6] << 16 | uint32_t(d[pos + 7]) << 24;
        const uint8_t* body = &d[pos + 8];
        if (std::memcmp(&d[pos], "fmt ", 4) == 0 && len >= 16) {
            channels = body[2] | body[3] << 8;
            bits = body[14] | body[15] << 8;
        } else if (std::memcmp(&d[pos], "data", 4) == 0 && channels > 0 && bits == 16) {
            size_t frames = std::min<size_t>(len, d.size() - pos - 8) / size_t(2 * channels);
            for (size_t i = 0; i < frames; ++i) {
                auto sample = [&](int c) {
                    size_t at = (i * size_t(channels) + size_t(c)) * 2;
                    return int16_t(body[at] | body[at + 1] << 8) / 32768.0f;
                };
                out.left.push_back(sample(0));
                out.right.push_back(sample(channels > 1 ? 1 : 0));
            }
            return true;
        }
        pos += 8 + len + (len & 1);
    }
    return false;
}

bool writeWav(const std::string& path, const Stereo& s) {
    std::vector<uint8_t> d = {'R', 'I', 'F', 'F'};
    put32(d, uint32_t(36 + s.size() * 4));
    d.insert(d.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(d, 16);
    put16(d, 1);
    put16(d, 2);
    put32(d, kRate);
    put32(d, kRate * 4);
    put16(d, 4);
    put16(d, 16);
    d.insert(d.end(), {'d', 'a', 't', 'a'});
    put32(d, uint32_t(s.size() * 4));
    for (size_t i = 0; i < s.size(); ++i) {
        for (float v : {s.left[i], s.right[i]}) {
            put16(d, int(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767)));
        }
    }
    std::string error;
    return imagekit::writeFile(path, d, error);
}

// Cuts, fades and levels one rendered note.
Stereo shape(const Stereo& in) {
    float peak = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        peak = std::max({peak, std::fabs(in.left[i]), std::fabs(in.right[i])});
    }
    size_t onset = 0;
    while (onset < in.size() && std::max(std::fabs(in.left[onset]), std::fabs(in.right[onset])) < 0.02f * peak) {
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
    double gain = std::min(kTargetRms / std::max(rms, 1e-6), kPeakLimit / std::max<double>(peak, 1e-6));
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
        std::fputs("usage: samplerender --out-dir <dir> [--soundfont <sf2>] [key names...]\n", stderr);
        return 2;
    }
    fs::path work = fs::temp_directory_path() / ("corvelle-samples-" + std::to_string(getpid()));
    fs::create_directories(work);
    int failures = 0;
    for (const auto& key : samples::pianoKeys()) {
        if (!only.empty() && std::find(only.begin(), only.end(), key.name) == only.end()) {
            continue;
        }
        std::string mid = (work / "note.mid").string(), raw = (work / "raw.wav").string(),
                    cut = (work / "cut.wav").string(), mp3 = outDir + "/" + key.name + ".mp3", error;
        Stereo rendered;
        bool ok = imagekit::writeFile(mid, oneNoteMidi(key.midi, 100), error) &&
                  imagekit::runProgram({"fluidsynth", "-n", "-i", "-q", "-C", "0", "-R", "1", "-g", "0.6",
                                        "-o", "synth.reverb.level=0.25", "-o", "synth.reverb.room-size=0.3",
                                        "-r", std::to_string(kRate), "-F", raw, soundfont, mid}) == 0 &&
                  readWav(raw, rendered) && !rendered.left.empty() && writeWav(cut, shape(rendered)) &&
                  imagekit::makeParentDirs(mp3, error) &&
                  imagekit::runProgram({"lame", "--quiet", "--noreplaygain", "-b", "128", cut, mp3}) == 0;
        if (!ok) {
            std::fprintf(stderr, "samplerender: %s failed (fluidsynth, lame and %s needed)\n", key.name.c_str(),
                         soundfont.c_str());
            ++failures;
        }
    }
    fs::remove_all(work);
    return failures == 0 ? 0 : 1;
}
