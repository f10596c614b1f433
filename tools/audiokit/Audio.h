// Sound files for the offline sound tools: 16-bit PCM WAV read/write, MIDI
// files of a few notes, and rendering such a file with fluidsynth from a
// General MIDI soundfont. Samples are floats in -1..1 at 44.1 kHz.
#pragma once

#include <string>
#include <vector>

namespace audiokit {

inline constexpr int kRate = 44100;  // samples per second

struct Stereo {
    std::vector<float> left, right;
    size_t size() const { return left.size(); }
};

// A note of a MIDI file: key 0-127, velocity 1-127, times in seconds.
struct MidiNote {
    int key = 60;
    int velocity = 100;
    double on = 0;
    double off = 1;
};

// Reads a 16-bit PCM WAV (mono is doubled to stereo); false when unreadable.
bool readWav(const std::string& path, Stereo& out);

// Writes a 16-bit PCM stereo WAV at kRate; false with a message on failure.
bool writeWav(const std::string& path, const Stereo& sound, std::string& error);

// A format-0 MIDI file playing the notes with one GM program, lasting until
// `end` seconds.
std::vector<uint8_t> midiFile(const std::vector<MidiNote>& notes, int program, double end);

// Renders notes with fluidsynth (light reverb, no chorus); false on failure.
bool renderWithFluidsynth(const std::vector<MidiNote>& notes, int program, double end,
                          const std::string& soundfont, Stereo& out);

// Encodes a WAV file to MP3 with lame at the given bit rate (kbit/s).
bool encodeMp3(const std::string& wav, const std::string& mp3, int kbps, bool mono);

}  // namespace audiokit
