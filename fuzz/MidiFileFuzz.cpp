// Fuzz target "midi_file": a file of the player's songs/ folder, read and
// converted as the game does. A file that is refused says why; a file that
// is accepted joins the catalogue and must load as a song whose walk hands
// out tiles and ends (an accepted file the game cannot play is a fault).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/Base64.h"
#include "fuzz/FuzzSupport.h"
#include "songs/OwnSongLibrary.h"
#include "songs/SongManager.h"
#include "songs/SongRecordManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::app();
    // No shipped songs: each input's catalogue holds just its own song.
    fuzz::writeResource("data/song_list.data", ruskSaveData(R"({"song_list":[]})"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::app();
    const OwnSongLibrary::Entry entry = OwnSongLibrary::convert("fuzz.mid", fuzz::text(data, size));
    if (!entry.playable) {
        if (entry.problem.empty()) __builtin_trap();  // refused without a reason
        return 0;
    }
    SongRecordManager::destroyInstance();
    SongManager::destroyInstance();
    SongManager* songs = SongManager::getInstance();
    songs->addOwnSongs({entry});
    if (songs->getSongCount() != 1) __builtin_trap();
    SongModel* song = songs->getSongAt(0);
    songs->loadSong(song->getID());
    if (!song->getIsSongLoaded()) __builtin_trap();  // accepted, yet it does not load
    std::vector<SongNoteModel*> seconds;
    SongNoteModel half;
    int tiles = 0;
    while (songs->nextTile(seconds, half) != nullptr) {
        if (++tiles > 1000000) __builtin_trap();
    }
    if (tiles == 0) __builtin_trap();
    SongRecordManager::destroyInstance();
    SongManager::destroyInstance();
    fuzz::endFrame();
    return 0;
}
