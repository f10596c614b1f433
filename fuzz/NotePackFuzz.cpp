// Fuzz target "note_pack": the desktop note player's pack of pre-decoded
// samples (music/notes.pack), its header and index read and checked; every
// sample of an accepted index is read through to its end, as the mixer
// would, and must lie inside the bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "hosts/desktop/NotePlayerPack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    notepack::PackIndex index;
    std::string error;
    if (notepack::readPackIndex(data, size, index, error)) {
        unsigned sum = 0;
        for (const notepack::PackEntry& entry : index.entries) {
            for (uint64_t i = 0; i < entry.length; i += 97) {
                sum += data[entry.offset + i];
            }
            sum += data[entry.offset + entry.length - 1];
            (void)index.find(entry.name);
        }
        (void)sum;
    } else if (error.empty()) {
        __builtin_trap();  // a refusal always says why
    }
    // As the mapping reads it: the first part of a file said to be larger.
    notepack::readPackIndex(data, size / 2, uint64_t(size) + 4096, index, error);
    return 0;
}
