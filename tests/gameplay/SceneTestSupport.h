// Shared fixture of the game-scene and results tests: the application as it
// launches (decode hook, splash, start screen, the leave-to maker), fresh singletons
// over a fresh settings store, a host that answers whether a rewarded video
// is ready and records every call, and the silent audio backend so effects
// can be read back. Song 9 of the shipped catalogue is loaded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "engine/audio/AudioEngine.h"
#include "engine/engine.h"
#include "engine/testing/TestApp.h"
#include "platform/HostTransport.h"

class GameScene;
class SongRecordModel;

namespace scene_test {

constexpr int kSongId = 9;  // a free shipped song with a record

class AdsHost : public HostTransport {
public:
    bool videoLoaded = false;
    struct Call {
        std::string method;
        HostArgs args;
    };
    std::vector<Call> calls;

    bool callStatic(const std::string&, const std::string& method, const std::string&,
                    const HostArgs& args, HostValue* result) override;
    void showMessageBox(const std::string&, const std::string&) override {}

    int count(const std::string& method) const;
    // The analytics events sent, in order.
    std::vector<std::string> events() const;
    bool sentEvent(const std::string& name) const;
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new game scene of the loaded song, running after one frame.
    GameScene* startGameScene();
    // The running scene's name.
    std::string running() const;
    // The record of the loaded song.
    SongRecordModel* record() const;
    // Effects played so far with that file.
    int effects(const std::string& file) const;
    // Saves the last frame under build/.../frames/name.png.
    void saveFrame(const std::string& name);

    engine::testing::TestApp m_app{360, 640, 720, 1280};
    AppDelegate m_delegate;
    AdsHost m_host;
    engine::RecordingAudioBackend* m_audio = nullptr;
};

}  // namespace scene_test
