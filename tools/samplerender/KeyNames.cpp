// Key names <-> MIDI notes.
#include "KeyNames.h"

#include <cctype>
#include <cmath>

namespace samples {

namespace {

// Both tables are indexed by semitone above C and must keep the same order; pianoKeys takes this
// one for octaves up to 2.
const char* const kUpper[] = {"C", "#C", "D", "#D", "E", "F", "#F", "G", "#G", "A", "#A", "B"};
const char* const kLower[] = {"c", "#c", "d", "#d", "e", "f", "#f", "g", "#g", "a", "#a", "b"};

// The written octave suffix and the letter case of a scientific octave 0-8.
std::string suffixOf(int octave) {
    // Octaves 0, 1, 2 give "-2", "-1", "-0"; 3 gives nothing and 4 gives "1".
    if (octave <= 2) {
        return "-" + std::to_string(2 - octave);
    }
    return octave == 3 ? "" : std::to_string(octave - 3);
}

}  // namespace

std::vector<PianoKey> pianoKeys() {
    std::vector<PianoKey> keys;
    for (int midi = 21; midi <= 108; ++midi) {
        // MIDI 54 gives octave 3 and semitone 6, hence "#f".
        int octave = midi / 12 - 1, semitone = midi % 12;
        const char* letter = octave <= 2 ? kUpper[semitone] : kLower[semitone];
        keys.push_back({letter + suffixOf(octave), midi});
    }
    return keys;
}

int midiNoteOf(const std::string& name) {
    // The match is exact, so letter case counts: "C1" yields -1.
    for (const auto& key : pianoKeys()) {
        if (key.name == name) {
            return key.midi;
        }
    }
    return -1;
}

double frequencyOf(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

}  // namespace samples
