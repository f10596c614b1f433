// Turns a read MIDI file into a song source: the melody track becomes the
// main line, every other track the second line, the first tempo the bpm.
// A quarter note is one beat (16 note units, two tile cells); onsets and
// lengths are quantised to a grid of note units, simultaneous notes become
// chords, and a silence of at least a cell becomes a rest.
#pragma once

#include <string>

#include "tools/midi2song/MidiFile.h"

namespace midi2song {

struct WriteOptions {
    int melodyTrack = -1;   // track index (from 0); -1 = the first track with notes
    int gridUnits = 2;      // quantisation step in note units (2 = a 32nd note)
    int barsPerPeriod = 2;  // bars per period of the song source
};

// Writes the song source JSON; returns false with a message in error.
bool writeSongSource(const MidiSong& song, const WriteOptions& options, std::string& json,
                     std::string& error);

}  // namespace midi2song
