// Fuzz target "notation": one note token, parsed as the song loader and the
// song compiler read it, and as a note of the shared token cache.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "songs/SongNotation.h"
#include "songs/SongNoteModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string token = fuzz::text(data, size);
    const songs::ParsedToken parsed = songs::parseToken(token);
    for (const std::string& name : parsed.names) {
        songs::midiNoteOfKey(name);
        songs::findKeyIndex(name);
    }
    if (parsed.beats < 0 || parsed.beats > songs::kMaxDurationUnits) __builtin_trap();
    SongNoteModel* note = SongNoteModel::parse(token);
    note->getIsEmpty();
    SongNoteModel::getDurationByChar(token);
    note->release();
    return 0;
}
