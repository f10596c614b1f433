// What the whole-run tests play in: a host that takes every call (counting
// the note player's samples), a bare scene with a light board that the tile
// field reports its bonus tiles to, and fresh game singletons.
#pragma once

#include <string>
#include <variant>

#include "app/GameData.h"
#include "engine/engine.h"
#include "gameplay/BlocksLayer.h"
#include "platform/HostTransport.h"
#include "progression/MedalsManager.h"
#include "songs/SongManager.h"
#include "songs/SongRecordManager.h"

namespace e2e {

// A host with every method: the note player is asked to sound samples.
class QuietHost : public HostTransport {
public:
    int sounds = 0;
    bool callStatic(const std::string&, const std::string& method, const std::string&,
                    const HostArgs&, HostValue* result) override {
        if (method == "playSound") {
            ++sounds;
        }
        if (result) {
            *result = std::monostate{};
        }
        return true;
    }
    void showMessageBox(const std::string&, const std::string&) override {}
};

// The bare scene the field plays in.
class BotScene : public engine::Scene, public BlocksLayerHost {
public:
    static BotScene* create() {
        auto* s = new BotScene();
        s->init();
        s->autorelease();
        // A light board behind the tiles, as the game's backgrounds are.
        s->addChild(engine::LayerColor::create(engine::Color4B(236, 244, 250, 255), 720, 1280), -1);
        return s;
    }
    void pokeGold(const engine::Vec2&) override { ++golds; }
    void pokeDiamond(const engine::Vec2&) override { ++diamonds; }
    EGAME_MODE getGameMode() override { return GAME_MODE_SONG; }
    int golds = 0;
    int diamonds = 0;
};

// Drops the song, record, medal and player-state singletons, so that the
// next use reads the current settings store again (call with no scene left
// holding songs).
inline void resetGameSingletons() {
    SongRecordManager::destroyInstance();
    SongManager::destroyInstance();
    MedalsManager::destroyInstance();
    GameData::destroyInstance();
}

}  // namespace e2e
