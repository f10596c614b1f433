// The player's own songs (see OwnSongLibrary.h).
#include "songs/OwnSongLibrary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/platform/FileUtils.h"
#include "songs/midi/MidiFile.h"
#include "songs/midi/MidiSongConverter.h"

namespace fs = std::filesystem;

namespace {

// Reads a whole file of at most kMaxFileBytes; false with a reason otherwise.
bool readBytes(const fs::path& path, std::string& bytes, std::string& problem) {
    // The error_code overloads keep the filesystem calls from throwing; each failure becomes a
    // reason the callers can show.
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        problem = "there is no such file";
        return false;
    }
    if (!fs::is_regular_file(path, ec)) {
        problem = "it is not a file that can be read";
        return false;
    }
    const auto size = fs::file_size(path, ec);
    if (ec) {
        problem = "it cannot be read";
        return false;
    }
    // Checked before reading, so a huge file is never loaded. A file of exactly the limit passes.
    if (size > OwnSongLibrary::kMaxFileBytes) {
        problem = "it is too large for a MIDI song (over " +
                  std::to_string(OwnSongLibrary::kMaxFileBytes >> 20) + " MB)";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    // Catches a file that couldn't be opened. An empty file sets the fail bit of `out`, not of
    // `in`, so it returns true with no bytes and is left to the MIDI reader to judge.
    if (!in && !in.eof()) {
        problem = "it cannot be read";
        return false;
    }
    bytes = out.str();
    return true;
}

// The names of a folder's files a scan reads: sorted, at most kMaxFiles.
std::vector<std::string> visibleFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // A missing folder sets `ec` and gives an empty list, not an error.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') {
            continue;  // hidden files and unfinished imports
        }
        // Kept apart from `ec`, so an entry whose type can't be read doesn't end the loop.
        std::error_code typeError;
        if (it->is_directory(typeError)) {
            continue;
        }
        names.push_back(name);
    }
    // Sorted before the cut, so the same files are kept whatever order the file system lists them
    // in.
    std::sort(names.begin(), names.end());
    if (names.size() > OwnSongLibrary::kMaxFiles) {
        names.resize(OwnSongLibrary::kMaxFiles);
    }
    return names;
}

}  // namespace

std::string OwnSongLibrary::folder() {
    return engine::FileUtils::getInstance()->getWritablePath() + kFolderName + "/";
}

// Depends on the bytes alone, so a renamed file keeps its key and its song ID. The multiplication
// wraps at 32 bits, as FNV-1a expects.
uint32_t OwnSongLibrary::contentKeyOf(const std::string& bytes) {
    uint32_t hash = 2166136261u;  // FNV-1a
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

int OwnSongLibrary::songIdOf(uint32_t contentKey) {
    // Gives IDs from kFirstOwnSongId to 2 * kFirstOwnSongId - 2. The remainder is taken unsigned,
    // so a large key can't turn negative.
    return kFirstOwnSongId + int(contentKey % uint32_t(kFirstOwnSongId - 1));
}

// Reads the MIDI bytes, then turns them into a song; the first stage to fail leaves its reason in
// `problem` and `playable` unset.
OwnSongLibrary::Entry OwnSongLibrary::convert(const std::string& fileName,
                                              const std::string& bytes) {
    Entry entry;
    entry.fileName = fileName;
    entry.contentKey = contentKeyOf(bytes);
    midi::MidiSong song;
    midi::ReadProblem readProblem = midi::ReadProblem::None;
    std::string error;
    if (!midi::readMidi(bytes, song, error, &readProblem)) {
        entry.problem = readProblem == midi::ReadProblem::Damaged ? "damaged: " + error : error;
        return entry;
    }
    midi::SongSource source;
    midi::ConvertProblem convertProblem = midi::ConvertProblem::None;
    if (!midi::convertMidi(song, midi::ConvertOptions{}, source, error, &convertProblem)) {
        entry.problem = convertProblem == midi::ConvertProblem::Unplayable
                            ? "no playable song: " + error
                            : error;
        return entry;
    }
    entry.playable = true;
    entry.source = midi::writeSongJson(source);
    entry.crowns = source.crowns;
    return entry;
}

std::vector<OwnSongLibrary::Entry> OwnSongLibrary::readFolder(const std::string& folder) {
    const std::vector<std::string> names = visibleFiles(folder);
    std::vector<Entry> entries;
    entries.reserve(names.size());
    for (const std::string& name : names) {
        std::string bytes, problem;
        if (!readBytes(fs::path(folder) / name, bytes, problem)) {
            // An unreadable file still gets an entry with its reason, so the result has one entry
            // per visible file, in name order.
            Entry entry;
            entry.fileName = name;
            entry.problem = problem;
            entries.push_back(std::move(entry));
            continue;
        }
        entries.push_back(convert(name, bytes));
    }
    return entries;
}

bool OwnSongLibrary::copySong(int songId, const std::string& fromDataFolder,
                              const std::string& toDataFolder) {
    const fs::path from = fs::path(fromDataFolder) / kFolderName;
    for (const std::string& name : visibleFiles(from.string())) {
        std::string bytes, problem;
        // Nothing stores the ID, so each file is read and its ID worked out afresh until one
        // matches.
        if (!readBytes(from / name, bytes, problem) || songIdOf(contentKeyOf(bytes)) != songId) {
            continue;
        }
        const fs::path to = fs::path(toDataFolder) / kFolderName;
        std::error_code ec;
        fs::create_directories(to, ec);
        // Keeps the file's name and overwrites a file already there under that name.
        std::ofstream out(to / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // Closed before the test, so a failure to flush the last bytes counts too.
        out.close();
        return bool(out);
    }
    return false;
}

bool OwnSongLibrary::importFile(const std::string& path, const std::string& dataFolder,
                                std::string& message) {
    std::string bytes, problem;
    const fs::path source(path);
    if (!readBytes(source, bytes, problem)) {
        message = path + " cannot be imported: " + problem;
        return false;
    }
    // Converted before the folder is touched, so a file that can't be played leaves nothing
    // behind.
    const Entry entry = convert(source.filename().string(), bytes);
    if (!entry.playable) {
        message = path + " cannot be imported: " + entry.problem;
        return false;
    }
    const fs::path folder = fs::path(dataFolder) / kFolderName;
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The same content under any name is already the same song.
    for (const Entry& present : readFolder(folder.string())) {
        if (present.contentKey == entry.contentKey && present.playable) {
            message = path + " is already in the song list as " +
                      (folder / present.fileName).string() + " (song ID " +
                      std::to_string(songIdOf(entry.contentKey)) + ")";
            // Importing a song again counts as success, and no second copy is written.
            return true;
        }
    }
    std::string stem = source.stem().string();
    // A leading dot would hide the song from visibleFiles. A file named just ".mid" has the stem
    // ".mid", becomes "song.mid" and is stored as "song.mid.mid".
    if (stem.empty() || stem[0] == '.') {
        stem = "song" + stem;
    }
    fs::path target = folder / (stem + ".mid");
    // Never overwrites: with "tune.mid" taken it tries "tune (2).mid", then "tune (3).mid".
    for (int n = 2; fs::exists(target, ec); ++n) {
        target = folder / (stem + " (" + std::to_string(n) + ").mid");
    }
    // Written under a hidden name first, so a scan never sees half a file.
    const fs::path partial = folder / ("." + target.filename().string() + ".part");
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        out.close();
        if (!out) {
            // Removes the partial file, which scans would skip and nobody would see.
            fs::remove(partial, ec);
            message = path + " cannot be imported: " + folder.string() + " cannot be written";
            return false;
        }
    }
    // Both names lie in the same folder, so this is a plain rename and the song appears under its
    // final name complete.
    fs::rename(partial, target, ec);
    if (ec) {
        fs::remove(partial, ec);
        message = path + " cannot be imported: " + target.string() + " cannot be written";
        return false;
    }
    message = path + " is imported as " + target.string() + " (song ID " +
              std::to_string(songIdOf(entry.contentKey)) + ")";
    return true;
}
