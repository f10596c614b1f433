// songc: the song compiler. Reads the readable song list and song sources,
// checks them (see SongCheck.h) and, when everything is sound, writes the
// packaged files: <out>/data/song_list.data and <out>/song/<name>, each the
// Base64 of the compact JSON. Exit status 1 with every problem on stderr.
//
//   songc --list assets/songs/song_list.json --songs assets/songs/song --out res [--check]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Base64.h"
#include "tools/songc/SongCheck.h"

namespace fs = std::filesystem;

namespace {

// The packaged files' text: standard Base64 of the compact JSON.
std::string encodeBase64(const std::string& bytes) {
    // The cast only changes how the bytes are viewed, because the encoder takes unsigned chars.
    // The size is passed along, so a zero byte in the text does not end it early.
    return engine::base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

struct Options {
    std::string list;
    std::string songs;
    std::string out;
    std::string stamp;  // touched after a successful write, for the build
    bool checkOnly = false;
    bool verbose = false;
};

void printUsage() {
    std::fprintf(stderr,
                 "usage: songc --list SONG_LIST.json --songs SONG_DIR [--out RES_DIR] "
                 "[--stamp FILE] [--check] [--verbose]\n");
}

// Returns false for an unknown option, a missing value or a missing required path, and main then
// prints the usage and exits with 2. `--out` may be left out only together with `--check`, which
// writes nothing. When an option is repeated, the last value wins.
bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it as an option. With `--list a.json --songs`, i is 3 and argc is 4 at `--songs`,
        // so there is no value and parsing fails.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                return false;
            }
            into = argv[++i];
            return true;
        };
        bool ok = true;
        if (arg == "--list") {
            ok = value(options.list);
        } else if (arg == "--songs") {
            ok = value(options.songs);
        } else if (arg == "--out") {
            ok = value(options.out);
        } else if (arg == "--stamp") {
            ok = value(options.stamp);
        } else if (arg == "--check") {
            options.checkOnly = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else {
            ok = false;
        }
        if (!ok) {
            return false;
        }
    }
    return !options.list.empty() && !options.songs.empty() &&
           (options.checkOnly || !options.out.empty());
}

// Binary mode keeps line endings as they are on disk. An empty file still counts as read and gives
// an empty text; only a failure to open returns false.
bool readFile(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// Writes to a neighbouring ".tmp" file and renames it over the target, so a failed write leaves
// the previous target in place.
bool writeFile(const fs::path& path, const std::string& text) {
    std::error_code ec;
    // The error code is not examined here: if the folder is still missing, opening the temporary
    // file below fails and reports it.
    fs::create_directories(path.parent_path(), ec);
    fs::path temp = path;
    temp += ".tmp";
    {
        // The inner block closes the stream before the rename, so that buffered bytes are flushed
        // and the file is no longer held open.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out || !(out << text)) {
            return false;
        }
    }
    fs::rename(temp, path, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        printUsage();
        return 2;
    }
    std::vector<std::string> errors;
    std::string listText;
    std::string listName = fs::path(options.list).filename().string();
    if (!readFile(options.list, listText)) {
        std::fprintf(stderr, "%s: cannot be read\n", options.list.c_str());
        return 1;
    }
    std::vector<songc::ListEntry> entries;
    std::string listCompact;
    // The result is not needed, since problems collect in errors. Going on with the entries that
    // were filled lets one run report list and song problems together.
    songc::checkSongList(listName, listText, errors, &entries, &listCompact);

    std::vector<std::pair<std::string, std::string>> outputs;  // relative path, Base64
    for (const songc::ListEntry& entry : entries) {
        std::string display = "song/" + entry.name;
        std::string text;
        if (!readFile(fs::path(options.songs) / entry.name, text)) {
            std::string error = listName;
            error += ": id " + std::to_string(entry.id);
            error += ": song file '" + display;
            error += "' not found in " + options.songs;
            errors.push_back(std::move(error));
            // A missing song does not stop the loop, so the remaining songs are still checked.
            continue;
        }
        songc::SongSummary summary;
        if (songc::checkSongSource(display, text, errors, &summary)) {
            // The display name doubles as the output path below the `--out` folder. Nothing
            // reaches the disk yet, because a later song may still fail.
            outputs.emplace_back(display, encodeBase64(summary.compactJson));
            if (options.verbose) {
                std::printf("%s: %d chapters, %d main notes\n", display.c_str(), summary.chapters,
                            summary.mainNotes);
            }
        }
    }
    for (const std::string& error : errors) {
        std::fprintf(stderr, "%s\n", error.c_str());
    }
    if (!errors.empty()) {
        std::fprintf(stderr, "songc: %zu problem(s); nothing written\n", errors.size());
        return 1;
    }
    if (options.checkOnly) {
        return 0;
    }
    // The list goes in last, so it is replaced only after every song file has been written.
    outputs.emplace_back("data/song_list.data", encodeBase64(listCompact));
    for (const auto& [path, text] : outputs) {
        if (!writeFile(fs::path(options.out) / path, text)) {
            std::fprintf(stderr, "songc: cannot write %s/%s\n", options.out.c_str(), path.c_str());
            return 1;
        }
    }
    if (!options.stamp.empty()) {
        // The stamp holds the number of files written, the list included: three songs give "4".
        writeFile(options.stamp, std::to_string(outputs.size()) + "\n");
    }
    return 0;
}
