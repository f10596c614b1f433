// sheetpack: packs SVG/PNG/JPG pictures into one sprite sheet (PNG atlas +
// format-2 property list). Frame names are the pictures' paths relative to
// their --root folder, with a trailing ".svg" dropped, so
// <root>/top/gold.png.svg becomes the frame "top/gold.png".
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "imagekit/Image.h"
#include "imagekit/Sheet.h"
#include "imagekit/Svg.h"

namespace fs = std::filesystem;

namespace {

// One picture to load. The name also sets the sort order and decides whether trimming is allowed.
struct Source {
    std::string name;  // frame name
    std::string path;  // file to read or rasterize
};

void usage() {
    std::fputs(
        "usage: sheetpack --out <prefix> [--root <dir>]... [NAME=FILE]...\n"
        "                 [--rotate] [--no-trim] [--max-size N] [--jobs N]\n"
        "writes <prefix>.png and <prefix>.plist; see tools/sheetpack/README.md\n",
        stderr);
}

// Compares the last four characters, case included, so "a.PNG" is not picked up. The length test
// rejects a bare ".png".
bool isPicture(const std::string& path) {
    for (const char* ext : {".svg", ".png", ".jpg"}) {
        if (path.size() > 4 && path.compare(path.size() - 4, 4, ext) == 0) {
            return true;
        }
    }
    return false;
}

// Every picture below root, named by its relative path.
bool collect(const std::string& root, std::vector<Source>& out) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        std::fprintf(stderr, "sheetpack: %s: not a folder\n", root.c_str());
        return false;
    }
    // increment(ec) reports a failure through ec where ++ would throw. A failed step also turns
    // the iterator into the end iterator, so the loop stops and the check after it must tell an
    // error from a normal finish.
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::end(it);
         it.increment(ec)) {
        if (ec) {
            break;
        }
        const auto& entry = *it;
        std::string file = entry.path().filename().string();
        if (!entry.is_regular_file() || file.empty() || file[0] == '.' || !isPicture(file)) {
            continue;
        }
        // generic_string uses forward slashes on every platform, which keeps frame names the same
        // everywhere.
        std::string name = fs::relative(entry.path(), root).generic_string();
        if (imagekit::isSvgPath(name)) {
            name.resize(name.size() - 4);
        }
        out.push_back({name, entry.path().string()});
    }
    if (ec) {
        std::fprintf(stderr, "sheetpack: %s: %s\n", root.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    std::vector<Source> sources;
    imagekit::PackOptions options;
    int jobs = 4;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i onto the value. A missing value becomes an empty string, which each option
        // handles in its own way: --out ends in the usage text, --root is not a folder, --max-size
        // becomes 0 and is rejected below, --jobs becomes 0 and is raised to 1.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--out") {
            out = next();
        } else if (a == "--root") {
            if (!collect(next(), sources)) {
                return 1;
            }
        } else if (a == "--rotate") {
            options.allowRotation = true;
        } else if (a == "--no-trim") {
            options.trim = false;
        } else if (a == "--max-size") {
            options.maxSize = std::atoi(next().c_str());
        } else if (a == "--jobs") {
            // At least one worker is needed, since with none no picture would be loaded.
            jobs = std::max(1, std::atoi(next().c_str()));
        } else if (a == "--help" || a == "-h") {
            usage();
            return 0;
        } else if (auto eq = a.find('='); eq != std::string::npos && eq > 0 && a[0] != '-') {
            // Splits at the first '=', so the file part may contain more: "a.png=art/x=1.svg"
            // names the frame "a.png" and reads "art/x=1.svg".
            sources.push_back({a.substr(0, eq), a.substr(eq + 1)});
        } else {
            std::fprintf(stderr, "sheetpack: unknown argument '%s'\n", a.c_str());
            usage();
            return 2;
        }
    }
    if (out.empty() || options.maxSize < 16) {
        usage();
        return 2;
    }
    // Directory iteration has no defined order; sorting by name gives the packer a repeatable one.
    std::sort(sources.begin(), sources.end(),
              [](const Source& a, const Source& b) { return a.name < b.name; });

    // Rasterize / load in parallel; each worker takes the next unread source.
    std::vector<imagekit::SheetFrame> frames(sources.size());
    // frames and errors have one slot per source. A worker writes only to the index it claimed and
    // neither vector is resized while threads run, so no lock is needed.
    std::vector<std::string> errors(sources.size());
    std::atomic<size_t> nextIndex{0};
    auto work = [&]() {
        // fetch_add returns the value before the addition, so no two workers get the same index. A
        // worker ends when its claimed index reaches the source count.
        for (size_t i; (i = nextIndex.fetch_add(1)) < sources.size();) {
            imagekit::Image picture;
            if (imagekit::loadPictureSource(sources[i].path, picture, errors[i])) {
                // Nine-slice pictures keep their borders: their cap insets are
                // measured on the whole picture.
                bool nineSlice = sources[i].name.find(".9.") != std::string::npos;
                frames[i] =
                    imagekit::makeSheetFrame(sources[i].name, picture, options.trim && !nineSlice);
            }
        }
    };
    std::vector<std::thread> workers;
    // Starts no more threads than there are sources, and none for an empty list.
    for (int t = 0; t < std::min<int>(jobs, int(sources.size())); ++t) {
        workers.emplace_back(work);
    }
    // Every worker must be joined before errors and frames are read below.
    for (auto& w : workers) {
        w.join();
    }
    bool failed = false;
    // A non-empty message marks a failed load. All of them are printed before giving up, so one
    // run shows every bad picture.
    for (const auto& e : errors) {
        if (!e.empty()) {
            std::fprintf(stderr, "sheetpack: %s\n", e.c_str());
            failed = true;
        }
    }
    if (failed) {
        return 1;
    }

    imagekit::Sheet sheet;
    std::string error;
    // packSheet is skipped when there is nothing to place. Otherwise frames is moved into it and
    // must not be used afterwards.
    if (frames.empty()) {
        sheet.atlas = imagekit::Image(1, 1);  // a valid sheet without frames
    } else if (!imagekit::packSheet(std::move(frames), options, sheet, error)) {
        std::fprintf(stderr, "sheetpack: %s: %s\n", out.c_str(), error.c_str());
        return 1;
    }
    // The property list gets the bare file name, as both files are written side by side: the
    // prefix "build/ui/top" gives "top.png".
    std::string texture = fs::path(out).filename().string() + ".png";
    std::string xml = imagekit::sheetPlistXml(sheet, texture);
    // The atlas goes first, so if writing it fails no property list is written.
    if (!imagekit::writeFile(out + ".png", imagekit::encodePng(sheet.atlas), error) ||
        !imagekit::writeFile(out + ".plist", std::vector<uint8_t>(xml.begin(), xml.end()), error)) {
        std::fprintf(stderr, "sheetpack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
