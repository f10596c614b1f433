// Helpers for the tests of the packaged resource tree: where it is, and the
// picture key as the game reads it (config/corvelle.ini, overridden by
// CORVELLE_PICTURE_KEY).
#pragma once

#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>

#include "imagekit/Protection.h"

namespace content_test {

// The packaged tree the build wrote.
inline std::string resourceRoot() {
    const char* env = std::getenv("CORVELLE_RESOURCES");
    return env != nullptr && *env != '\0' ? env : CORVELLE_RES_DIR;
}

// The picture key the game uses, or -1 when the settings file has none.
inline int pictureKey() {
    int key = -1;
    if (const char* env = std::getenv("CORVELLE_PICTURE_KEY"); env != nullptr && *env != '\0') {
        return imagekit::parsePictureKey(env, key) ? key : -1;
    }
    std::ifstream ini(std::string(CORVELLE_SOURCE_DIR) + "/config/corvelle.ini");
    std::string line;
    std::regex entry(R"(^\s*picture_key\s*=\s*([0-9A-Fa-fxX]+))");
    std::smatch m;
    while (std::getline(ini, line)) {
        if (std::regex_search(line, m, entry)) {
            return imagekit::parsePictureKey(m[1], key) ? key : -1;
        }
    }
    return -1;
}

}  // namespace content_test
