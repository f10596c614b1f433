// Fuzz target "replay": a recorded run's file parsed; a file that is taken
// must write back to a text that reads the same again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "hosts/desktop/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Replay replay;
    if (!Replay::parse(text, replay).empty()) return 0;
    const std::string written = replay.toText();
    Replay again;
    if (!Replay::parse(written, again).empty() || again.toText() != written) __builtin_trap();
    return 0;
}
