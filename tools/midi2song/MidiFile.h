// A small reader of standard MIDI files (formats 0 and 1): the notes of each
// track with their start and length in ticks, the first tempo and the time
// signature. Running status, meta and system-exclusive events are handled;
// anything malformed is reported as an error text, never a crash.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace midi2song {

struct MidiNote {
    int64_t start = 0;   // ticks from the beginning of the piece
    int64_t length = 0;  // ticks; at least 1
    int pitch = 60;      // MIDI note number
};

struct MidiTrack {
    std::vector<MidiNote> notes;  // sorted by start, then pitch
};

struct MidiSong {
    int ticksPerQuarter = 480;
    int microsPerQuarter = 500000;  // first tempo event; 120 quarters per minute by default
    int beatsPerBar = 4;            // first time signature
    int beatUnit = 4;
    std::vector<MidiTrack> tracks;
};

// Reads a MIDI file's bytes; returns false with a message in error.
bool readMidi(const std::string& bytes, MidiSong& song, std::string& error);

}  // namespace midi2song
