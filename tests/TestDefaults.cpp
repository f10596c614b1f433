// Carrier of the test executables' shared precompiled header, and the
// environment CTest gives every test, set for a test executable run by hand
// too (the build's packaged resources, the source tree, SDL's dummy video and
// audio drivers), each only where the caller has not set it already.
#include <cstdlib>

namespace {

struct TestDefaults {
    TestDefaults() {
        setenv("CORVELLE_RESOURCES", CORVELLE_RES_DIR, 0);
        setenv("CORVELLE_SOURCE_DIR", CORVELLE_SOURCE_DIR, 0);
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
};

const TestDefaults kDefaults;

}  // namespace
