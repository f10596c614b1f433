// Player set-up shared by the tests that launch the whole game in one
// process (tests/app, tests/desktop, tests/e2e and the scene tests of
// tests/gameplay): a host with every method that reports nothing, and the
// start of a returning player (consent given, first song played) with the
// singletons an earlier test may have left reset. Relies on the player
// state, the settings store and the host bridge.
#pragma once

#include <memory>
#include <string>
#include <variant>

#include "app/GameData.h"
#include "app/GameSettings.h"
#include "dialogs/RateData.h"
#include "engine/2d/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/UserDefault.h"
#include "platform/CJavaHelper.h"
#include "platform/HostTransport.h"
#include "progression/SignInManager.h"
#include "songs/SongRecordManager.h"

namespace test_support {

// Every host method present and answering nothing; a rewarded video is ready
// only when videoLoaded is set. Counts the note-sample preloads asked for.
class SilentHost : public HostTransport {
public:
    bool videoLoaded = false;
    int preloads = 0;  // "startPreload" calls
    bool callStatic(const std::string&, const std::string& method, const std::string&,
                    const HostArgs&, HostValue* result) override {
        if (method == "startPreload") {
            ++preloads;
        }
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
// played), `host` as the host (null: none, or one a host toolkit plugs in
// later), sounds recorded, new bests sent nowhere.
inline void startReturningPlayer(HostTransport* host) {
    GameData::destroyInstance();
    SongRecordManager::destroyInstance();
    SignInManager::destroyInstance();
    RateData::destroyInstance();  // the day's song count of earlier tests
    GameSettings::getInstance().clear();
    GameSettings::getInstance().loadFromText("[services]\nrecord_service_url =\n");
    CJavaHelper::setTransport(host);
    engine::AudioEngine::setBackend(std::make_unique<engine::RecordingAudioBackend>());
    // The logo is in the texture cache already, so the splash moves on at once.
    engine::TextureCache::getInstance()->addImage("splash_logo.png");
    engine::UserDefault::getInstance()->setBoolForKey("consent_dialog", true);
    engine::UserDefault::getInstance()->setBoolForKey("first_song", true);
}

// Undoes what startReturningPlayer set, and drops the player state the
// test made, for the tests after.
inline void endReturningPlayer() {
    CJavaHelper::setTransport(nullptr);
    GameSettings::getInstance().clear();
    GameData::destroyInstance();
    SongRecordManager::destroyInstance();
    SignInManager::destroyInstance();
}

}  // namespace test_support
