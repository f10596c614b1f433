// The 88 piano key names of the song notation and their MIDI note numbers.
// Octaves are written "-2" (A0-B0), "-1", "-0", none (lower case from C3),
// then digits 1-4 (c1 is middle C, MIDI 60), and "c5" (C8); a leading "#"
// names the sharp above.
#pragma once

#include <string>
#include <vector>

namespace samples {

struct PianoKey {
    std::string name;  // as written in songs, e.g. "#F-1", "c1"
    int midi = 0;      // 21-108
};

// All 88 keys from the lowest up.
std::vector<PianoKey> pianoKeys();

// The MIDI note of a key name, or -1 when the name is not a piano key.
int midiNoteOf(const std::string& name);

// The fundamental frequency of a MIDI note (A4 = 440 Hz).
double frequencyOf(int midi);

}  // namespace samples
