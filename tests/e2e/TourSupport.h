// The fixture of the whole-game tour: the application launched on a fresh
// data folder of its own (nothing stored, no cached picture), a host that
// takes every call and has a rewarded video ready, the recorded audio
// backend, the engine's clock fixed at a noon, and the engine's log
// captured. Helpers take the player's steps (taps at a node's centre, the
// built-in player's frames), check that a screen or dialog is really on
// stage, and save one frame per step.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "../PlayerTestSupport.h"
#include "app/AppDelegate.h"
#include "app/GameData.h"
#include "app/GameSettings.h"
#include "dialogs/RateData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/engine.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestApp.h"
#include "hosts/desktop/AutoPlayer.h"
#include "language/CStrinCfg.h"
#include "language/MultiLanguageManager.h"
#include "platform/CAdsDelegate.h"
#include "platform/CJavaHelper.h"
#include "platform/HostCallbacks.h"
#include "platform/HostTransport.h"
#include "progression/MedalsManager.h"
#include "progression/SignInManager.h"
#include "progression/ThemeManager.h"
#include "songs/SongManager.h"
#include "songs/SongRecordManager.h"

namespace tour {

// Every method present; a rewarded video is always ready, none is ever shown.
struct TourHost : test_support::SilentHost {
    TourHost() { videoLoaded = true; }
};

class Tour : public ::testing::Test {
protected:
    // 2027-01-04 12:00 UTC: a noon in any time zone's day, so a day later is
    // the next day.
    static constexpr double kNoon = 1799064000.0;

    void SetUp() override {
        m_log = std::make_unique<engine::testing::LogCapture>();
        resetSingletons();
        GameSettings::getInstance().clear();
        GameSettings::getInstance().loadFromText("[services]\nrecord_service_url =\n");
        CAdsDelegate::getInstance()->cleanRewardedCallbacks();
        CJavaHelper::setTransport(&m_host);
        engine::AudioEngine::setBackend(std::make_unique<engine::RecordingAudioBackend>());
        engine::Device::setLanguageOverride("en");
        engine::Clock::setFixedTime(kNoon);
    }

    void TearDown() override {
        CAdsDelegate::getInstance()->cleanRewardedCallbacks();
        CAdsDelegate::getInstance()->setIsCurrentSceneActive(false);
        ThemeManager::getInstance()->setCurrentThemeType(THEME_BLACK);
        CJavaHelper::setTransport(nullptr);
        engine::Clock::clearFixedTime();
        engine::Device::setLanguageOverride("");
        // The language as a fresh process has it.
        CSingleton<CStrinCfg>::releaseInstance();
        CStrinCfg::setStringFile("");
        MultiLanguageManager::getInstance()->setCurLanguageType(LANGUAGE_ENGLISH);
        MultiLanguageManager::getInstance()->init("data/no_language_list.json");
        GameSettings::getInstance().clear();
        resetSingletons();
        m_log.reset();
    }

    static void resetSingletons() {
        GameData::destroyInstance();
        SongRecordManager::destroyInstance();
        SongManager::destroyInstance();
        MedalsManager::destroyInstance();
        SignInManager::destroyInstance();
        RateData::destroyInstance();
    }

    // Launches the game as the platform does; the host's note player
    // reports its samples loaded once the splash has asked for them.
    void launch() {
        const int asked = m_host.preloads;
        ASSERT_TRUE(m_app.launch(m_delegate));
        // The splash loads once its logo has come from the loader thread.
        // Wall time, not frames: a loaded machine may take a while.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (m_host.preloads == asked && std::chrono::steady_clock::now() < deadline) {
            m_app.step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_GT(m_host.preloads, asked) << "the splash never asked for the note samples";
        HostCallbacks::onPreloadCompleted();
        m_app.step(1);
    }

    std::string running() const {
        engine::Scene* scene = m_app.runningScene();
        return scene != nullptr ? scene->getName() : "";
    }

    // The node is on stage for the player: running, itself and every parent
    // visible, and inside the window.
    void expectShown(const engine::Node* node, const std::string& what) {
        ASSERT_NE(node, nullptr) << what << " is missing";
        EXPECT_TRUE(node->isRunning()) << what << " is not running";
        for (const engine::Node* n = node; n != nullptr; n = n->getParent()) {
            EXPECT_TRUE(n->isVisible()) << what << ": " << n->getName() << " is hidden";
        }
        const Vec2 centre = engine::testing::TestApp::worldCenter(node);
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        EXPECT_TRUE(centre.x >= 0 && centre.x <= win.width && centre.y >= 0 &&
                    centre.y <= win.height)
            << what << " is off screen at " << centre.x << "," << centre.y;
        EXPECT_EQ(node->getScene(), m_app.runningScene()) << what << " is not on the running scene";
    }

    // Saves the frame of this step as build/<tree>/tour-frames/NN_name.png.
    void shot(const std::string& name) {
        const auto dir = std::filesystem::path(CORVELLE_BINARY_DIR) / "tour-frames";
        std::filesystem::create_directories(dir);
        ++m_shots;
        const std::string number = (m_shots < 10 ? "0" : "") + std::to_string(m_shots);
        EXPECT_TRUE(m_app.saveFrame((dir / (number + "_" + name + ".png")).string())) << name;
    }

    void tapNode(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        m_app.tap(engine::testing::TestApp::worldCenter(node), 1);
        m_app.step(4);  // the shrink effect's delayed tap
    }

    // One frame with the built-in player's touches around it.
    void frame(AutoPlayer& player) {
        player.beforeFrame();
        m_app.step(1);
        player.afterFrame();
    }

    // The built-in player plays the running game scene (missing after
    // missAfterRows rows; < 0 plays on) until the scene is left or maxFrames
    // have run; each frame is passed to onFrame. True when the scene was left
    // or its field ended.
    bool autoplay(int missAfterRows, int maxFrames, const std::function<void(int)>& onFrame) {
        engine::Scene* scene = m_app.runningScene();
        AutoPlayer player(m_app.view(), missAfterRows);
        for (int i = 0; i < maxFrames; ++i) {
            if (m_app.runningScene() != scene) {
                return true;
            }
            if (missAfterRows >= 0 && player.isMissing() && m_app.findDeep("relive")) {
                return true;
            }
            frame(player);
            if (onFrame) {
                onFrame(i);
            }
        }
        return false;
    }

    // Keeps the English texts of keys, to tell a switched screen from an
    // unswitched one later.
    void rememberEnglish(const std::vector<std::string>& keys) {
        for (const std::string& key : keys) {
            m_english[key] = getLocalString(key);
        }
    }
    std::string englishText(const std::string& key) const {
        auto it = m_english.find(key);
        return it != m_english.end() ? it->second : "";
    }

    void expectNoErrorInLog() {
        EXPECT_EQ(m_log->errorCount(), 0);
        for (const auto& line : m_log->lines()) {
            if (line.level == engine::LogLevel::Error) {
                ADD_FAILURE() << "error in the log: [" << line.tag << "] " << line.text;
            }
        }
    }

    using Vec2 = engine::Vec2;

    std::unique_ptr<engine::testing::LogCapture> m_log;
    engine::testing::TestApp m_app{360, 640, 720, 1280};
    AppDelegate m_delegate;
    TourHost m_host;
    std::map<std::string, std::string> m_english;
    int m_shots = 0;
};

}  // namespace tour
