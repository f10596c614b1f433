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
        m_window = GetParam();
        ScreenFixture::SetUp();
        SignInManager::destroyInstance();
        engine::Clock::setFixedTime(1798113600.0);  // 24 December 2026
    }
    void TearDown() override {
        SignInManager::destroyInstance();
        ScreenFixture::TearDown();
    }
    void save(const std::string& name) {
        saveFrame(std::to_string(int(m_window.width)) + "x" + std::to_string(int(m_window.height)) +
                  "_" + name);
    }
    void tapRank(int segment) {
        TabRankControl* rank = engine::testing::TestApp::findBelow<TabRankControl>(m_home, "rank");
        const engine::Size& size = rank->getContentSize();
        m_app->tap(
            rank->convertToWorldSpace(Vec2(size.width * (segment + 0.5f) / 3, size.height / 2)));
        m_app->step(2);
    }

    HomeScene* m_home = nullptr;
};

TEST_P(HomeFrames, EachTabAndTheEndOfTheList) {
    for (int id : {3, 9}) {
        SongRecordManager::getInstance()->getRecord(id)->setIsLiked(true);
        SongRecordManager::getInstance()->saveIsLike(id, true);
    }
    SongRecordManager::getInstance()->saveBestScore(2, 1200);
    GameData::getInstance()->setGoldNum(1250);
    GameData::getInstance()->setDiamondNum(36);
    m_home = HomeScene::create();
    m_app->runScene(m_home);
    m_app->step(40);
    ASSERT_NE(m_home->getChildByName("signin"), nullptr);
    save("signin");
    m_home->removeChildByName("signin");
    m_app->step(30);
    save("songs");
    tapRank(1);
    save("chart");
    tapRank(2);
    save("favorites");
    tapRank(0);

    // The middle of the list in Russian, whose titles run longest.
    qelUITableView* list = engine::testing::TestApp::findBelow<qelUITableView>(m_home, "table");
    list->getTableView()->setContentOffset(
        Vec2(0, list->getTableView()->minContainerOffset().y + 10 * 200));
    MultiLanguageManager::getInstance()->changeLanguage(LANGUAGE_RUSSIAN);
    m_app->step(2);
    save("songs_russian");
    MultiLanguageManager::getInstance()->changeLanguage(LANGUAGE_ENGLISH);

    // Scrolled to the end: the last song stands above the tab bar.
    qelUITableView* table = engine::testing::TestApp::findBelow<qelUITableView>(m_home, "table");
    table->getTableView()->setContentOffset(Vec2(0, 0));
    m_app->step(2);
    save("songs_end");
    // The last song: the last row before the spacer.
    auto* page = engine::testing::TestApp::findBelow<LevelLayer>(m_home, "level");
    int last = 0;
    while (page->getShownSong(last + 1) != nullptr) {
        ++last;
    }
    engine::Node* lastCell = table->getTableView()->cellAtIndex(last);
    ASSERT_NE(lastCell, nullptr);
    const float lastBottom = lastCell->convertToWorldSpace(Vec2(0, 0)).y;
    const engine::Node* tabs = engine::testing::TestApp::findBelow<TabUiControl>(m_home, "tabs");
    EXPECT_GE(lastBottom, tabs->getBoundingBox().getMaxY() - 1);

    // The unlock dialog and the exchange over the list.
    table->getTableView()->setContentOffset(table->getTableView()->minContainerOffset());
    m_app->step(2);
    engine::testing::TestApp::findBelow<LevelLayer>(m_home, "level")
        ->showUnlockDialog(SongRecordManager::getInstance()->getRecord(4));
    m_app->step(30);
    save("unlock");
    m_home->removeChildByName("unlock");
    m_app->tap(engine::testing::TestApp::worldCenter(
        engine::testing::TestApp::findBelow<MySprite>(m_home, "gold_box")));
    m_app->step(30);
    ASSERT_NE(m_home->getChildByName("purchase_gold"), nullptr);
    save("exchange");
    m_home->removeChildByName("purchase_gold");

    m_app->tap(tabs->convertToWorldSpace(
        Vec2(tabs->getContentSize().width * 0.75f, tabs->getContentSize().height / 2)));
    m_app->step(2);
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
