// The whole game from a fresh installation, as a player meets it, in one
// process: the splash, the consent dialog, the first song played by the
// built-in player, its results with the gift of reward songs over them,
// home; the next day's launch with its sign-in offer, the song list and its
// tabs, the unlock dialog, both faces of the exchange dialog, the settings
// page and the language screen (switching to Japanese, which every later
// screen then shows), a run with the theme selector, a pause and the relive
// offer, the results with the rating dialog, and the quit dialog. Each step
// checks that its screen or dialog is really on stage (running and visible)
// and saves one frame under build/<tree>/tour-frames/; the engine's log
// holds no error line at the end.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "TourSupport.h"
#include "app/AppDelegate.h"
#include "app/GameData.h"
#include "app/SplashScene.h"
#include "dialogs/BaseDialog.h"
#include "dialogs/ConsentAcceptDialog.h"
#include "dialogs/NinePNGBaseDialog.h"
#include "engine/extension/TableView.h"
#include "gameplay/BlocksLayer.h"
#include "gameplay/FirstSongRewardLayer.h"
#include "gameplay/GameOverScene.h"
#include "gameplay/GameReliveDialog.h"
#include "gameplay/GameScene.h"
#include "gui/qelUITableView.h"
#include "language/CStrinCfg.h"
#include "language/LanguageListItem.h"
#include "language/LanguageSetScene.h"
#include "language/LanguageType.h"
#include "language/MultiLangLabelTTF.h"
#include "progression/SignInManager.h"
#include "progression/ThemeManager.h"
#include "screens/HomeScene.h"
#include "screens/PersonLayer.h"
#include "screens/SettingItem.h"
#include "screens/SongSelectItem.h"
#include "screens/TabRankControl.h"
#include "screens/TabUiControl.h"
#include "songs/SongRecordModel.h"

namespace {

using engine::testing::TestApp;
using tour::Tour;

class GameTourTest : public Tour {
protected:
    // ---- the first launch ---------------------------------------------------

    void splashAndConsent() {
        launch();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_EQ(running(), "SplashScene");
        expectShown(m_app.runningScene(), "splash");
        m_app.step(20);  // the bar on its way
        shot("splash");

        // A fresh installation asks for consent over the full bar.
        ASSERT_TRUE(m_app.stepUntil([this] { return m_app.find("SplashScene/consent"); }, 600));
        auto* consent = dynamic_cast<ConsentAcceptDialog*>(m_app.find("SplashScene/consent"));
        ASSERT_NE(consent, nullptr);
        m_app.step(30);  // the pop-in
        expectShown(consent->getPanel(), "consent");
        shot("consent");
        tapNode(consent->getPanel()->getChildByName("accept"));
        ASSERT_TRUE(m_app.stepUntil([this] { return running() == "FirstSongScene"; }, 60));
    }

    void firstSong() {
        m_app.step(40);  // the disc turns and the preview plays
        expectShown(m_app.runningScene(), "first song");
        shot("first_song");
        tapNode(m_app.find("FirstSongScene/play"));
        ASSERT_TRUE(m_app.stepUntil([this] { return running() == "GameScene"; }, 30));
        auto* run = dynamic_cast<GameScene*>(m_app.runningScene());
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->getGameMode(), GAME_MODE_FIRST_SONG);

        // The built-in player plays it through its bonus rows to the results.
        bool shotMidway = false;
        ASSERT_TRUE(autoplay(-1, 60 * 600, [&](int frame) {
            if (!shotMidway && frame == 60 * 8) {
                shot("first_song_run");
                shotMidway = true;
            }
        })) << "the first song did not end";
        ASSERT_TRUE(m_app.stepUntil([this] { return running() == "GameOverScene"; }, 600));
        auto* results = dynamic_cast<GameOverScene*>(m_app.runningScene());
        ASSERT_NE(results, nullptr);
        EXPECT_TRUE(results->getIsFromFirstSong());
        EXPECT_TRUE(GameData::getInstance()->getIsFirstSongGuided());
        m_app.step(20);
        expectShown(results, "first song results");
        shot("first_song_results");
        m_app.step(20);
        // Half a second in, the gift falls over the results: a tap opens it
        // on the reward songs, and the receive button leads home.
        auto* reward =
            dynamic_cast<FirstSongRewardLayer*>(m_app.find("GameOverScene/FirstSongRewardLayer"));
        ASSERT_NE(reward, nullptr);
        expectShown(reward->getChildByName("gift"), "first-song gift");
        tapNode(reward->getChildByName("gift"));
        m_app.step(40);
        EXPECT_TRUE(reward->getChildByName("open_gift")->isVisible());
        EXPECT_FALSE(reward->getRewardSongs().empty());
        expectShown(reward->getChildByName("unlock_box")->getChildByName("songs"), "reward songs");
        shot("first_song_reward");
        tapNode(reward->getChildByName("unlock_box")->getChildByName("receive"));
        ASSERT_TRUE(m_app.stepUntil([this] { return running() == "HomeScene"; }, 60));
        m_app.step(30);
        expectShown(m_app.runningScene(), "home");
        // The first song was the day's sign-in: no offer today.
        EXPECT_EQ(m_app.find("HomeScene/signin"), nullptr);
        EXPECT_TRUE(SignInManager::getInstance()->hasSignInToday());
        EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("first_song", false));
        shot("home_first");
    }

    // ---- the next day -------------------------------------------------------

    void nextDayLaunch() {
        engine::Clock::advance(24 * 3600);
        launch();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_EQ(running(), "SplashScene");
        // A second launch goes straight home, without the consent dialog.
        ASSERT_TRUE(m_app.stepUntil([this] { return running() == "HomeScene"; }, 600));
        ASSERT_TRUE(m_app.stepUntil([this] { return m_app.find("HomeScene/signin"); }, 60));
        auto* offer = dynamic_cast<BaseDialog*>(m_app.find("HomeScene/signin"));
        ASSERT_NE(offer, nullptr);
        m_app.step(30);
        expectShown(offer->getBgSprite(), "sign-in");
        shot("sign_in");
        const int diamonds = GameData::getInstance()->getDiamondNum();
        tapNode(engine::testing::TestApp::findBelow(offer, "sign_in"));
        ASSERT_TRUE(m_app.stepUntil([this] { return !m_app.find("HomeScene/signin"); }, 120));
        EXPECT_TRUE(SignInManager::getInstance()->hasSignInToday());
        EXPECT_GT(GameData::getInstance()->getDiamondNum(), diamonds);
        m_app.step(60);
    }

    void songListUnlockAndExchange() {
        auto* home = dynamic_cast<HomeScene*>(m_app.runningScene());
        ASSERT_NE(home, nullptr);
        expectShown(m_app.find("HomeScene/level"), "song list");
        ASSERT_NE(rowOf([](SongSelectItem*) { return true; }), nullptr) << "no song rows";
        shot("song_list");

        // The list's own tabs: charts, favourites, and back to every song.
        auto* rank = dynamic_cast<TabRankControl*>(m_app.find("HomeScene/level/rank"));
        ASSERT_NE(rank, nullptr);
        expectShown(rank, "ranking tabs");
        for (SONG_RANK_TYPE type : {SONG_RANK_CHART, SONG_RANK_FAVORITE, SONG_RANK_SONGS}) {
            SCOPED_TRACE(type);
            const engine::Size size = rank->getContentSize();
            m_app.tap(rank->convertToWorldSpace(
                Vec2(size.width * (2 * static_cast<int>(type) + 1) / 6, size.height / 2)));
            m_app.step(30);
            EXPECT_EQ(rank->getRankType(), type);
            if (type == SONG_RANK_CHART) {
                shot("song_list_charts");
            }
            if (type == SONG_RANK_FAVORITE) {
                shot("song_list_favourites");
            }
        }

        SongSelectItem* locked = rowOf([](SongSelectItem* row) {
            const engine::Node* unlock = row->getChildByName("unlock");
            return unlock != nullptr && unlock->isVisible();
        });
        ASSERT_NE(locked, nullptr) << "no locked song on the list's first page";
        tapNode(locked->getChildByName("unlock"));
        ASSERT_TRUE(m_app.stepUntil([this] { return m_app.find("HomeScene/unlock"); }, 30));
        auto* unlock = dynamic_cast<BaseDialog*>(m_app.find("HomeScene/unlock"));
        ASSERT_NE(unlock, nullptr);
        m_app.step(30);
        expectShown(unlock->getBgSprite(), "unlock");
        shot("unlock");
        m_app.key(6);  // back closes the dialog
        m_app.step(2);
        EXPECT_EQ(m_app.find("HomeScene/unlock"), nullptr);

        const struct {
            const char* box;
            const char* dialog;
        } faces[] = {{"gold_box", "purchase_gold"}, {"diamond_box", "purchase_diamond"}};
        for (const auto& face : faces) {
            SCOPED_TRACE(face.dialog);
            tapNode(m_app.find(std::string("HomeScene/top_bar/") + face.box));
            ASSERT_TRUE(m_app.stepUntil(
                [&] { return m_app.find(std::string("HomeScene/") + face.dialog); }, 30));
            auto* exchange = dynamic_cast<NinePNGBaseDialog*>(
                m_app.find(std::string("HomeScene/") + face.dialog));
            ASSERT_NE(exchange, nullptr);
            m_app.step(30);
            expectShown(exchange->getBgSprite(), face.dialog);
            shot(face.dialog);
            m_app.key(6);
            m_app.step(2);
            EXPECT_EQ(m_app.find(std::string("HomeScene/") + face.dialog), nullptr);
        }
    }

    // ---- the settings page and the language screen ---------------------------

    void settingsAndLanguage() {
        auto* home = dynamic_cast<HomeScene*>(m_app.runningScene());
        ASSERT_NE(home, nullptr);
        tapTab(home, 1);
        auto* page = dynamic_cast<PersonLayer*>(m_app.find("HomeScene/person"));
        ASSERT_NE(page, nullptr);
        expectShown(page, "settings page");
        EXPECT_FALSE(m_app.find("HomeScene/level")->isVisible());
        shot("settings");

        tapNode(engine::testing::TestApp::findBelow<SettingItem>(page, "language"));
        ASSERT_TRUE(m_app.stepUntil([this] { return running() == "LanguageSetScene"; }, 60));
        auto* screen = dynamic_cast<LanguageSetScene*>(m_app.runningScene());
        ASSERT_NE(screen, nullptr);
        m_app.step(2);
        expectShown(engine::testing::TestApp::findBelow<qelUITableView>(screen, "list"),
                    "language list");
        shot("language_en");

        engine::extension::TableView* table =
            engine::testing::TestApp::findBelow<qelUITableView>(screen, "list")->getTableView();
        table->setContentOffset(table->maxContainerOffset());  // Japanese sits further down
        m_app.step(2);
        LanguageListItem* japanese = languageRow(screen, LANGUAGE_JAPANESE);
        ASSERT_NE(japanese, nullptr);
        rememberEnglish({"language", "quit_title", "dialog_rate_title"});
        tapNode(japanese);
        m_app.step(2);
        EXPECT_EQ(MultiLanguageManager::getInstance()->getCurLanguageType(), LANGUAGE_JAPANESE);
        EXPECT_TRUE(japanese->getChildByName("check")->isVisible());
        shot("language_ja");

        tapNode(engine::testing::TestApp::findBelow(screen, "back"));
        ASSERT_TRUE(m_app.stepUntil([this] { return running() == "HomeScene"; }, 60));
        m_app.step(2);
        // The page below switched with the screen.
        expectLocalised(
            engine::testing::TestApp::findBelow<SettingItem>(page, "language")->getTitleTTF(),
            "language");
        shot("settings_ja");
        tapTab(home, 0);
        expectShown(m_app.find("HomeScene/level"), "song list");
    }

    // ---- a run, its results, and quitting -------------------------------------

    // Runs the first free song of the list: a few rows played, then a miss;
    // returns once the relive offer is up.
    GameScene* startFreeSong() {
        SongSelectItem* row = rowOf([](SongSelectItem* r) {
            const engine::Node* start = r->getChildByName("start");
            const engine::Node* unlock = r->getChildByName("unlock");
            return start != nullptr && start->isVisible() &&
                   (unlock == nullptr || !unlock->isVisible());
        });
        if (row == nullptr) {
            return nullptr;
        }
        tapNode(row->getChildByName("start"));
        m_app.stepUntil([this] { return running() == "GameScene"; }, 30);
        return dynamic_cast<GameScene*>(m_app.runningScene());
    }

    // A run missed after a few rows, its relive offer declined: the results.
    void quickRun(GameScene* run) {
        ASSERT_NE(run, nullptr) << running();
        ASSERT_TRUE(autoplay(3, 60 * 60, nullptr));
        ASSERT_TRUE(m_app.stepUntil([this] { return m_app.find("GameScene/relive"); }, 120));
        auto* offer = dynamic_cast<GameReliveDialog*>(m_app.find("GameScene/relive"));
        ASSERT_NE(offer, nullptr);
        m_app.step(30);
        tapNode(offer->getCloseButton());
        ASSERT_TRUE(m_app.stepUntil([this] { return running() == "GameOverScene"; }, 300));
    }

    void gameWithPauseAndRelive() {
        GameScene* run = startFreeSong();
        ASSERT_NE(run, nullptr) << running();
        m_app.step(20);
        expectShown(run->getField(), "game");
        engine::Node* selector = m_app.find("GameScene/song_info/theme_selector");
        expectShown(selector, "theme selector");
        shot("game_ready");

        // Another colour repaints the board before the run.
        engine::Node* pink = selector->getChildByName("swatch_pink");
        ASSERT_NE(pink, nullptr);
        tapNode(pink);
        m_app.step(10);
        EXPECT_EQ(ThemeManager::getInstance()->getCurrentThemeType(), THEME_PINK);
        shot("theme_selected");

        // The run starts; the back button's action pauses it (the button
        // itself goes once the run has started).
        BlocksLayer* field = run->getField();
        field->retain();
        AutoPlayer player(m_app.view(), 25);
        for (int i = 0; i < 60 * 30 && field->getCurPlayedBlockCount() < 8; ++i) {
            frame(player);
        }
        ASSERT_TRUE(field->getIsStarted());
        run->onkeyBack();
        m_app.step(10);
        EXPECT_TRUE(field->getIsPaused());
        EXPECT_EQ(running(), "GameScene");
        shot("pause");

        // The marked tile resumes the run; the miss brings the relive offer.
        for (int i = 0; i < 60 * 120 && !field->getIsGameOver(); ++i) {
            frame(player);
        }
        EXPECT_FALSE(field->getIsPaused());
        ASSERT_TRUE(field->getIsGameOver());
        field->release();
        ASSERT_TRUE(m_app.stepUntil([this] { return m_app.find("GameScene/relive"); }, 120));
        auto* offer = dynamic_cast<GameReliveDialog*>(m_app.find("GameScene/relive"));
        ASSERT_NE(offer, nullptr);
        m_app.step(30);
        expectShown(offer->getBgSprite(), "relive offer");
        expectLocalised(offer->getTitleLabelTTF(), nullptr);
        shot("relive");
        tapNode(offer->getCloseButton());
        ASSERT_TRUE(m_app.stepUntil([this] { return running() == "GameOverScene"; }, 300));
        m_app.step(60);
        expectShown(m_app.runningScene(), "results");
        shot("results");
    }

    // The rating dialog asks on the sixth song of a day: four more quick runs
    // through the results' replay button, then the sixth's results ask.
    void ratingDialog() {
        for (int song = 2; song <= 5; ++song) {
            SCOPED_TRACE(song);
            ASSERT_EQ(m_app.findDeep("rate_dialog"), nullptr);
            tapNode(m_app.find("GameOverScene/replay"));
            ASSERT_TRUE(m_app.stepUntil([this] { return running() == "GameScene"; }, 30));
            quickRun(dynamic_cast<GameScene*>(m_app.runningScene()));
            if (HasFatalFailure()) {
                return;
            }
            m_app.step(40);
        }
        // The sixth.
        tapNode(m_app.find("GameOverScene/replay"));
        ASSERT_TRUE(m_app.stepUntil([this] { return running() == "GameScene"; }, 30));
        quickRun(dynamic_cast<GameScene*>(m_app.runningScene()));
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(m_app.stepUntil([this] { return m_app.findDeep("rate_dialog"); }, 60));
        auto* rating = dynamic_cast<BaseDialog*>(m_app.findDeep("rate_dialog"));
        ASSERT_NE(rating, nullptr);
        m_app.step(30);
        expectShown(rating->getBgSprite(), "rating");
        expectLocalised(rating->getTitleLabelTTF(), "dialog_rate_title");
        shot("rating");
        tapNode(engine::testing::TestApp::findBelow(rating, "no"));
        ASSERT_TRUE(m_app.stepUntil([this] { return !m_app.findDeep("rate_dialog"); }, 60));

        tapNode(m_app.find("GameOverScene/home"));
        ASSERT_TRUE(m_app.stepUntil([this] { return running() == "HomeScene"; }, 60));
        m_app.step(30);
        shot("home_after_runs");
    }

    void quitDialog() {
        m_app.key(6);
        m_app.step(2);
        auto* quit = dynamic_cast<BaseDialog*>(m_app.find("HomeScene/quit"));
        ASSERT_NE(quit, nullptr);
        m_app.step(30);
        expectShown(quit->getBgSprite(), "quit");
        expectLocalised(engine::testing::TestApp::findBelow<engine::Label>(quit, "title"),
                        "quit_title");
        shot("quit");
        tapNode(engine::testing::TestApp::findBelow(quit, "no"));
        ASSERT_TRUE(m_app.stepUntil([this] { return !m_app.find("HomeScene/quit"); }, 60));
        EXPECT_EQ(running(), "HomeScene");
    }

    // ---- helpers ------------------------------------------------------------

    void tapTab(HomeScene* home, int index) {
        const engine::Node* tabs = engine::testing::TestApp::findBelow<TabUiControl>(home, "tabs");
        ASSERT_NE(tabs, nullptr);
        const engine::Size size = tabs->getContentSize();
        m_app.tap(tabs->convertToWorldSpace(
            Vec2(size.width * (index == 0 ? 0.25f : 0.75f), size.height / 2)));
        m_app.step(30);
    }

    // The first song row on stage that pass accepts, or null.
    SongSelectItem* rowOf(const std::function<bool(SongSelectItem*)>& pass) const {
        std::vector<engine::Node*> stack{m_app.runningScene()};
        SongSelectItem* best = nullptr;
        while (!stack.empty()) {
            engine::Node* node = stack.back();
            stack.pop_back();
            if (auto* row = dynamic_cast<SongSelectItem*>(node);
                row != nullptr && row->isVisible() && pass(row)) {
                // The topmost on screen, as a player's eye finds it.
                if (best == nullptr || TestApp::worldCenter(row).y > TestApp::worldCenter(best).y) {
                    if (TestApp::worldCenter(row).y < 1180 && TestApp::worldCenter(row).y > 200) {
                        best = row;
                    }
                }
            }
            for (engine::Node* child : node->getChildren()) {
                stack.push_back(child);
            }
        }
        return best;
    }

    static LanguageListItem* languageRow(LanguageSetScene* screen, int type) {
        engine::extension::TableView* table =
            engine::testing::TestApp::findBelow<qelUITableView>(screen, "list")->getTableView();
        for (engine::Node* cell : table->getContainer()->getChildren()) {
            auto* row = dynamic_cast<LanguageListItem*>(cell->getChildByName("content"));
            if (row != nullptr && row->getLanguageType() == type) {
                return row;
            }
        }
        return nullptr;
    }

    // A label shows the current (Japanese) text of key: not the English one,
    // and not plain ASCII. Without a key only the script is checked.
    void expectLocalised(const engine::Label* label, const char* key) {
        ASSERT_NE(label, nullptr) << (key ? key : "(label)");
        const std::string& text = label->getString();
        if (key != nullptr) {
            EXPECT_EQ(text, getLocalString(key)) << key;
            EXPECT_NE(text, englishText(key)) << key;
        }
        bool ascii = true;
        for (unsigned char c : text) {
            ascii = ascii && c < 0x80;
        }
        EXPECT_FALSE(ascii) << "\"" << text << "\" is not Japanese";
    }
};

TEST_F(GameTourTest, EveryScreenFromAFreshInstallation) {
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"splash and consent", [this] { splashAndConsent(); }},
        {"first song", [this] { firstSong(); }},
        {"next day", [this] { nextDayLaunch(); }},
        {"song list, unlock, exchange", [this] { songListUnlockAndExchange(); }},
        {"settings and language", [this] { settingsAndLanguage(); }},
        {"game, pause, relive", [this] { gameWithPauseAndRelive(); }},
        {"rating", [this] { ratingDialog(); }},
        {"quit", [this] { quitDialog(); }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        step();
        if (HasFatalFailure()) {
            return;
        }
    }
    expectNoErrorInLog();
}

}  // namespace
