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
        if (method == "playSound") ++sounds;
        if (result != nullptr) *result = std::monostate{};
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
        app_ = std::make_unique<TestApp>(kWidth, kHeight, kWidth, kHeight);
        CJavaHelper::setTransport(&host_);
        engine::AudioEngine::setBackend(std::make_unique<engine::RecordingAudioBackend>());
        engine::FileUtils* files = engine::FileUtils::getInstance();
        GameSettings::getInstance().loadFromText(files->getStringFromFile("config/corvelle.ini"));
        files->setDecodeHook(qel_DataDecodeFun);
        files->setDecodeKeyForExtension("png", GameSettings::getInstance().getPictureKey());
        files->setDecodeKeyForExtension("jpg", GameSettings::getInstance().getPictureKey());
        for (const char* sheet : {"img/home.plist", "img/home_2.plist"})
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        engine::Device::setLanguageOverride("en");
        resetLanguage();
        SongManager::getInstance()->setIsNotesPreloaded(true);  // clicks are heard
        CAdsDelegate::getInstance()->cleanRewardedCallbacks();
        engine::NotificationCenter::getInstance()->addObserver(
            &counter_, [this](engine::Ref*) { ++notifications_; },
            MultiLanguageManager::kNotifyLanguage, nullptr);
    }

    void TearDown() override {
        engine::NotificationCenter::getInstance()->removeObserver(
            &counter_, MultiLanguageManager::kNotifyLanguage);
        CAdsDelegate::getInstance()->cleanRewardedCallbacks();
        app_.reset();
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
        page_ = PersonLayer::create();
        if (page_ == nullptr) return nullptr;
        below->addChild(page_);
        app_->runScene(below);
        app_->step(2);
        app_->tap(TestApp::worldCenter(page_->getLanguageItem()));
        app_->stepUntil([this] { return dynamic_cast<LanguageSetScene*>(app_->runningScene()); },
                        60);
        app_->step(2);
        return dynamic_cast<LanguageSetScene*>(app_->runningScene());
    }

    // The row built for a language, or null when none is on the list's page.
    static LanguageListItem* rowOf(LanguageSetScene* scene, int type) {
        engine::extension::TableView* table = scene->getTableView()->getTableView();
        for (engine::Node* cell : table->getContainer()->getChildren()) {
            auto* row = dynamic_cast<LanguageListItem*>(cell->getChildByName("content"));
            if (row != nullptr && row->getLanguageType() == type) return row;
        }
        return nullptr;
    }

    // Types of the rows whose check mark shows.
    static std::vector<int> checkedRows(LanguageSetScene* scene) {
        std::vector<int> checked;
        engine::extension::TableView* table = scene->getTableView()->getTableView();
        for (engine::Node* cell : table->getContainer()->getChildren()) {
            auto* row = dynamic_cast<LanguageListItem*>(cell->getChildByName("content"));
            if (row != nullptr && row->getCheckMark()->isVisible())
                checked.push_back(row->getLanguageType());
        }
        return checked;
    }

    static std::string title(LanguageSetScene* scene) {
        auto* label = dynamic_cast<engine::Label*>(
            scene->getTopBar()->getChildByName("medal/title_bg.png")->getChildByName("title"));
        return label != nullptr ? label->getString() : "(no title)";
    }

    // Scrolls the list to its end and lets it settle.
    void scrollToEnd(LanguageSetScene* scene) {
        engine::extension::TableView* table = scene->getTableView()->getTableView();
        table->setContentOffset(table->maxContainerOffset());
        app_->step(2);
    }

    void saveFrame(const std::string& name) {
        const auto dir = std::filesystem::path(CORVELLE_BINARY_DIR) / "frames";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(app_->saveFrame((dir / name).string())) << name;
    }

    static int storedChoice() {
        return engine::UserDefault::getInstance()->getIntegerForKey("game_lang", -1);
    }

    std::unique_ptr<TestApp> app_;
    CountingHost host_;
    PersonLayer* page_ = nullptr;  // on the scene below the language screen
    Counter counter_;              // the notification counter's identity
    int notifications_ = 0;
};

TEST_F(LanguageSetSceneTest, OpensFromTheSettingsWithTheCurrentLanguageChecked) {
    LanguageSetScene* scene = openFromSettings();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 2u);
    EXPECT_EQ(title(scene), "Language");
    EXPECT_EQ(scene->getTableView()->m_cellCount, kLanguageFolderCount);
    LanguageListItem* english = rowOf(scene, LANGUAGE_ENGLISH);
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(english->getNameLabel()->getString(), "English");
    EXPECT_EQ(checkedRows(scene), std::vector<int>{LANGUAGE_ENGLISH});
    // The first row stands on the bottom of the first 113-point cell under the bar.
    EXPECT_NEAR(english->convertToWorldSpace(Vec2(0, 0)).y, kHeight * 0.916f - 113, 1);

    // The current language's row: the click, and nothing else.
    app_->tap(TestApp::worldCenter(english));
    app_->step(2);
    EXPECT_GT(host_.sounds, 0);
    EXPECT_EQ(notifications_, 0);
    EXPECT_EQ(storedChoice(), -1);
    EXPECT_EQ(app_->runningScene(), scene);
}

TEST_F(LanguageSetSceneTest, AnotherRowSwitchesEveryOpenScreenAndIsStored) {
    LanguageSetScene* scene = openFromSettings();
    ASSERT_NE(scene, nullptr);
    LanguageListItem* polish = rowOf(scene, LANGUAGE_POLISH);
    ASSERT_NE(polish, nullptr);
    EXPECT_EQ(polish->getNameLabel()->getString(), "Polski");

    app_->tap(TestApp::worldCenter(polish));
    app_->step(2);
    EXPECT_EQ(notifications_, 1);
    EXPECT_EQ(storedChoice(), LANGUAGE_POLISH);
    EXPECT_EQ(title(scene), "Język");
    EXPECT_EQ(page_->getLanguageItem()->getTitleTTF()->getString(), "Język");
    EXPECT_EQ(checkedRows(scene), std::vector<int>{LANGUAGE_POLISH});
    // Each language keeps its own name.
    EXPECT_EQ(rowOf(scene, LANGUAGE_ENGLISH)->getNameLabel()->getString(), "English");
    saveFrame("language-polish.png");

    // Rows made or recycled further down follow the new language too.
    scrollToEnd(scene);
    LanguageListItem* japanese = rowOf(scene, LANGUAGE_JAPANESE);
    ASSERT_NE(japanese, nullptr);
    EXPECT_EQ(japanese->getNameLabel()->getString(), "日本語");
    EXPECT_FALSE(japanese->getCheckMark()->isVisible());
    app_->tap(TestApp::worldCenter(japanese));
    app_->step(2);
    EXPECT_EQ(title(scene), "言語");
    EXPECT_EQ(checkedRows(scene), std::vector<int>{LANGUAGE_JAPANESE});
    saveFrame("language-japanese.png");

    LanguageListItem* arabic = rowOf(scene, LANGUAGE_ARABIC);
    ASSERT_NE(arabic, nullptr);
    app_->tap(TestApp::worldCenter(arabic));
    app_->step(2);
    EXPECT_EQ(title(scene), "اللغة");
    EXPECT_EQ(page_->getLanguageItem()->getTitleTTF()->getString(), "اللغة");
    EXPECT_EQ(storedChoice(), LANGUAGE_ARABIC);
    EXPECT_EQ(notifications_, 3);
    saveFrame("language-arabic.png");
}

// A finger that wanders more than 5 points up or down is a scroll, not a choice.
TEST_F(LanguageSetSceneTest, ADragThatStartsOnARowSelectsNothing) {
    LanguageSetScene* scene = openFromSettings();
    ASSERT_NE(scene, nullptr);
    engine::extension::TableView* table = scene->getTableView()->getTableView();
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
        app_->step(1);
        const float before = table->getContentOffset().y;
        const Vec2 at = TestApp::worldCenter(rowOf(scene, LANGUAGE_GERMAN));
        app_->touchDown(1, at);
        for (int i = 1; i <= 6; ++i) app_->touchMove(1, Vec2(at.x, at.y + c.dy * i / 6));
        app_->touchUp(1, Vec2(at.x, at.y + c.dy));
        app_->step(2);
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
    engine::extension::TableView* table = scene->getTableView()->getTableView();
    // The second row half under the bar.
    table->setContentOffset(table->getContentOffset() + Vec2(0, 113 + 56));
    app_->step(2);
    LanguageListItem* row = rowOf(scene, LANGUAGE_CHINESE);
    ASSERT_NE(row, nullptr);
    const Vec2 rowTop = row->convertToWorldSpace(Vec2(40, row->getContentSize().height - 10));
    ASSERT_GT(rowTop.y, kHeight * 0.916f);
    app_->tap(rowTop);
    app_->step(2);
    EXPECT_EQ(MultiLanguageManager::getInstance()->getCurLanguageType(), LANGUAGE_ENGLISH);
    EXPECT_EQ(host_.sounds, 0);
}

TEST_F(LanguageSetSceneTest, AnUnsupportedLanguageShowsEnglishWithItsCheckMark) {
    const std::string list = app_->dataFolder() + "/language_support.json";
    std::ofstream(list) << R"([{"type": "english", "name": "English"},
        {"type": "german", "name": "Deutsch", "support": false},
        {"type": "japanese", "name": "日本語"}])";
    resetLanguage(list);
    LanguageSetScene* scene = openFromSettings();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getTableView()->m_cellCount, 3);
    LanguageListItem* german = rowOf(scene, LANGUAGE_GERMAN);
    ASSERT_NE(german, nullptr);
    EXPECT_EQ(german->getNameLabel()->getString(), "Deutsch");

    app_->tap(TestApp::worldCenter(german));
    app_->step(2);
    EXPECT_EQ(MultiLanguageManager::getInstance()->getCurLanguageType(), LANGUAGE_GERMAN);
    EXPECT_EQ(storedChoice(), LANGUAGE_GERMAN);
    EXPECT_EQ(title(scene), "Language");
    EXPECT_EQ(page_->getLanguageItem()->getTitleTTF()->getString(), "Language");
    EXPECT_EQ(checkedRows(scene), std::vector<int>{LANGUAGE_GERMAN});
}

// Without a readable list the screen is empty but still leaves by its button.
TEST_F(LanguageSetSceneTest, NoLanguageListGivesAnEmptyScreen) {
    resetLanguage("data/no_language_list.json");
    LanguageSetScene* scene = openFromSettings();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getTableView()->m_cellCount, 0);
    EXPECT_EQ(rowOf(scene, LANGUAGE_ENGLISH), nullptr);
    EXPECT_EQ(title(scene), "Language");
    app_->tap(TestApp::worldCenter(scene->getBackButton()));
    app_->step(2);
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 1u);
}

TEST_F(LanguageSetSceneTest, TheBackButtonReturnsAndTheBackKeyDoesNothing) {
    LanguageSetScene* scene = openFromSettings();
    ASSERT_NE(scene, nullptr);
    engine::Scene* below = page_->getScene();
    app_->key(static_cast<int>(engine::EventKeyboard::KeyCode::KEY_BACK));
    app_->step(2);
    EXPECT_EQ(app_->runningScene(), scene);

    // Two taps within one frame leave this screen only.
    ASSERT_NE(scene->getBackButton(), nullptr);
    app_->tap(TestApp::worldCenter(scene->getBackButton()), 1);
    app_->tap(TestApp::worldCenter(scene->getBackButton()), 2);
    app_->step(2);
    EXPECT_EQ(app_->runningScene(), below);
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 1u);
    EXPECT_EQ(notifications_, 0);
}

}  // namespace
