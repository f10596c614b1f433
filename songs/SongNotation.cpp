// Key table and token parser of the note notation (see SongNotation.h).
#include "songs/SongNotation.h"

#include <algorithm>
#include <unordered_map>

namespace songs {

namespace {

// Builds the 90 names in table order: the odd "-1" octave order and the
// naturals-then-sharps order of the lower-case octaves are deliberate.
std::array<std::string_view, kKeyCount> buildKeyTable() {
    // The returned views point into these strings, so the vector is static and must not change
    // once built.
    static const std::vector<std::string> storage = [] {
        std::vector<std::string> names = {"A-2",  "B-2", "#A-2", "C-1", "D-1",  "E-1", "F-1",
                                          "#F-1", "G-1", "#G-1", "A-1", "#A-1", "B-1", "#C-1",
                                          "#D-1", "C-0", "#C-0", "D-0", "#D-0", "E-0", "F-0",
                                          "#F-0", "G-0", "#G-0", "A-0", "#A-0", "B-0"};
        static const char* const octave[12] = {"c", "d",  "e",  "f",  "g",  "a",
                                               "b", "#c", "#d", "#f", "#g", "#a"};
        // Adds 60 names after the 27 above, then "c5", "empty" and "mute" take indices 87 to 89;
        // the total must stay kKeyCount, or the copy below reads past the end.
        for (int digit = 0; digit <= 4; ++digit) {
            for (const char* name : octave) {
                names.push_back(digit == 0 ? std::string(name)
                                           : std::string(name) + std::to_string(digit));
            }
        }
        names.push_back("c5");
        names.push_back("empty");
        names.push_back("mute");
        return names;
    }();
    std::array<std::string_view, kKeyCount> table{};
    for (int i = 0; i < kKeyCount; ++i) {
        table[i] = storage[i];
    }
    return table;
}

// Semitone of a pitch letter above C.
int semitoneOfLetter(char upper) {
    switch (upper) {
        case 'C':
            return 0;
        case 'D':
            return 2;
        case 'E':
            return 4;
        case 'F':
            return 5;
        case 'G':
            return 7;
        case 'A':
            return 9;
        case 'B':
            return 11;
        default:
            return -1;
    }
}

}  // namespace

const std::array<std::string_view, kKeyCount>& keyTable() {
    static const std::array<std::string_view, kKeyCount> table = buildKeyTable();
    return table;
}

int findKeyIndex(std::string_view name) {
    // Keys are views into the static key table, so the map copies no text.
    static const std::unordered_map<std::string_view, int> index = [] {
        std::unordered_map<std::string_view, int> map;
        for (int i = 0; i < kKeyCount; ++i) {
            map.emplace(keyTable()[i], i);
        }
        return map;
    }();
    auto it = index.find(name);
    return it == index.end() ? -1 : it->second;
}

int midiNoteOfKey(std::string_view name) {
    // Letting only table names through is what makes the unchecked indexing below valid: a letter
    // A to G is present and the octave mark is a known one.
    if (findKeyIndex(name) < 0 || isRestName(name)) {
        return -1;
    }
    bool sharp = !name.empty() && name[0] == '#';
    std::string_view rest = sharp ? name.substr(1) : name;
    char letter = rest[0];
    bool upper = letter >= 'A' && letter <= 'Z';
    int semitone = semitoneOfLetter(upper ? letter : char(letter - 'a' + 'A')) + (sharp ? 1 : 0);
    std::string_view mark = rest.substr(1);
    int octave;  // scientific octave: c1 is middle C (C4)
    if (upper) {
        // The last case is "-0", the only other mark an upper-case name has in the table.
        octave = mark == "-2" ? 0 : mark == "-1" ? 1 : 2;
    } else {
        octave = mark.empty() ? 3 : 3 + (mark[0] - '0');
    }
    // MIDI note 0 lies one octave below octave 0, hence the +1: "#c1" has octave 4 and semitone 1,
    // giving 12 * 5 + 1 = 61.
    return 12 * (octave + 1) + semitone;
}

std::string keyOfMidiNote(int midiNote) {
    // Inside these bounds the octave below runs from 0 to 8, which the suffixes cover.
    if (midiNote < 21 || midiNote > 108) {
        return {};
    }
    static const char* const names[12] = {"c",  "#c", "d",  "#d", "e",  "f",
                                          "#f", "g",  "#g", "a",  "#a", "b"};
    // Note 60 gives octave 4 and name "c", so "c1"; note 22 gives octave 0 and "#a", so "#A-2".
    int octave = midiNote / 12 - 1;
    std::string name = names[midiNote % 12];
    if (octave >= 3) {
        return octave == 3 ? name : name + std::to_string(octave - 3);
    }
    for (char& c : name) {
        if (c >= 'a' && c <= 'z') {
            c = char(c - 'a' + 'A');
        }
    }
    return name + (octave == 0 ? "-2" : octave == 1 ? "-1" : "-0");
}

int unitsOfLetter(char letter) {
    if (letter < 'G' || letter > 'O') {
        return 0;
    }
    // Each later letter halves the value: K is 256 >> 4 = 16 and L is 8, so "KL" sums to 24.
    return 256 >> (letter - 'G');
}

int durationOfLetters(std::string_view letters) {
    int sum = 0;
    for (char c : letters) {
        // Clamped at every step, so the sum never gets more than 256 above the cap before it is
        // cut back.
        sum = std::min(sum + unitsOfLetter(c), kMaxDurationUnits);
    }
    return sum;
}

void parseTokenInto(std::string_view token, std::vector<std::string>& names, int& length,
                    int& beats, bool& gliding) {
    // Adapter giving parseTokenWith the add() it calls; it copies each name, since the view ends
    // with the call.
    struct Strings {
        std::vector<std::string>& names;
        void add(std::string_view name) { names.emplace_back(name); }
    } strings{names};
    // parseTokenWith resets the other three outputs itself but only appends names.
    names.clear();
    parseTokenWith(token, strings, length, beats, gliding);
}

// "(c1&e1)[KL]" gives names "c1" and "e1", length 2, beats 24 and no gliding.
ParsedToken parseToken(std::string_view token) {
    ParsedToken out;
    parseTokenInto(token, out.names, out.length, out.beats, out.gliding);
    return out;
}

}  // namespace songs
