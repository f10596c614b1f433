// Fuzz target "song_file": a whole song file (Base64, JSON, notation) loaded
// into a song, walked to its end, then played on a tile field: the opening
// rows, the song mode, the bonus and the endless mode, scrolled for a while.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/Base64.h"
#include "app/GameData.h"
#include "fuzz/FuzzSupport.h"
#include "gameplay/BlocksLayer.h"
#include "songs/SongManager.h"
#include "songs/SongRecordManager.h"

namespace {

const char kList[] =
    R"({"song_list":[{"index":1,"id":1,"name":"fuzz.json","lock_type":0,"unlock_val":0,)"
    R"("difficult":1.0,"crowns":[1,2,3],"nameEN":"Fuzz"}]})";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::app();
    fuzz::writeResource("data/song_list.data", ruskSaveData(kList));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& app = fuzz::app();
    fuzz::writeResource("song/fuzz.json", fuzz::packaged(data, size));
    SongRecordManager::destroyInstance();
    SongManager::destroyInstance();
    SongManager* songs = SongManager::getInstance();
    songs->loadSong(1);
    if (songs->getSong() == nullptr || !songs->getSong()->getIsSongLoaded()) {
        SongManager::destroyInstance();
        return 0;
    }
    // The walk ends: every call hands out at least one main note.
    std::vector<SongNoteModel*> seconds;
    SongNoteModel half;
    int tiles = 0;
    while (songs->nextTile(seconds, half) != nullptr) {
        if (++tiles > 1000000) __builtin_trap();
    }
    songs->reset();

    auto* scene = engine::Scene::create();
    app.runScene(scene);
    app.step(1);
    BlocksLayer* field = BlocksLayer::create(720, 1280, 4, 4);
    scene->addChild(field);  // entering the stage builds the first rows
    for (EGAME_MODE mode : {GAME_MODE_SONG, GAME_MODE_BONUS, GAME_MODE_ENDLESS}) {
        field->setGameMode(mode);
        for (int frame = 0; frame < 40; ++frame) field->update(0.25f);
        field->setIsGameOver(false);
    }
    scene->removeAllChildren();
    app.step(1);
    SongRecordManager::destroyInstance();
    SongManager::destroyInstance();
    GameData::getInstance()->setBlockMoveSpeed(0);
    return 0;
}
