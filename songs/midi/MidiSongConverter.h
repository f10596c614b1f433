// Turns a read MIDI file into a song source (chapters of periods with a main
// and a second line in the note notation). The melody is the track or voice
// (a channel within a track) with the most notes from middle C up; every
// other voice becomes the second line; drums (channel 10) are left out. A
// melody voice with no other voice beside it (a piano part with both hands
// on one channel) keeps only its notes from middle C up; the lower ones are
// the second line.
// A quarter note is one beat (16 note units, two tile cells); onsets and
// lengths are quantised to a grid of note units, notes starting together
// become chords, a silence of at least a cell becomes a rest, each tempo
// change starts a chapter at the nearest bar, and melody notes that follow
// too closely for a finger move to the second line (they still sound).
// Plain C++ with no engine dependency: the game and midi2song share it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "songs/midi/MidiFile.h"

namespace midi {

struct ConvertOptions {
    int melodyTrack = -1;          // track index (from 0); -1 = the most treble voice
    int gridUnits = 2;             // quantisation step in note units (2 = a 32nd note)
    int barsPerPeriod = 2;         // bars per period of the song source
    double minTapSeconds = 0.125;  // closest two melody tiles may follow each other
};

// Why a read file gives no song.
enum class ConvertProblem {
    None,
    NoNotes,     // nothing to play (no notes, or drums only)
    Unplayable,  // notes, but no song the game can play (tempo, length)
};

struct SongSource {
    struct Period {
        std::string main;    // tokens joined by ","
        std::string second;  // may be empty
    };
    struct Chapter {
        int bpm = 120;
        int baseBeats = 16;  // note units per beat
        std::vector<Period> periods;
    };
    std::vector<Chapter> chapters;
    int cleanScore = 0;           // score of a play without a miss to the song's end
    std::array<int, 3> crowns{};  // rising: a third, two thirds and all of cleanScore
};

// The fastest chapter tempo the game plays (beats per minute).
inline constexpr int kMaxSongBpm = 1000;
// The longest song written, in bars.
inline constexpr int kMaxSongBars = 2000;

// Converts; returns false with a message in error (and the kind in problem).
bool convertMidi(const MidiSong& song, const ConvertOptions& options, SongSource& source,
                 std::string& error, ConvertProblem* problem = nullptr);

// The readable song source (JSON) of a converted song.
std::string writeSongJson(const SongSource& source);

}  // namespace midi
