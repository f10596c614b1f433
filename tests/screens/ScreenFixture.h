// Test fixture for the home screens: a headless app (720 x 1280 pixels
// unless a test sets another window) with the packaged sheets and the English texts, fresh
// player state, song records and medals, a host that records every call
// (and says whether a rewarded video is ready), and recorded audio.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/GameConfig.h"
#include "app/GameData.h"
#include "app/GameSettings.h"
#include "engine/audio/AudioEngine.h"
#include "engine/engine.h"
#include "engine/testing/TestApp.h"
#include "gui/qelDataDecode.h"
#include "language/MultiLanguageManager.h"
#include "platform/CAdsDelegate.h"
#include "platform/CJavaHelper.h"
#include "platform/HostCallbacks.h"
#include "platform/HostTransport.h"
#include "progression/MedalsManager.h"
#include "songs/SongManager.h"
#include "songs/SongRecordManager.h"

// A host that records what it is asked and answers the rewarded-video query.
class RecordingHost : public HostTransport {
public:
    struct Call {
        std::string method;
        std::string text;  // the first string argument, if any
    };

    bool callStatic(const std::string&, const std::string& method, const std::string&,
                    const HostArgs& args, HostValue* result) override {
        Call call{method, {}};
        if (!args.empty() && std::holds_alternative<std::string>(args[0])) {
            call.text = std::get<std::string>(args[0]);
        }
        calls.push_back(call);
        if (result == nullptr) {
            return true;
        }
        if (method == "isRewardedAdLoaded") {
            *result = videoReady;
        } else {
            *result = std::monostate{};
        }
        return true;
    }
    void showMessageBox(const std::string&, const std::string&) override {}

    int count(const std::string& method) const {
        int n = 0;
        for (const Call& call : calls) {
            n += call.method == method;
        }
        return n;
    }
    // The string arguments of every call of method, in order.
    std::vector<std::string> texts(const std::string& method) const {
        std::vector<std::string> out;
        for (const Call& call : calls) {
            if (call.method == method) {
                out.push_back(call.text);
            }
        }
        return out;
    }

    std::vector<Call> calls;
    bool videoReady = true;
};

class ScreenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The design resolution the game picks for the window.
        GameConfig::destroyInstance();
        GameConfig::setDesignDeviceSize(engine::Size(720, 1280));
        GameConfig* config = GameConfig::getInstance();
        config->initData(m_window);
        engine::testing::TestApp::Options options;
        options.frameSize = m_window;
        options.designSize = config->getDesignResolutionSize();
        m_appOwner = std::make_unique<engine::testing::TestApp>(options);
        m_app = m_appOwner.get();
        CJavaHelper::setTransport(&m_host);
        m_audio = static_cast<engine::RecordingAudioBackend*>(
            engine::AudioEngine::setBackend(std::make_unique<engine::RecordingAudioBackend>()));
        resetStores();
        // Protected pictures decode as in the game.
        engine::FileUtils* files = engine::FileUtils::getInstance();
        GameSettings::getInstance().loadFromText(files->getStringFromFile("config/corvelle.ini"));
        const int key = GameSettings::getInstance().getPictureKey();
        files->setDecodeHook(qel_DataDecodeFun);
        files->setDecodeKeyForExtension("png", key);
        files->setDecodeKeyForExtension("jpg", key);
        auto* frames = engine::SpriteFrameCache::getInstance();
        for (const char* sheet : {"img/home.plist", "img/home_2.plist", "img/game.plist"}) {
            frames->addSpriteFramesWithFile(sheet);
        }
        engine::Device::setLanguageOverride("en");
        MultiLanguageManager::getInstance()->init("data/language_support.json");
        // Sounds play only once the host has the samples.
        SongManager::getInstance()->setIsNotesPreloaded(true);
        CAdsDelegate::getInstance()->cleanRewardedCallbacks();
        CAdsDelegate::getInstance()->setIsCurrentSceneActive(false);
    }

    void TearDown() override {
        CAdsDelegate::getInstance()->cleanRewardedCallbacks();
        CAdsDelegate::getInstance()->setIsCurrentSceneActive(false);
        engine::Clock::clearFixedTime();
        engine::Device::setLanguageOverride("");
        CJavaHelper::setTransport(nullptr);
        m_appOwner.reset();
        GameConfig::destroyInstance();
    }

    // Drops the player state, records and medals so the next use reloads
    // them from the settings store (also how a test "reopens" the store).
    static void resetStores() {
        GameData::destroyInstance();
        SongRecordManager::destroyInstance();
        MedalsManager::destroyInstance();
    }

    // Reopens the settings store from its file and reloads the player state.
    void reopenStore() {
        resetStores();
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setDataFolder(m_app->dataFolder());
    }

    // Taps a node at the centre of its bounding box.
    void tapNode(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        m_app->tap(engine::testing::TestApp::worldCenter(node));
        m_app->step();
    }

    // Saves the current frame as build/<tree>/home-frames/<name>.png to look at.
    void saveFrame(const std::string& name) {
        const std::filesystem::path dir =
            std::filesystem::path(CORVELLE_BINARY_DIR) / "home-frames";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(m_app->saveFrame((dir / (name + ".png")).string())) << name;
    }

    // Number of click sounds (the click melody goes to the host's note player).
    int clicks() const { return m_host.count("playSound"); }

    engine::Size m_window{720, 1280};  // frame pixels; set before SetUp to change
    std::unique_ptr<engine::testing::TestApp> m_appOwner;
    engine::testing::TestApp* m_app = nullptr;
    RecordingHost m_host;
    engine::RecordingAudioBackend* m_audio = nullptr;
};
