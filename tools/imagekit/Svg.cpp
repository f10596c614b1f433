// rsvg-convert runner: each call renders into a private temporary file that is
// removed afterwards, so several tools may rasterize at once.
#include "imagekit/Svg.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>

extern char** environ;

namespace imagekit {

// The first element names the program, which is looked up on PATH, so argv must not be empty. A
// child ended by a signal also gives -1.
int runProgram(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    // The pointers refer to the caller's strings, which outlive the call; the list must end with a
    // null pointer.
    args.reserve(argv.size() + 1);
    for (const auto& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    // A signal can interrupt the wait, which is then repeated so that the child is still reaped.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool isSvgPath(const std::string& path) {
    // The length must exceed 4, so a file named just ".svg" does not count.
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".svg") == 0;
}

bool rasterizeSvg(const std::string& svgPath, Image& out, std::string& error) {
    // The process id separates tools running side by side, and the atomic counter separates calls
    // within one process.
    static std::atomic<int> counter{0};
    auto temp =
        std::filesystem::temp_directory_path() / ("corvelle-svg-" + std::to_string(getpid()) + "-" +
                                                  std::to_string(counter.fetch_add(1)) + ".png");
    int status =
        runProgram({"rsvg-convert", "--format", "png", "--output", temp.string(), svgPath});
    if (status != 0) {
        // A failed run may leave partial output; the error_code overload keeps removal from
        // throwing.
        std::error_code ec;
        std::filesystem::remove(temp, ec);
        error = svgPath + (status < 0 ? ": rsvg-convert could not be started (install librsvg2-bin)"
                                      : ": rsvg-convert failed; is the SVG well formed?");
        return false;
    }
    bool ok = loadImage(temp.string(), out, error);
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    if (!ok) {
        error = svgPath + ": rasterized picture unreadable: " + error;
    }
    return ok;
}

bool loadPictureSource(const std::string& path, Image& out, std::string& error) {
    return isSvgPath(path) ? rasterizeSvg(path, out, error) : loadImage(path, out, error);
}

}  // namespace imagekit
