// The note notation of the song files: the 90-name key table and the parser
// that turns one token such as "(c1&e1)[KL]" into key names and a duration.
// Plain C++ with no engine dependency, so the song compiler shares it with the
// game and both read a token the same way.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace songs {

// Number of names in the key table: 88 piano keys plus "empty" and "mute".
inline constexpr int kKeyCount = 90;

// The key table in its fixed order; the index decides a tile's column.
const std::array<std::string_view, kKeyCount>& keyTable();

// Index of a name in the key table, or -1 when it is not a key name.
int findKeyIndex(std::string_view name);

// MIDI note number of a piano key name (A-2 = 21 ... c5 = 108), or -1 for
// "empty", "mute" and unknown names.
int midiNoteOfKey(std::string_view name);

// Key name of a MIDI note number 21..108, or an empty text outside the piano.
std::string keyOfMidiNote(int midiNote);

// Duration sums stop growing here (a token of millions of letters would
// overflow an int); far beyond any note a song can play.
inline constexpr int kMaxDurationUnits = 1 << 24;

// Note units of one duration letter (G = 256 ... O = 1); any other character is 0.
int unitsOfLetter(char letter);

// Unit sum of a duration text; characters that are not G..O count 0; the sum
// is held at kMaxDurationUnits.
int durationOfLetters(std::string_view letters);

// What one token says: the key names in token order, how many of them were
// closed by "&", ")" or "[" (the note's length), the duration in units and
// whether the names glide one after the other.
struct ParsedToken {
    std::vector<std::string> names;
    int length = 0;  // names closed by "&", ")" or "["; a "~" closes without counting
    int beats = 0;   // unit sum of the last bracketed duration
    bool gliding = false;
};

// Parses one token exactly as the game does; never fails (odd text simply
// yields odd names, which the song compiler reports).
ParsedToken parseToken(std::string_view token);

// The same parse into a caller's fields (names is cleared first).
void parseTokenInto(std::string_view token, std::vector<std::string>& names, int& length,
                    int& beats, bool& gliding);

// The parse itself, for callers that keep the names their own way: each
// name is handed to names.add(std::string_view) as it is closed (the view
// lasts for that call only), in token order.
template <typename Names>
void parseTokenWith(std::string_view token, Names& names, int& length, int& beats, bool& gliding) {
    length = 0;
    beats = 0;
    gliding = false;
    std::string pending;    // short names stay in the string's inline buffer
    int durationUnits = 0;  // unit sum of the duration text read so far
    bool inBrackets = false;
    auto close = [&](bool counts) {
        if (pending.size() == 1 && pending[0] == 'O') {
            names.add(std::string_view("mute"));
        } else {
            names.add(std::string_view(pending));
        }
        if (counts) {
            ++length;
        }
        pending.clear();
    };
    for (char c : token) {
        switch (c) {
            case '(':
                break;
            case '&':
            case ')':
                close(true);
                break;
            case '[':
                if (!pending.empty()) {
                    close(true);
                }
                inBrackets = true;
                break;
            case ']':
                beats = durationUnits;
                inBrackets = false;
                break;
            case '~':
                close(false);
                gliding = true;
                break;
            case '<':
            case '>':
                pending.clear();
                break;
            default:
                if (inBrackets) {
                    durationUnits = std::min(durationUnits + unitsOfLetter(c), kMaxDurationUnits);
                } else {
                    pending.push_back(c);
                }
                break;
        }
    }
}

// True when a name makes the note a rest.
inline bool isRestName(std::string_view name) {
    return name == "empty" || name == "mute";
}

}  // namespace songs
