// Pieces shared by the desktop tests that run the whole game in one process:
// a host with every method that reports nothing, the start of a returning
// player, and the song list's row for a song.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/GameData.h"
#include "app/GameSettings.h"
#include "dialogs/RateData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/engine.h"
#include "platform/CJavaHelper.h"
#include "platform/HostTransport.h"
#include "screens/SongSelectItem.h"
#include "songs/SongRecordManager.h"

namespace desktop_test {

// Every host method present and answering nothing; a rewarded video is ready
// only when videoLoaded is set.
class SilentHost : public HostTransport {
public:
    bool videoLoaded = false;
    bool callStatic(const std::string&, const std::string& method, const std::string&,
                    const HostArgs&, HostValue* result) override {
        if (result) {
            if (method == "isRewardedAdLoaded") {
                *result = videoLoaded;
            } else {
                *result = std::monostate{};
            }
        }
        return true;
    }
    void showMessageBox(const std::string&, const std::string&) override {}
};

// Fresh player state for a returning player (consent given, first song
// played), `host` as the host, sounds recorded, new bests sent nowhere.
inline void startReturningPlayer(HostTransport* host) {
    GameData::destroyInstance();
    SongRecordManager::destroyInstance();
    RateData::destroyInstance();  // the day's song count of earlier tests
    GameSettings::getInstance().clear();
    GameSettings::getInstance().loadFromText("[services]\nrecord_service_url =\n");
    CJavaHelper::setTransport(host);
    engine::AudioEngine::setBackend(std::make_unique<engine::RecordingAudioBackend>());
    engine::TextureCache::getInstance()->addImage("splash_logo.png");
    engine::UserDefault::getInstance()->setBoolForKey("consent_dialog", true);
    engine::UserDefault::getInstance()->setBoolForKey("first_song", true);
}

// Undoes what startReturningPlayer set outside the player state.
inline void endReturningPlayer() {
    CJavaHelper::setTransport(nullptr);
    GameSettings::getInstance().clear();
}

// The first song row below `root` for which `matches` holds, or null.
inline SongSelectItem* findSongRow(engine::Node* root,
                                   const std::function<bool(const SongSelectItem&)>& matches) {
    std::vector<engine::Node*> stack{root};
    while (!stack.empty()) {
        engine::Node* node = stack.back();
        stack.pop_back();
        if (auto* row = dynamic_cast<SongSelectItem*>(node); row != nullptr && matches(*row)) {
            return row;
        }
        for (engine::Node* child : node->getChildren()) {
            stack.push_back(child);
        }
    }
    return nullptr;
}

}  // namespace desktop_test
