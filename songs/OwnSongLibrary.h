// The player's own songs: every file in "songs/" of the data folder is read
// as a standard MIDI file and converted (songs/midi) into a song source the
// catalogue plays like a shipped song. A song's ID comes from the file's
// content, so renaming the file keeps its record, and lies in a range no
// shipped song uses. Reading and converting touch no engine state, so they
// run on a worker thread; SongManager adds the results on the main thread.
// Also the copy behind "corvelle --import FILE.mid".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class OwnSongLibrary {
public:
    // Own song IDs are kFirstOwnSongId and up; shipped songs stay below.
    static constexpr int kFirstOwnSongId = 1 << 30;
    // Larger files are not read (a song's MIDI file is a few kilobytes).
    static constexpr size_t kMaxFileBytes = 4u << 20;
    // Most files read from the folder.
    static constexpr size_t kMaxFiles = 300;
    // The folder's name inside the data folder.
    static constexpr const char* kFolderName = "songs";

    // What reading one file gave.
    struct Entry {
        std::string fileName;         // the name inside the folder
        uint32_t contentKey = 0;      // hash of the file's bytes
        bool playable = false;        // false: skipped, problem says why
        std::string problem;          // "not a MIDI file (...)", "the file has no notes", ...
        std::string source;           // the song source (JSON) when playable
        std::array<int, 3> crowns{};  // rising crown scores
    };

    // "<data folder>/songs/" (the writable path's songs folder).
    static std::string folder();
    // Reads and converts one file's bytes (any thread).
    static Entry convert(const std::string& fileName, const std::string& bytes);
    // Reads every visible file of a folder, sorted by name (any thread);
    // a missing folder gives nothing.
    static std::vector<Entry> readFolder(const std::string& folder);
    // The content key of a file's bytes.
    static uint32_t contentKeyOf(const std::string& bytes);
    // The ID an own song of that content key asks for (kFirstOwnSongId and up).
    static int songIdOf(uint32_t contentKey);
    // True for an ID in the own song range.
    static bool isOwnSongId(int songId) { return songId >= kFirstOwnSongId; }

    // Copies the file of the own song with that ID from one data folder's
    // songs folder into another's (a replay's own data folder). False when
    // no file there gives that song, or it cannot be written.
    static bool copySong(int songId, const std::string& fromDataFolder,
                         const std::string& toDataFolder);
    // Copies a MIDI file into the songs folder of a data folder, after
    // checking it gives a playable song. Returns false with a message a
    // player can act on; on success message says where it went.
    static bool importFile(const std::string& path, const std::string& dataFolder,
                           std::string& message);
};
