// The fuzz targets' engine and scratch resource tree (see FuzzSupport.h).
#include "fuzz/FuzzSupport.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/Base64.h"

namespace fuzz {

namespace fs = std::filesystem;

namespace {

std::string scratchRoot() {
    static const std::string root = [] {
        const fs::path base =
            fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        const fs::path dir = base / ("corvelle_fuzz_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        return dir.string();
    }();
    return root;
}

// Removes the scratch tree at exit (it keeps its own copy of the name:
// statics made earlier are gone by then).
struct ScratchCleanup {
    std::string root = scratchRoot();
    ~ScratchCleanup() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

}  // namespace

engine::testing::TestApp& app() {
    static ScratchCleanup cleanup;
    static engine::testing::TestApp* driver = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::testing::TestApp::Options options;
        options.frameSize = engine::Size(360, 640);
        options.designSize = engine::Size(720, 1280);
        options.resourceRoot = scratchRoot();
        auto* made = new engine::testing::TestApp(options);
        const char* packagedTree = std::getenv("CORVELLE_RESOURCES");
        engine::FileUtils::getInstance()->addSearchPath(
            packagedTree && *packagedTree ? packagedTree : CORVELLE_RES_DIR);
        // Every damaged input is reported by its reader; at thousands of
        // inputs a second that is megabytes of log a minute and a slower run.
        // CORVELLE_FUZZ_LOG=1 keeps the messages (for looking into a finding).
        const char* keepLog = std::getenv("CORVELLE_FUZZ_LOG");
        if (!(keepLog && *keepLog == '1')) SDL_LogSetAllPriority(SDL_LOG_PRIORITY_CRITICAL);
        return made;
    }();
    return *driver;
}

void writeResource(const std::string& relative, const std::string& bytes) {
    const fs::path path = fs::path(scratchRoot()) / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void removeResource(const std::string& relative) {
    std::error_code ec;
    fs::remove(fs::path(scratchRoot()) / relative, ec);
}

std::string packaged(const uint8_t* data, size_t size) {
    if (size == 0) return {};
    const std::string rest = text(data + 1, size - 1);
    return (data[0] & 1) ? rest : ruskSaveData(rest);
}

void endFrame() {
    app().step(1);
}

}  // namespace fuzz
