// The language screen opened from the settings page: one row per listed
// language with the check mark on the current one, a tap that switches the
// whole game (this screen's title, the page below, the stored choice), a
// drag that selects nothing, an unsupported language shown in English with
// its check mark, the back button and the ignored back key; frames in three
// languages saved under build/<tree>/frames/ to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/GameConfig.h"
#include "app/GameData.h"
#include "app/GameSettings.h"
#include "dialogs/MySprite.h"
#include "engine/audio/AudioEngine.h"
#include "engine/engine.h"
#include "engine/extension/TableView.h"
#include "engine/testing/TestApp.h"
#include "gui/qelDataDecode.h"
#include "gui/qelUITableView.h"
#include "language/LanguageListItem.h"
#include "language/LanguageSetScene.h"
#include "language/MultiLangLabelTTF.h"
#include "language/MultiLanguageManager.h"
#include "platform/CAdsDelegate.h"
#include "platform/CJavaHelper.h"
#include "platform/HostTransport.h"
#include "screens/PersonLayer.h"
#include "screens/SettingItem.h"
#include "songs/SongManager.h"

namespace {

using engine::Vec2;
using engine::testing::TestApp;

// Counts the click melody's notes sent to the host's note player.
class CountingHost : public HostTransport {
public:
    bool callStatic(const std::string&, const std::string& method, const std::string&,
                    const HostArgs&, HostValue* result) override {
        if (method == "playSound") {
            ++sounds;
        }
        if (result != nullptr) {
            *result = std::monostate{};
        }
        return true;
    }
    void showMessageBox(const std::string&, const std::string&) override {}
    int sounds = 0;
};

constexpr float kWidth = 720, kHeight = 1280;

// An identity for the test's own notification observer.
struct Counter : engine::Ref {};

class LanguageSetSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameData::destroyInstance();
        GameConfig::destroyInstance();
        GameConfig::setDesignDeviceSize(engine::Size(kWidth, kHeight));
        GameConfig::getInstance()->initData(engine::Size(kWidth, kHeight));
        m_app = std::make_unique<TestApp>(kWidth, kHeight, kWidth, kHeight);
        CJavaHelper::setTransport(&m_host);
        engine::AudioEngine::setBackend(std::make_unique<engine::RecordingAudioBackend>());
        engine::FileUtils* files = engine::FileUtils::getInstance();
        GameSettings::getInstance().loadFromText(files->getStringFromFile("config/corvelle.ini"));
        files->setDecodeHook(qel_DataDecodeFun);
        files->setDecodeKeyForExtension("png", GameSettings::getInstance().getPictureKey());
        files->setDecodeKeyForExtension("jpg", GameSettings::getInstance().getPictureKey());
        for (const char* sheet : {"img/home.plist", "img/home_2.plist"}) {
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        }
        engine::Device::setLanguageOverride("en");
        resetLanguage();
        SongManager::getInstance()->setIsNotesPreloaded(true);  // clicks are heard
        CAdsDelegate::getInstance()->cleanRewardedCallbacks();
        engine::NotificationCenter::getInstance()->addObserver(
            &m_counter, [this](engine::Ref*) { ++m_notifications; },
            MultiLanguageManager::kNotifyLanguage, nullptr);
    }

    void TearDown() override {
        engine::NotificationCenter::getInstance()->removeObserver(
            &m_counter, MultiLanguageManager::kNotifyLanguage);
        CAdsDelegate::getInstance()->cleanRewardedCallbacks();
        m_app.reset();
        engine::Device::setLanguageOverride("");
        resetLanguage("data/no_language_list.json");
        CJavaHelper::setTransport(nullptr);
        GameData::destroyInstance();
        GameConfig::destroyInstance();
    }

    // The language manager as a fresh start with list has it: English, its texts only.
    static void resetLanguage(const std::string& list = "data/language_support.json") {
        CSingleton<CStrinCfg>::releaseInstance();
        CStrinCfg::setStringFile("");
        MultiLanguageManager::getInstance()->setCurLanguageType(LANGUAGE_ENGLISH);
        MultiLanguageManager::getInstance()->init(list);
    }

    // The settings page on a scene of its own, then its language row tapped.
    LanguageSetScene* openFromSettings() {
        auto* below = engine::Scene::create();
        m_page = PersonLayer::create();
        if (m_page == nullptr) {
            return nullptr;
        }
        below->addChild(m_page);
        m_app->runScene(below);
        m_app->step(2);
        m_app->tap(TestApp::worldCenter(
            engine::testing::TestApp::findBelow<SettingItem>(m_page, "language")));
        m_app->stepUntil([this] { return dynamic_cast<LanguageSetScene*>(m_app->runningScene()); },
                         60);
        m_app->step(2);
        return dynamic_cast<LanguageSetScene*>(m_app->runningScene());
    }

    // The row built for a language, or null when none is on the list's page.
    static LanguageListItem* rowOf(LanguageSetScene* scene, int type) {
        engine::extension::TableView* table = listOf(scene)->getTableView();
        for (engine::Node* cell : table->getContainer()->getChildren()) {
            auto* row = dynamic_cast<LanguageListItem*>(cell->getChildByName("content"));
            if (row != nullptr && row->getLanguageType() == type) {
                return row;
            }
        }
        return nullptr;
    }

    // Types of the rows whose check mark shows.
    static std::vector<int> checkedRows(LanguageSetScene* scene) {
        std::vector<int> checked;
        engine::extension::TableView* table = listOf(scene)->getTableView();
        for (engine::Node* cell : table->getContainer()->getChildren()) {
            auto* row = dynamic_cast<LanguageListItem*>(cell->getChildByName("content"));
            if (row != nullptr && row->getChildByName("check")->isVisible()) {
                checked.push_back(row->getLanguageType());
            }
        }
        return checked;
    }

    // The scene's list, found by name.
    static qelUITableView* listOf(const LanguageSetScene* scene) {
        return TestApp::findBelow<qelUITableView>(scene, "list");
    }
    // The language name a row shows.
    static std::string nameShown(const LanguageListItem* row) {
        const auto* label = dynamic_cast<const engine::Label*>(row->getChildByName("name"));
        return label != nullptr ? label->getString() : "(no name)";
    }

    static std::string title(LanguageSetScene* scene) {
        auto* label = dynamic_cast<engine::Label*>(scene->getChildByName("top_bar")
                                                       ->getChildByName("medal/title_bg.png")
                                                       ->getChildByName("title"));
        return label != nullptr ? label->getString() : "(no title)";
    }

    // Scrolls the list to its end and lets it settle.
    void scrollToEnd(LanguageSetScene* scene) {
        engine::extension::TableView* table = listOf(scene)->getTableView();
        table->setContentOffset(table->maxContainerOffset());
        m_app->step(2);
    }

    void saveFrame(const std::string& name) {
        const auto dir = std::filesystem::path(CORVELLE_BINARY_DIR) / "frames";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(m_app->saveFrame((dir / name).string())) << name;
    }

    static int storedChoice() {
        return engine::UserDefault::getInstance()->getIntegerForKey("game_lang", -1);
    }

    std::unique_ptr<TestApp> m_app;
    CountingHost m_host;
    PersonLayer* m_page = nullptr;  // on the scene below the language screen
    Counter m_counter;              // the notification counter's identity
    int m_notifications = 0;
};

TEST_F(LanguageSetSceneTest, OpensFromTheSettingsWithTheCurrentLanguageChecked) {
    LanguageSetScene* scene = openFromSettings();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 2u);
    EXPECT_EQ(title(scene), "Language");
    EXPECT_EQ(listOf(scene)->m_cellCount, kLanguageFolderCount);
    LanguageListItem* english = rowOf(scene, LANGUAGE_ENGLISH);
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(nameShown(english), "English");
    EXPECT_EQ(checkedRows(scene), std::vector<int>{LANGUAGE_ENGLISH});
    // The first row stands on the bottom of the first 113-point cell under the bar.
    EXPECT_NEAR(english->convertToWorldSpace(Vec2(0, 0)).y, kHeight * 0.916f - 113, 1);

    // The current language's row: the click, and nothing else.
    m_app->tap(TestApp::worldCenter(english));
    m_app->step(2);
    EXPECT_GT(m_host.sounds, 0);
    EXPECT_EQ(m_notifications, 0);
    EXPECT_EQ(storedChoice(), -1);
    EXPECT_EQ(m_app->runningScene(), scene);
}

TEST_F(LanguageSetSceneTest, AnotherRowSwitchesEveryOpenScreenAndIsStored) {
    LanguageSetScene* scene = openFromSettings();
    ASSERT_NE(scene, nullptr);
    LanguageListItem* polish = rowOf(scene, LANGUAGE_POLISH);
    ASSERT_NE(polish, nullptr);
    EXPECT_EQ(nameShown(polish), "Polski");

    m_app->tap(TestApp::worldCenter(polish));
    m_app->step(2);
    EXPECT_EQ(m_notifications, 1);
    EXPECT_EQ(storedChoice(), LANGUAGE_POLISH);
    EXPECT_EQ(title(scene), "Język");
    EXPECT_EQ(engine::testing::TestApp::findBelow<SettingItem>(m_page, "language")
                  ->getTitleTTF()
                  ->getString(),
              "Język");
    EXPECT_EQ(checkedRows(scene), std::vector<int>{LANGUAGE_POLISH});
    // Each language keeps its own name.
    EXPECT_EQ(nameShown(rowOf(scene, LANGUAGE_ENGLISH)), "English");
    saveFrame("language-polish.png");

    // Rows made or recycled further down follow the new language too.
    scrollToEnd(scene);
    LanguageListItem* japanese = rowOf(scene, LANGUAGE_JAPANESE);
    ASSERT_NE(japanese, nullptr);
    EXPECT_EQ(nameShown(japanese), "日本語");
    EXPECT_FALSE(japanese->getChildByName("check")->isVisible());
    m_app->tap(TestApp::worldCenter(japanese));
    m_app->step(2);
    EXPECT_EQ(title(scene), "言語");
    EXPECT_EQ(checkedRows(scene), std::vector<int>{LANGUAGE_JAPANESE});
    saveFrame("language-japanese.png");

    LanguageListItem* arabic = rowOf(scene, LANGUAGE_ARABIC);
    ASSERT_NE(arabic, nullptr);
    m_app->tap(TestApp::worldCenter(arabic));
    m_app->step(2);
    EXPECT_EQ(title(scene), "اللغة");
    EXPECT_EQ(engine::testing::TestApp::findBelow<SettingItem>(m_page, "language")
                  ->getTitleTTF()
                  ->getString(),
              "اللغة");
    EXPECT_EQ(storedChoice(), LANGUAGE_ARABIC);
    EXPECT_EQ(m_notifications, 3);
    saveFrame("language-arabic.png");
}

// A finger that wanders more than 5 points up or down is a scroll, not a choice.
TEST_F(LanguageSetSceneTest, ADragThatStartsOnARowSelectsNothing) {
    LanguageSetScene* scene = openFromSettings();
    ASSERT_NE(scene, nullptr);
    engine::extension::TableView* table = listOf(scene)->getTableView();
    struct Case {
        float dy;      // vertical travel, points
        bool chooses;  // whether the row's language is chosen
        bool scrolls;  // whether the list moves
    };
    const Case cases[] = {
        {4, true, false}, {-6, false, false}, {6, false, false}, {60, false, true}};
    for (const Case& c : cases) {
        engine::UserDefault::getInstance()->deleteValueForKey("game_lang");
        resetLanguage();
        m_app->step(1);
        const float before = table->getContentOffset().y;
        const Vec2 at = TestApp::worldCenter(rowOf(scene, LANGUAGE_GERMAN));
        m_app->touchDown(1, at);
        for (int i = 1; i <= 6; ++i) {
            m_app->touchMove(1, Vec2(at.x, at.y + c.dy * i / 6));
        }
        m_app->touchUp(1, Vec2(at.x, at.y + c.dy));
        m_app->step(2);
        EXPECT_EQ(MultiLanguageManager::getInstance()->getCurLanguageType() == LANGUAGE_GERMAN,
                  c.chooses)
            << c.dy;
        EXPECT_EQ(table->getContentOffset().y != before, c.scrolls) << c.dy;
        table->setContentOffset(table->minContainerOffset());
    }
}

// The bar over the list keeps its touches: a row scrolled under it is not tapped.
TEST_F(LanguageSetSceneTest, TheTopBarKeepsTouchesFromRowsUnderIt) {
    LanguageSetScene* scene = openFromSettings();
    ASSERT_NE(scene, nullptr);
    engine::extension::TableView* table = listOf(scene)->getTableView();
    // The second row half under the bar.
    table->setContentOffset(table->getContentOffset() + Vec2(0, 113 + 56));
    m_app->step(2);
    LanguageListItem* row = rowOf(scene, LANGUAGE_CHINESE);
    ASSERT_NE(row, nullptr);
    const Vec2 rowTop = row->convertToWorldSpace(Vec2(40, row->getContentSize().height - 10));
    ASSERT_GT(rowTop.y, kHeight * 0.916f);
    m_app->tap(rowTop);
    m_app->step(2);
    EXPECT_EQ(MultiLanguageManager::getInstance()->getCurLanguageType(), LANGUAGE_ENGLISH);
    EXPECT_EQ(m_host.sounds, 0);
}

TEST_F(LanguageSetSceneTest, AnUnsupportedLanguageShowsEnglishWithItsCheckMark) {
    const std::string list = m_app->dataFolder() + "/language_support.json";
    std::ofstream(list) << R"([{"type": "english", "name": "English"},
        {"type": "german", "name": "Deutsch", "support": false},
        {"type": "japanese", "name": "日本語"}])";
    resetLanguage(list);
    LanguageSetScene* scene = openFromSettings();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(listOf(scene)->m_cellCount, 3);
    LanguageListItem* german = rowOf(scene, LANGUAGE_GERMAN);
    ASSERT_NE(german, nullptr);
    EXPECT_EQ(nameShown(german), "Deutsch");

    m_app->tap(TestApp::worldCenter(german));
    m_app->step(2);
    EXPECT_EQ(MultiLanguageManager::getInstance()->getCurLanguageType(), LANGUAGE_GERMAN);
    EXPECT_EQ(storedChoice(), LANGUAGE_GERMAN);
    EXPECT_EQ(title(scene), "Language");
    EXPECT_EQ(engine::testing::TestApp::findBelow<SettingItem>(m_page, "language")
                  ->getTitleTTF()
                  ->getString(),
              "Language");
    EXPECT_EQ(checkedRows(scene), std::vector<int>{LANGUAGE_GERMAN});
}

// Without a readable list the screen is empty but still leaves by its button.
TEST_F(LanguageSetSceneTest, NoLanguageListGivesAnEmptyScreen) {
    resetLanguage("data/no_language_list.json");
    LanguageSetScene* scene = openFromSettings();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(listOf(scene)->m_cellCount, 0);
    EXPECT_EQ(rowOf(scene, LANGUAGE_ENGLISH), nullptr);
    EXPECT_EQ(title(scene), "Language");
    m_app->tap(TestApp::worldCenter(TestApp::findBelow(scene, "back")));
    m_app->step(2);
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 1u);
}

TEST_F(LanguageSetSceneTest, TheBackButtonReturnsAndTheBackKeyDoesNothing) {
    LanguageSetScene* scene = openFromSettings();
    ASSERT_NE(scene, nullptr);
    engine::Scene* below = m_page->getScene();
    m_app->key(static_cast<int>(engine::EventKeyboard::KeyCode::KEY_BACK));
    m_app->step(2);
    EXPECT_EQ(m_app->runningScene(), scene);

    // Two taps within one frame leave this screen only.
    ASSERT_NE(TestApp::findBelow(scene, "back"), nullptr);
    m_app->tap(TestApp::worldCenter(TestApp::findBelow(scene, "back")), 1);
    m_app->tap(TestApp::worldCenter(TestApp::findBelow(scene, "back")), 2);
    m_app->step(2);
    EXPECT_EQ(m_app->runningScene(), below);
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 1u);
    EXPECT_EQ(m_notifications, 0);
}

}  // namespace
