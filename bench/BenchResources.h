// Where a benchmark finds its build's packaged resources: $CORVELLE_RESOURCES
// when set, else the resource tree of the build it belongs to (compiled in as
// CORVELLE_RES_DIR). A benchmark that cannot find what it measures refuses to
// run: requireResources() names the missing file and exits with status 2.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

#ifndef CORVELLE_RES_DIR
#define CORVELLE_RES_DIR ""
#endif

namespace bench {

inline std::string resourceRoot() {
    const char* env = std::getenv("CORVELLE_RESOURCES");
    return env && *env ? std::string(env) : std::string(CORVELLE_RES_DIR);
}

// The resource root, once each of the files (paths below it) exists.
inline std::string requireResources(const char* benchmark,
                                    std::initializer_list<const char*> files) {
    std::string root = resourceRoot();
    for (const char* file : files) {
        std::error_code ec;
        if (root.empty() || !std::filesystem::exists(std::filesystem::path(root) / file, ec)) {
            std::fprintf(stderr,
                         "%s: refusing to run: %s not found in the packaged resources at \"%s\" "
                         "(build the content target with `cmake --build --preset default`, or set "
                         "CORVELLE_RESOURCES to a resource tree)\n",
                         benchmark, file, root.c_str());
            std::exit(2);
        }
    }
    return root;
}

}  // namespace bench
