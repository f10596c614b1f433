// Fuzz target "song_list": the packaged song list (Base64 of JSON) read into
// the catalogue, each song then chosen once.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "songs/SongManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::app();
    fuzz::writeResource("data/song_list.data", fuzz::packaged(data, size));
    SongManager::destroyInstance();
    SongManager* songs = SongManager::getInstance();
    if (songs->getSongCount() < 0 || songs->getSongCount() > SongManager::kMaxSongs) {
        __builtin_trap();
    }
    for (int i = 0; i < songs->getSongCount(); ++i) {
        SongModel* song = songs->getSongAt(i);
        songs->getSongName(i);
        if (!engine::FileUtils::isNameInsideFolder(song->getFileName())) __builtin_trap();
        songs->loadSong(song->getID());  // the shipped song of that name, or none
    }
    SongManager::destroyInstance();
    return 0;
}
