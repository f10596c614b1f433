// The whole game from a fresh installation, as one player goes through it
// with real touches and keys: splash, consent, the first song played to the
// end of its bonus rows, the gift, the next day's home scene with its
// sign-in, the ranking tabs over the song list, the unlock dialog, the
// currency exchange, the settings page with its sound switch, the language
// screen switching the game to German, a run with the theme selector, a
// pause resumed on its marked tile, a relive offer and the results with the rating request, and the
// quit dialog ending the game. Nothing on the way logs an error. A frame of
// each screen is saved as build/<tree>/frames/whole_game/NN-name.png.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/AppDelegate.h"
#include "app/GameData.h"
#include "app/GameSettings.h"
#include "app/SplashScene.h"
#include "dialogs/ConsentAcceptDialog.h"
#include "dialogs/RateData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/engine.h"
#include "engine/platform/Clock.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestApp.h"
#include "gameplay/BlocksLayer.h"
#include "gameplay/FirstSongRewardLayer.h"
#include "gameplay/GameOverScene.h"
#include "gameplay/GameScene.h"
#include "hosts/desktop/AutoPlayer.h"
#include "language/LanguageListItem.h"
#include "language/LanguageType.h"
#include "language/MultiLangLabelTTF.h"
#include "language/MultiLanguageManager.h"
#include "platform/CAdsDelegate.h"
#include "platform/CJavaHelper.h"
#include "platform/HostTransport.h"
#include "progression/MedalsManager.h"
#include "progression/SignInManager.h"
#include "progression/ThemeManager.h"
#include "screens/HomeScene.h"
#include "screens/LevelLayer.h"
#include "screens/PersonLayer.h"
#include "screens/SettingItem.h"
#include "screens/SongSelectItem.h"
#include "screens/Switcher.h"
#include "screens/TabRankControl.h"
#include "screens/TabUiControl.h"
#include "screens/TopBarLayer.h"
#include "songs/SongManager.h"
#include "songs/SongRecordManager.h"
#include "songs/SongRecordModel.h"

namespace {

using engine::Vec2;
constexpr int kBack = 6;
constexpr double kDayOne = 1798113600.0;  // 24 December 2026, noon UTC
constexpr double kDay = 24 * 3600.0;

// Every host method present, no rewarded video ready; the methods asked for
// are kept (analytics events with their names).
class Host : public HostTransport {
public:
    bool callStatic(const std::string&, const std::string& method, const std::string&,
                    const HostArgs& args, HostValue* result) override {
        std::string text = method;
        if (!args.empty() && std::holds_alternative<std::string>(args[0])) {
            text += "(" + std::get<std::string>(args[0]) + ")";
        }
        calls.push_back(text);
        if (result != nullptr) {
            if (method == "isRewardedAdLoaded") {
                *result = false;
            } else {
                *result = std::monostate{};
            }
        }
        return true;
    }
    void showMessageBox(const std::string&, const std::string&) override {}
    bool called(const std::string& text) const {
        for (const auto& c : calls) {
            if (c == text) {
                return true;
            }
        }
        return false;
    }
    std::vector<std::string> calls;
};

class WholeGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameSettings::getInstance().clear();
        GameSettings::getInstance().loadFromText("[services]\nrecord_service_url =\n");
        GameData::destroyInstance();
        SongRecordManager::destroyInstance();
        SignInManager::destroyInstance();
        MedalsManager::destroyInstance();
        RateData::destroyInstance();
        CAdsDelegate::getInstance()->cleanRewardedCallbacks();
        ThemeManager::getInstance()->setCurrentThemeType(THEME_BLACK);
        engine::Device::setLanguageOverride("en");
        engine::Clock::setFixedTime(kDayOne);
        CJavaHelper::setTransport(&m_host);
        engine::AudioEngine::setBackend(std::make_unique<engine::RecordingAudioBackend>());
        m_frames = std::filesystem::path(CORVELLE_BINARY_DIR) / "frames" / "whole_game";
        std::filesystem::remove_all(m_frames);
        std::filesystem::create_directories(m_frames);
    }
    void TearDown() override {
        CAdsDelegate::getInstance()->cleanRewardedCallbacks();
        CAdsDelegate::getInstance()->setIsCurrentSceneActive(false);
        ThemeManager::getInstance()->setCurrentThemeType(THEME_BLACK);
        if (MultiLanguageManager::getInstance()->getCurLanguageType() != LANGUAGE_ENGLISH) {
            MultiLanguageManager::getInstance()->changeLanguage(LANGUAGE_ENGLISH);
        }
        CJavaHelper::setTransport(nullptr);
        engine::Clock::clearFixedTime();
        engine::Device::setLanguageOverride("");
        GameSettings::getInstance().clear();
        SignInManager::destroyInstance();
        RateData::destroyInstance();
        GameData::destroyInstance();
        SongRecordManager::destroyInstance();
    }

    std::string running() const {
        engine::Scene* scene = m_app.runningScene();
        return scene != nullptr ? scene->getName() : "";
    }
    template <class Pred>
    bool waitFor(Pred pred, int frames) {
        return m_app.stepUntil(pred, frames);
    }
    // A tap at the node's centre; buttons that shrink fire 0.05 s after it.
    void tapNode(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        m_app.tap(engine::testing::TestApp::worldCenter(node), 1);
        m_app.step(5);
    }
    void tapAt(const Vec2& point) {
        m_app.tap(point, 1);
        m_app.step(5);
    }
    void frame(const std::string& name) {
        char file[80];
        std::snprintf(file, sizeof file, "%02d-%s.png", ++m_shots, name.c_str());
        EXPECT_TRUE(m_app.saveFrame((m_frames / file).string())) << name;
    }
    // The first node below the running scene for which pred holds.
    template <class T, class Pred>
    T* findNode(Pred pred) const {
        std::vector<engine::Node*> stack{m_app.runningScene()};
        while (!stack.empty()) {
            engine::Node* node = stack.back();
            stack.pop_back();
            if (auto* typed = dynamic_cast<T*>(node); typed != nullptr && pred(typed)) {
                return typed;
            }
            for (engine::Node* child : node->getChildren()) {
                stack.push_back(child);
            }
        }
        return nullptr;
    }
    // Plays the running game scene's run with the built-in player until it
    // is over (a miss after missAfter rows, or its own end); calls during
    // each frame with the field.
    template <class During>
    void play(int missAfter, During during) {
        auto* run = dynamic_cast<GameScene*>(m_app.runningScene());
        ASSERT_NE(run, nullptr) << running();
        BlocksLayer* field = run->getField();
        field->retain();
        AutoPlayer player(m_app.view(), missAfter);
        for (int i = 0; i < 60 * 300 && !field->getIsGameOver(); ++i) {
            player.beforeFrame();
            m_app.step(1);
            player.afterFrame();
            during(field);
        }
        EXPECT_TRUE(field->getIsGameOver()) << running() << " " << field->getScoreTotal();
        field->release();
    }
    HomeScene* home() const { return dynamic_cast<HomeScene*>(m_app.runningScene()); }
    Vec2 tabPoint(int side) const {
        TabUiControl* tabs = engine::testing::TestApp::findBelow<TabUiControl>(home(), "tabs");
        const engine::Size& size = tabs->getContentSize();
        return tabs->convertToWorldSpace(
            Vec2(size.width * (side == 0 ? 0.25f : 0.75f), size.height / 2));
    }
    Vec2 rankPoint(float fraction) const {
        TabRankControl* control =
            engine::testing::TestApp::findBelow<TabRankControl>(home(), "rank");
        const engine::Size& size = control->getContentSize();
        return control->convertToWorldSpace(Vec2(size.width * fraction, size.height / 2));
    }

    engine::testing::TestApp m_app{360, 640, 720, 1280};
    AppDelegate m_delegate;
    Host m_host;
    std::filesystem::path m_frames;
    int m_shots = 0;
};

TEST_F(WholeGameTest, AFreshInstallationThroughEveryScreenAndDialog) {
    engine::testing::LogCapture log;
    ASSERT_TRUE(m_app.launch(m_delegate));

    // Splash, then the consent dialog over the full bar.
    m_app.step(30);
    ASSERT_EQ(running(), "SplashScene");
    frame("splash");
    ASSERT_TRUE(waitFor([this] { return m_app.findDeep("consent") != nullptr; }, 300));
    m_app.step(30);
    frame("consent");
    auto* consent = dynamic_cast<ConsentAcceptDialog*>(m_app.findDeep("consent"));
    ASSERT_NE(consent, nullptr);
    // The host has its note samples ready by now.
    SongManager::getInstance()->setIsNotesPreloaded(true);
    engine::NotificationCenter::getInstance()->postNotification("preload");
    tapNode(consent->getPanel()->getChildByName("accept"));

    // The first song, played through its bonus rows.
    ASSERT_TRUE(waitFor([this] { return running() == "FirstSongScene"; }, 30));
    m_app.step(60);
    frame("first_song");
    tapNode(m_app.findDeep("play"));
    ASSERT_EQ(running(), "GameScene");
    bool sawBonus = false;
    play(-1, [&](BlocksLayer* field) {
        if (!sawBonus && field->getGameMode() == GAME_MODE_BONUS) {
            sawBonus = true;
            m_app.step(30);
            frame("first_song_bonus");
        }
    });
    EXPECT_TRUE(sawBonus);
    EXPECT_TRUE(GameData::getInstance()->getIsFirstSongGuided());

    // The gift over the results: 10 diamonds and the reward songs.
    ASSERT_TRUE(waitFor([this] { return running() == "GameOverScene"; }, 600));
    ASSERT_TRUE(waitFor([this] { return m_app.findDeep("receive") != nullptr; }, 300));
    m_app.step(20);
    frame("reward_layer");
    EXPECT_GE(GameData::getInstance()->getDiamondNum(), 10);

    // The next day: the home scene offers the sign-in.
    engine::Clock::setFixedTime(kDayOne + kDay);
    tapNode(m_app.findDeep("receive"));
    ASSERT_EQ(running(), "HomeScene");
    ASSERT_TRUE(waitFor([this] { return m_app.findDeep("signin") != nullptr; }, 120));
    m_app.step(30);
    frame("sign_in");
    const int goldBefore = GameData::getInstance()->getGoldNum();
    tapNode(m_app.findDeep("sign_in"));
    EXPECT_EQ(m_app.findDeep("signin"), nullptr);
    EXPECT_GT(GameData::getInstance()->getGoldNum(), goldBefore);
    EXPECT_EQ(SignInManager::getInstance()->getContinuousSignInDays(), 2);

    // The song list under each ranking tab.
    m_app.step(30);
    frame("home_songs");
    for (float at : {0.5f, 0.9f}) {
        tapAt(rankPoint(at));
        m_app.step(20);
        frame(at < 0.7f ? "home_charts" : "home_favorites");
    }
    tapAt(rankPoint(0.1f));
    m_app.step(20);

    // A locked song's unlock dialog, closed by back.
    SongSelectItem* locked = findNode<SongSelectItem>([](SongSelectItem* row) {
        engine::Node* unlock = row->getChildByName("unlock");
        return unlock != nullptr && unlock->isVisible();
    });
    ASSERT_NE(locked, nullptr);
    tapNode(locked->getChildByName("unlock"));
    ASSERT_NE(home()->getChildByName("unlock"), nullptr);
    m_app.step(20);
    frame("unlock");
    m_app.key(kBack);
    m_app.step(2);
    EXPECT_EQ(home()->getChildByName("unlock"), nullptr);

    // The diamond exchange, closed by back.
    tapNode(engine::testing::TestApp::findBelow<MySprite>(home(), "diamond_box"));
    ASSERT_NE(home()->getChildByName("purchase_diamond"), nullptr);
    m_app.step(20);
    frame("exchange");
    m_app.key(kBack);
    m_app.step(2);
    EXPECT_EQ(home()->getChildByName("purchase_diamond"), nullptr);

    // The settings page: sound off and on again.
    tapAt(tabPoint(1));
    m_app.step(20);
    auto* page = findNode<PersonLayer>([](PersonLayer*) { return true; });
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->isVisible());
    frame("settings");
    tapNode(engine::testing::TestApp::findBelow<Switcher>(page, "switch"));
    m_app.step(20);
    EXPECT_FALSE(GameData::getInstance()->getIsVoiceEnable());
    tapNode(engine::testing::TestApp::findBelow<Switcher>(page, "switch"));
    m_app.step(20);
    EXPECT_TRUE(GameData::getInstance()->getIsVoiceEnable());

    // The language screen switches the game to German.
    tapNode(engine::testing::TestApp::findBelow<SettingItem>(page, "language"));
    m_app.step(2);
    ASSERT_EQ(running(), "LanguageSetScene");
    m_app.step(20);
    frame("language");
    auto* german = findNode<LanguageListItem>(
        [](LanguageListItem* row) { return row->getLanguageType() == LANGUAGE_GERMAN; });
    ASSERT_NE(german, nullptr);
    const std::string soundInEnglish = getLocalString("setting_sound");
    tapNode(german);
    EXPECT_EQ(MultiLanguageManager::getInstance()->getCurLanguageType(), LANGUAGE_GERMAN);
    EXPECT_NE(getLocalString("setting_sound"), soundInEnglish);
    frame("language_german");
    tapNode(m_app.findDeep("back"));
    ASSERT_EQ(running(), "HomeScene");
    m_app.step(10);
    EXPECT_EQ(
        engine::testing::TestApp::findBelow<SettingItem>(page, "sound")->getTitleTTF()->getString(),
        getLocalString("setting_sound"));
    frame("settings_german");

    // A run: the theme selector, a pause, a miss, the relive offer running
    // out, then the results asking for a rating (the sixth song of the day).
    tapAt(tabPoint(0));
    m_app.step(20);
    engine::UserDefault::getInstance()->setStringForKey("rate_latest_played_date", [] {
        const engine::Clock::Date today = engine::Clock::localDate();
        return std::to_string(today.year) + "," + std::to_string(today.yearDay);
    }());
    engine::UserDefault::getInstance()->setIntegerForKey("rate_today_songs", 4);
    RateData::destroyInstance();
    SongSelectItem* playable = findNode<SongSelectItem>([](SongSelectItem* row) {
        engine::Node* start = row->getChildByName("start");
        return start != nullptr && start->isVisible();
    });
    ASSERT_NE(playable, nullptr);
    tapNode(playable->getChildByName("start"));
    ASSERT_EQ(running(), "GameScene");
    m_app.step(20);
    engine::Node* selector = m_app.findDeep("theme_selector");
    ASSERT_NE(selector, nullptr);
    tapNode(selector->getChildByTag(THEME_PINK));
    EXPECT_EQ(ThemeManager::getInstance()->getCurrentThemeType(), THEME_PINK);
    frame("theme_selector");
    bool paused = false;
    bool reliveSeen = false;
    play(16, [&](BlocksLayer* field) {
        if (!paused && field->getIsStarted() && field->getScoreTotal() >= 4) {
            paused = true;
            // The back button's way (it is hidden once the run is going and
            // keys are ignored, so the scene is asked directly).
            auto* run = dynamic_cast<GameScene*>(m_app.runningScene());
            ASSERT_NE(run, nullptr);
            run->onkeyBack();
            m_app.step(2);
            EXPECT_TRUE(field->getIsPaused());
            frame("pause");
        }
    });
    EXPECT_TRUE(paused);
    ASSERT_TRUE(waitFor(
        [&] {
            if (!reliveSeen && m_app.findDeep("relive") != nullptr) {
                reliveSeen = true;
                m_app.step(20);
                frame("relive");
            }
            return running() == "GameOverScene";
        },
        60 * 10));
    EXPECT_TRUE(reliveSeen);
    m_app.step(20);
    frame("results");
    ASSERT_TRUE(waitFor([this] { return m_app.findDeep("rate_dialog") != nullptr; }, 60));
    m_app.step(20);
    frame("rating");
    tapNode(m_app.findDeep("rate_dialog")->getChildByName("no") != nullptr
                ? m_app.findDeep("rate_dialog")->getChildByName("no")
                : m_app.findDeep("no"));
    EXPECT_EQ(m_app.findDeep("rate_dialog"), nullptr);
    EXPECT_EQ(RateData::getInstance()->getIgnoreTimes(), 1);
    tapNode(m_app.findDeep("home"));
    ASSERT_EQ(running(), "HomeScene");

    // Back on the home scene asks to quit; yes ends the game.
    m_app.step(10);
    m_app.key(kBack);
    m_app.step(20);
    ASSERT_NE(home()->getChildByName("quit"), nullptr);
    frame("quit");
    tapNode(m_app.findDeep("yes"));
    EXPECT_TRUE(m_app.director()->isEnded());

    for (const auto& line : log.lines()) {
        if (line.level == engine::LogLevel::Error) {
            ADD_FAILURE() << "logged: " << line.tag << ": " << line.text;
        }
    }
    EXPECT_EQ(log.errorCount(), 0);
}

}  // namespace
