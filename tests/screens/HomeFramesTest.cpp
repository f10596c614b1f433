// Offscreen frames of the home scene to look at, written to
// build/<tree>/home-frames/<window>_<name>.png: the sign-in offer, each
// ranking tab, the middle of the song list in Russian (the longest titles),
// the list scrolled to its end, the unlock dialog and the gold exchange over
// the list, and the profile tab, in a 9:16 window at two sizes and in a wider
// 3:4 window. The checks are that
// each frame is drawn and that the last row clears the tab bar.
#include <string>

#include "ScreenFixture.h"
#include "dialogs/MySprite.h"
#include "gui/qelUITableView.h"
#include "progression/SignInManager.h"
#include "screens/HomeScene.h"
#include "screens/LevelLayer.h"
#include "screens/TabRankControl.h"
#include "screens/TabUiControl.h"
#include "screens/TopBarLayer.h"

namespace {

using engine::Vec2;

class HomeFrames : public ScreenFixture, public ::testing::WithParamInterface<engine::Size> {
protected:
    void SetUp() override {
        window = GetParam();
        ScreenFixture::SetUp();
        SignInManager::destroyInstance();
        engine::Clock::setFixedTime(1798113600.0);  // 24 December 2026
    }
    void TearDown() override {
        SignInManager::destroyInstance();
        ScreenFixture::TearDown();
    }
    void save(const std::string& name) {
        saveFrame(std::to_string(int(window.width)) + "x" + std::to_string(int(window.height)) +
                  "_" + name);
    }
    void tapRank(int segment) {
        TabRankControl* rank = home->getLevelLayer()->getRankControl();
        const engine::Size& size = rank->getContentSize();
        app->tap(
            rank->convertToWorldSpace(Vec2(size.width * (segment + 0.5f) / 3, size.height / 2)));
        app->step(2);
    }

    HomeScene* home = nullptr;
};

TEST_P(HomeFrames, EachTabAndTheEndOfTheList) {
    for (int id : {3, 9}) {
        SongRecordManager::getInstance()->getRecord(id)->setIsLiked(true);
        SongRecordManager::getInstance()->saveIsLike(id, true);
    }
    SongRecordManager::getInstance()->saveBestScore(2, 1200);
    GameData::getInstance()->setGoldNum(1250);
    GameData::getInstance()->setDiamondNum(36);
    home = HomeScene::create();
    app->runScene(home);
    app->step(40);
    ASSERT_NE(home->getChildByName("signin"), nullptr);
    save("signin");
    home->removeChildByName("signin");
    app->step(30);
    save("songs");
    tapRank(1);
    save("chart");
    tapRank(2);
    save("favorites");
    tapRank(0);

    // The middle of the list in Russian, whose titles run longest.
    qelUITableView* list = home->getLevelLayer()->getTable();
    list->getTableView()->setContentOffset(
        Vec2(0, list->getTableView()->minContainerOffset().y + 10 * 200));
    MultiLanguageManager::getInstance()->changeLanguage(LANGUAGE_RUSSIAN);
    app->step(2);
    save("songs_russian");
    MultiLanguageManager::getInstance()->changeLanguage(LANGUAGE_ENGLISH);

    // Scrolled to the end: the last song stands above the tab bar.
    qelUITableView* table = home->getLevelLayer()->getTable();
    table->getTableView()->setContentOffset(Vec2(0, 0));
    app->step(2);
    save("songs_end");
    const int last = home->getLevelLayer()->getShownCount() - 1;
    engine::Node* lastCell = table->getTableView()->cellAtIndex(last);
    ASSERT_NE(lastCell, nullptr);
    const float lastBottom = lastCell->convertToWorldSpace(Vec2(0, 0)).y;
    const engine::Node* tabs = home->getTabControl();
    EXPECT_GE(lastBottom, tabs->getBoundingBox().getMaxY() - 1);

    // The unlock dialog and the exchange over the list.
    table->getTableView()->setContentOffset(table->getTableView()->minContainerOffset());
    app->step(2);
    home->getLevelLayer()->showUnlockDialog(SongRecordManager::getInstance()->getRecord(4));
    app->step(30);
    save("unlock");
    home->removeChildByName("unlock");
    app->tap(engine::testing::TestApp::worldCenter(home->getTopBar()->getGoldBox()));
    app->step(30);
    ASSERT_NE(home->getChildByName("purchase_gold"), nullptr);
    save("exchange");
    home->removeChildByName("purchase_gold");

    app->tap(tabs->convertToWorldSpace(
        Vec2(tabs->getContentSize().width * 0.75f, tabs->getContentSize().height / 2)));
    app->step(2);
    save("profile");
}

INSTANTIATE_TEST_SUITE_P(Windows, HomeFrames,
                         ::testing::Values(engine::Size(720, 1280), engine::Size(1080, 1920),
                                           engine::Size(1440, 1920)),
                         [](const ::testing::TestParamInfo<engine::Size>& info) {
                             return std::to_string(int(info.param.width)) + "x" +
                                    std::to_string(int(info.param.height));
                         });

}  // namespace
