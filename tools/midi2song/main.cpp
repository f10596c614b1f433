// midi2song: converts a standard MIDI file into a readable song source for
// assets/songs/song/ (then add an entry to song_list.json and run the build,
// which checks it with songc). The conversion is the game's own (songs/midi),
// so a shipped song reads as the same file does dropped into "songs/".
//
//   midi2song piece.mid assets/songs/song/piece.json [--melody-track N]
//             [--grid UNITS] [--bars-per-period N]
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "songs/midi/MidiFile.h"
#include "songs/midi/MidiSongConverter.h"

int main(int argc, char** argv) {
    std::string input, output;
    midi::ConvertOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto number = [&](int& into) {
            if (i + 1 >= argc) {
                return false;
            }
            into = std::atoi(argv[++i]);
            return true;
        };
        bool ok = true;
        if (arg == "--melody-track") {
            ok = number(options.melodyTrack);
        } else if (arg == "--grid") {
            ok = number(options.gridUnits);
        } else if (arg == "--bars-per-period") {
            ok = number(options.barsPerPeriod);
        } else if (input.empty()) {
            input = arg;
        } else if (output.empty()) {
            output = arg;
        } else {
            ok = false;
        }
        if (!ok) {
            input.clear();
        }
    }
    if (input.empty() || output.empty()) {
        std::fprintf(stderr,
                     "usage: midi2song IN.mid OUT.json [--melody-track N] [--grid UNITS] "
                     "[--bars-per-period N]\n");
        return 2;
    }
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", input.c_str());
        return 1;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    midi::MidiSong song;
    midi::SongSource source;
    std::string error;
    if (!midi::readMidi(bytes.str(), song, error) ||
        !midi::convertMidi(song, options, source, error)) {
        std::fprintf(stderr, "%s: %s\n", input.c_str(), error.c_str());
        return 1;
    }
    const std::string json = midi::writeSongJson(source);
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    if (!out || !(out << json)) {
        std::fprintf(stderr, "%s: cannot be written\n", output.c_str());
        return 1;
    }
    return 0;
}
