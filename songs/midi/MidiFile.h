// A small reader of standard MIDI files (formats 0 and 1): the notes of each
// track with their channel, start and length in ticks, every tempo change and
// the first time signature. Running status, meta and system-exclusive events
// are handled; anything malformed is reported as an error text, never a
// crash. Plain C++ with no engine dependency (the game and midi2song share it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace midi {

// Channel 10 (9 counted from 0) is the percussion channel: its notes are drums.
inline constexpr int kDrumChannel = 9;

struct MidiNote {
    int64_t start = 0;   // ticks from the beginning of the piece
    int64_t length = 0;  // ticks; at least 1
    int pitch = 60;      // MIDI note number 0..127
    int channel = 0;     // 0..15
};

struct MidiTrack {
    std::vector<MidiNote> notes;  // sorted by start, then highest pitch first
};

struct TempoChange {
    int64_t tick = 0;
    int microsPerQuarter = 500000;  // 120 quarters per minute
};

struct MidiSong {
    int format = 0;
    int ticksPerQuarter = 480;
    std::vector<TempoChange> tempos;  // in file order per track, sorted by tick; may be empty
    int beatsPerBar = 4;              // first time signature
    int beatUnit = 4;
    std::vector<MidiTrack> tracks;
};

// Why a file could not be read.
enum class ReadProblem {
    None,
    NotMidi,      // no MThd header: some other kind of file
    Damaged,      // a MIDI header, but the content is cut short or malformed
    Unsupported,  // a sound MIDI file of a kind not read (format 2, SMPTE time)
};

// Reads a MIDI file's bytes; returns false with a message in error (and the
// kind of problem in problem, when given).
bool readMidi(const std::string& bytes, MidiSong& song, std::string& error,
              ReadProblem* problem = nullptr);

// True when the bytes start like a standard MIDI file.
bool looksLikeMidi(const std::string& bytes);

}  // namespace midi
