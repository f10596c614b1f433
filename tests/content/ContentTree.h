// Helpers for the tests of the packaged resource tree: where it is, and the
// picture key and decode hook exactly as the game uses them (its settings
// reader and its file-layer hook), so the tests prove the build and the game
// agree.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameSettings.h"
#include "gui/qelDataDecode.h"

namespace content_test {

// The packaged tree the build wrote.
inline std::string resourceRoot() {
    const char* env = std::getenv("CORVELLE_RESOURCES");
    return env != nullptr && *env != '\0' ? env : CORVELLE_RES_DIR;
}

// The picture key the game reads from its settings file.
inline int pictureKey() {
    std::string packaged = resourceRoot() + "/config/corvelle.ini";
    GameSettings::getInstance().load(std::filesystem::exists(packaged)
                                         ? packaged
                                         : std::string(CORVELLE_SOURCE_DIR) +
                                               "/config/corvelle.ini");
    return GameSettings::getInstance().getPictureKey();
}

// Runs the game's decode hook over a whole file; true when it was protected.
inline bool decodeLikeTheGame(std::vector<uint8_t>& bytes, int key) {
    int size = int(bytes.size());
    qel_DataDecodeFun("picture", bytes.data(), &size, key);
    bool decoded = size_t(size) != bytes.size();
    bytes.resize(size_t(size));
    return decoded;
}

}  // namespace content_test
