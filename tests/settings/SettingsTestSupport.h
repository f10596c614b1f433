// Shared pieces of the settings page tests: a host that records calls and
// says whether a rewarded video is ready, and a fixture with the sheets and
// the language loaded on a 720 x 1280 window, singletons reset per test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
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
#include "platform/HostTransport.h"
#include "songs/SongManager.h"

namespace settings_test {

class RecordingHost : public HostTransport {
public:
    std::vector<std::string> calls;  // "method(first text argument)"
    bool videoReady = true;

    bool callStatic(const std::string&, const std::string& method, const std::string&,
                    const HostArgs& args, HostValue* result) override {
        const auto* text = args.empty() ? nullptr : std::get_if<std::string>(&args[0]);
        calls.push_back(method + "(" + (text ? *text : "") + ")");
        if (result) {
            if (method == "isRewardedAdLoaded") {
                *result = videoReady;
            } else {
                *result = std::monostate{};
            }
        }
        return true;
    }
    void showMessageBox(const std::string&, const std::string&) override {}
    int count(const std::string& prefix) const {
        return static_cast<int>(
            std::count_if(calls.begin(), calls.end(),
                          [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }
};

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameData::destroyInstance();
        GameConfig::destroyInstance();
        // Protected pictures (the backgrounds) decode as the game decodes them.
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setDecodeHook(qel_DataDecodeFun);
        files->setDecodeKeyForExtension("png", GameSettings::getInstance().getPictureKey());
        files->setDecodeKeyForExtension("jpg", GameSettings::getInstance().getPictureKey());
        CJavaHelper::setTransport(&m_host);
        m_audio = static_cast<engine::RecordingAudioBackend*>(
            engine::AudioEngine::setBackend(std::make_unique<engine::RecordingAudioBackend>()));
        for (const char* sheet : {"img/home.plist", "img/home_2.plist", "img/game.plist"}) {
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        }
        engine::Device::setLanguageOverride("en");
        MultiLanguageManager::getInstance()->init("data/language_support.json");
        SongManager::getInstance()->onPreloadCompleted();  // clicks and effects are audible
        CAdsDelegate::getInstance()->cleanRewardedCallbacks();
        m_scene = engine::Scene::create();
        m_app.runScene(m_scene);
        m_app.step(1);
    }
    void TearDown() override {
        CAdsDelegate::getInstance()->cleanRewardedCallbacks();
        CJavaHelper::setTransport(nullptr);
        engine::Device::setLanguageOverride("");
        GameData::destroyInstance();
        GameConfig::destroyInstance();
    }

    // A tap on a node's centre, with the frames a delayed tap needs.
    void tapNode(const engine::Node* node) {
        m_app.tap(engine::testing::TestApp::worldCenter(node));
        m_app.step(6);
    }

    // Saves the current frame as build/<tree>/frames/<name>.
    void saveFrame(const std::string& name) {
        const auto dir = std::filesystem::path(CORVELLE_BINARY_DIR) / "frames";
        std::filesystem::create_directories(dir);
        m_app.saveFrame((dir / name).string());
    }

    engine::testing::TestApp m_app{720, 1280, 720, 1280};
    engine::Scene* m_scene = nullptr;
    RecordingHost m_host;
    engine::RecordingAudioBackend* m_audio = nullptr;
};

}  // namespace settings_test
