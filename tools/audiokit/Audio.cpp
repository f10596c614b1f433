// WAV, MIDI and fluidsynth/lame helpers of the sound tools.
#include "audiokit/Audio.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "imagekit/Image.h"
#include "imagekit/Svg.h"

namespace audiokit {

namespace {

// Appends the low 16 bits of v, low byte first as WAV fields need. Masking keeps the two's
// complement form of negative samples: -2 becomes FE FF.
void put16(std::vector<uint8_t>& out, int v) {
    out.push_back(uint8_t(v & 255));
    out.push_back(uint8_t((v >> 8) & 255));
}

// Little-endian like put16, so 44100 (0xAC44) goes out as 44 AC 00 00. MIDI lengths are big-endian
// and can't use this; midiFile writes its own.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(uint8_t((v >> (8 * i)) & 255));
    }
}

// MIDI variable-length number: seven bits per byte, highest group first, with the top bit set on
// every byte but the last. 960 is 7 * 128 + 64, so it becomes 87 40.
void putVarLen(std::vector<uint8_t>& out, uint32_t v) {
    // Five groups of seven bits cover a full 32-bit value.
    uint8_t bytes[5];
    int n = 0;
    // The groups come out lowest first and are emitted backwards below. Testing at the end makes
    // zero still produce one byte, which a zero delta time needs.
    do {
        bytes[n++] = uint8_t(v & 0x7F);
        v >>= 7;
    } while (v != 0);
    while (n-- > 0) {
        out.push_back(uint8_t(bytes[n] | (n > 0 ? 0x80 : 0)));
    }
}

// Only builds a name; creating and removing the file is up to the caller. The process id keeps
// parallel runs apart, and the atomic counter keeps calls within one process apart.
std::string tempPath(const std::string& suffix) {
    static std::atomic<int> counter{0};
    return (std::filesystem::temp_directory_path() / ("corvelle-audio-" + std::to_string(getpid()) +
                                                      "-" + std::to_string(counter++) + suffix))
        .string();
}

}  // namespace

bool readWav(const std::string& path, Stereo& out) {
    std::vector<uint8_t> d;
    if (!imagekit::readFile(path, d) || d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0) {
        return false;
    }
    int channels = 0, bits = 0;
    // Chunks start after the 12-byte RIFF header. Each has a four-byte tag and a little-endian
    // length, and unknown tags are stepped over.
    for (size_t pos = 12; pos + 8 <= d.size();) {
        uint32_t len = d[pos + 4] | d[pos + 5] << 8 | d[pos + 6] << 16 | uint32_t(d[pos + 7]) << 24;
        const uint8_t* body = &d[pos + 8];
        if (std::memcmp(&d[pos], "fmt ", 4) == 0 && len >= 16) {
            channels = body[2] | body[3] << 8;
            bits = body[14] | body[15] << 8;
        } else if (std::memcmp(&d[pos], "data", 4) == 0 && channels > 0 && bits == 16) {
            // The stated length is capped at the bytes really present, so a cut-off file yields
            // the frames it has. The division drops an incomplete last frame.
            size_t frames = std::min<size_t>(len, d.size() - pos - 8) / size_t(2 * channels);
            for (size_t i = 0; i < frames; ++i) {
                auto sample = [&](int c) {
                    size_t at = (i * size_t(channels) + size_t(c)) * 2;
                    // The cast to int16_t brings back the sign before scaling: 0x8000 becomes -1.0
                    // and 0x7FFF just under 1.0.
                    return float(int16_t(body[at] | body[at + 1] << 8)) / 32768.0f;
                };
                // Samples are appended, so whatever the caller already had in out stays in front
                // of them. Channels after the second are ignored.
                out.left.push_back(sample(0));
                out.right.push_back(sample(channels > 1 ? 1 : 0));
            }
            return true;
        }
        // Chunks are padded to an even length and the pad byte is not counted in len: a length of
        // 5 moves pos by 8 + 5 + 1 = 14.
        pos += 8 + len + (len & 1);
    }
    return false;
}

bool writeWav(const std::string& path, const Stereo& s, std::string& error) {
    std::vector<uint8_t> d = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus 4 bytes per frame. One second of sound gives 176400 + 36 =
    // 176436.
    put32(d, uint32_t(36 + s.size() * 4));
    d.insert(d.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // The 16 bytes of the format chunk follow in fixed order: PCM tag, channels, sample rate,
    // bytes per second, bytes per frame, bits per sample.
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
        // Left and right alternate within a frame. The frame count comes from left alone, so right
        // must be at least as long.
        for (float v : {s.left[i], s.right[i]}) {
            // Clamping first keeps loud samples from wrapping round to the opposite sign. The
            // factor 32767 lets +1.0 fit in 16 bits; readWav divides by 32768, so 1.0 comes back
            // as about 0.99997.
            put16(d, int(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767)));
        }
    }
    return imagekit::writeFile(path, d, error);
}

std::vector<uint8_t> midiFile(const std::vector<MidiNote>& notes, int program, double end) {
    constexpr double kTicksPerSecond = 960;  // 480 per beat at 120 bpm
    struct Event {
        uint32_t tick;
        uint8_t status, key, velocity;
    };
    std::vector<Event> events;
    for (const auto& n : notes) {
        // Times are truncated to whole ticks, so 0.5 s is tick 480. Each note gives a note-on and
        // a note-off on the first channel.
        events.push_back(
            {uint32_t(n.on * kTicksPerSecond), 0x90, uint8_t(n.key), uint8_t(n.velocity)});
        events.push_back({uint32_t(n.off * kTicksPerSecond), 0x80, uint8_t(n.key), 0x40});
    }
    // Deltas need events in time order. Stability keeps events of the same tick in the order
    // pushed, so when a key is repeated without a gap, the earlier listed note's off still
    // precedes the next one's on.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.tick < b.tick; });
    std::vector<uint8_t> track;
    // The program change sits at tick 0 ahead of all notes, so the first one already has the right
    // instrument.
    putVarLen(track, 0);
    track.insert(track.end(), {0xC0, uint8_t(program & 0x7F)});
    uint32_t now = 0;
    for (const auto& e : events) {
        putVarLen(track, e.tick - now);
        now = e.tick;
        track.insert(track.end(), {e.status, e.key, e.velocity});
    }
    // The wait before the end-of-track event stretches the file to end: with the last event at
    // tick 960 and end at 1.5 s it is 1440 - 960 = 480. An end before the last event gives 0
    // instead of a negative wait.
    putVarLen(track, uint32_t(std::max(0.0, end * kTicksPerSecond - now)));
    track.insert(track.end(), {0xFF, 0x2F, 0x00});
    // Header of length 6: format 0, one track, 0x01E0 = 480 ticks per beat. No tempo event is
    // written, so the MIDI default of 120 bpm applies, which kTicksPerSecond relies on.
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd',  0,    0,   0,   6,   0,
                                 0,   0,   1,   0x01, 0xE0, 'M', 'T', 'r', 'k'};
    for (int shift : {24, 16, 8, 0}) {
        file.push_back(uint8_t(track.size() >> shift));
    }
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

bool renderWithFluidsynth(const std::vector<MidiNote>& notes, int program, double end,
                          const std::string& soundfont, Stereo& out) {
    std::string mid = tempPath(".mid"), wav = tempPath(".wav"), error;
    // Each step runs only if the one before succeeded. Since readWav appends, out should be empty
    // on entry, or the size check says nothing about this rendering.
    bool ok = imagekit::writeFile(mid, midiFile(notes, program, end), error) &&
              imagekit::runProgram({"fluidsynth", "-n",
                                    "-i",         "-q",
                                    "-C",         "0",
                                    "-R",         "1",
                                    "-g",         "0.6",
                                    "-o",         "synth.reverb.level=0.25",
                                    "-o",         "synth.reverb.room-size=0.3",
                                    "-r",         std::to_string(kRate),
                                    "-F",         wav,
                                    soundfont,    mid}) == 0 &&
              readWav(wav, out) && out.size() > 0;
    // Both files are removed on success and failure alike. The error_code overloads don't throw
    // when a failed step never created one of them.
    std::error_code ec;
    std::filesystem::remove(mid, ec);
    std::filesystem::remove(wav, ec);
    return ok;
}

bool encodeMp3(const std::string& wav, const std::string& mp3, int kbps, bool mono) {
    std::string error;
    // The target folder is created first because lame only opens the output file and makes no
    // directories.
    if (!imagekit::makeParentDirs(mp3, error)) {
        return false;
    }
    std::vector<std::string> args = {"lame", "--quiet", "--noreplaygain", "-b",
                                     std::to_string(kbps)};
    // Has lame produce a single channel even when the WAV is stereo.
    if (mono) {
        args.insert(args.end(), {"-m", "m"});
    }
    args.insert(args.end(), {wav, mp3});
    return imagekit::runProgram(args) == 0;
}

}  // namespace audiokit
