// The home scene: the tab bar's taps, the counters' change animation, what
// is refreshed on returning from a run, the daily sign-in offer and the back
// key's order of dialogs.
#include <string>

#include "ScreenFixture.h"
#include "dialogs/BaseDialog.h"
#include "dialogs/MySprite.h"
#include "engine/ui/Button.h"
#include "gui/qelUITableView.h"
#include "progression/MedalsManager.h"
#include "progression/SignInDialog.h"
#include "progression/SignInManager.h"
#include "screens/CCInt.h"
#include "screens/HomeScene.h"
#include "screens/LevelLayer.h"
#include "screens/PersonLayer.h"
#include "screens/PurchaseDialog.h"
#include "screens/SettingItem.h"
#include "screens/SongSelectItem.h"
#include "screens/TabUiControl.h"
#include "screens/TopBarLayer.h"

namespace {

using engine::Vec2;

constexpr int kBack = 6;

class HomeSceneTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        SignInManager::destroyInstance();
        // 24 December 2026, noon UTC.
        engine::Clock::setFixedTime(1798113600.0);
    }
    void TearDown() override {
        SignInManager::destroyInstance();
        ScreenFixture::TearDown();
    }

    HomeScene* show() {
        home = HomeScene::create();
        app->runScene(home);
        app->step(2);
        return home;
    }
    // A point on the tab bar's left (0) or right (1) half.
    Vec2 tab(int side) const {
        TabUiControl* tabs = home->getTabControl();
        const engine::Size& size = tabs->getContentSize();
        return tabs->convertToWorldSpace(
            Vec2(size.width * (side == 0 ? 0.25f : 0.75f), size.height / 2));
    }
    std::string goldShown() const { return home->getTopBar()->getGoldLabel()->getString(); }
    std::string diamondsShown() const { return home->getTopBar()->getDiamondLabel()->getString(); }

    HomeScene* home = nullptr;
};

TEST_F(HomeSceneTest, TabsSwitchPagesAndOnlyACompletedTapCounts) {
    show();
    app->step(12);  // the sign-in offer
    home->removeChildByName("signin");
    engine::Node* level = home->getLevelLayer();
    engine::Node* person = home->getPersonLayer();
    int clicksBefore = clicks();
    app->tap(tab(0));  // the active tab: only the click
    EXPECT_EQ(clicks(), clicksBefore + 1);
    EXPECT_TRUE(level->isVisible());
    EXPECT_EQ(home->getTabControl()->getActiveIndex(), 0);

    clicksBefore = clicks();
    app->touchDown(0, tab(0));  // crosses to the other half: nothing, not even the click
    app->touchMove(0, tab(1));
    app->touchUp(0, tab(1));
    app->touchDown(0, tab(1));  // leaves the bar
    app->touchMove(0, tab(1) + Vec2(0, 300));
    app->touchUp(0, tab(1));
    EXPECT_EQ(clicks(), clicksBefore);
    EXPECT_EQ(home->getTabControl()->getActiveIndex(), 0);

    app->tap(tab(1));
    EXPECT_EQ(home->getTabControl()->getActiveIndex(), 1);
    EXPECT_TRUE(person->isVisible());
    EXPECT_EQ(person->getPositionX(), 0);
    EXPECT_FALSE(level->isVisible());
    EXPECT_EQ(level->getPositionX(), 720);
    app->tap(tab(0));
    EXPECT_TRUE(level->isVisible());
    EXPECT_EQ(level->getPositionX(), 0);
    EXPECT_FALSE(person->isVisible());
}

TEST_F(HomeSceneTest, ACounterChangePulsesTheCountAndFloatsTheChange) {
    show();
    engine::Node* diamondBox = home->getTopBar()->getDiamondBox();
    GameData::getInstance()->setDiamondNum(12);
    engine::NotificationCenter::getInstance()->postNotification(TopBarLayer::kDiamondUp,
                                                                CCInt::create(0));
    EXPECT_EQ(diamondsShown(), "12");
    EXPECT_EQ(home->getTopBar()->getDiamondLabel()->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(diamondBox->getChildByName("change"), nullptr);  // 0 shows no figure

    GameData::getInstance()->setGoldNum(950);
    engine::NotificationCenter::getInstance()->postNotification(TopBarLayer::kGoldUp,
                                                                CCInt::create(-50));
    engine::Node* goldBox = home->getTopBar()->getGoldBox();
    auto* change = static_cast<engine::LabelAtlas*>(goldBox->getChildByName("change"));
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->getString(), "/50");  // the atlas's minus sign
    const float y = change->getPositionY();
    app->step(60);
    EXPECT_NEAR(change->getPositionY(), y + 10, 0.01f);
    EXPECT_EQ(goldShown(), "950");
    app->step(31);
    EXPECT_EQ(goldBox->getChildByName("change"), nullptr);

    // Without a value only the count is set.
    GameData::getInstance()->setGoldNum(7);
    engine::NotificationCenter::getInstance()->postNotification(TopBarLayer::kGoldUp);
    EXPECT_EQ(goldShown(), "7");
    EXPECT_EQ(goldBox->getChildByName("change"), nullptr);
}

TEST_F(HomeSceneTest, ReturningFromARunRefreshesOnlyOnTheSongTab) {
    show();
    app->step(12);
    home->removeChildByName("signin");
    for (int tabIndex : {1, 0}) {
        app->tap(tab(tabIndex));
        GameData::getInstance()->setGoldNum(300 + tabIndex);
        app->director()->pushScene(engine::Scene::create());
        app->step(2);
        app->director()->popScene();
        app->step(2);
        EXPECT_EQ(goldShown(), tabIndex == 0 ? "300" : "0") << "tab " << tabIndex;
    }
    // On the song tab the profile page's video row follows too: no video now.
    auto* profile = dynamic_cast<PersonLayer*>(home->getPersonLayer());
    ASSERT_NE(profile, nullptr);
    EXPECT_TRUE(profile->getVideoItem()->isEnabled());
    host.videoReady = false;
    app->director()->pushScene(engine::Scene::create());
    app->step(2);
    app->director()->popScene();
    app->step(2);
    EXPECT_FALSE(profile->getVideoItem()->isEnabled());
}

TEST_F(HomeSceneTest, BackClosesTheSignInOfferWithoutPayingAndCollectingPaysOnce) {
    show();
    EXPECT_EQ(home->getChildByName("signin"), nullptr);
    app->step(6);  // 0.1 s
    ASSERT_NE(home->getChildByName("signin"), nullptr);
    app->key(kBack);
    app->step();
    EXPECT_EQ(home->getChildByName("signin"), nullptr);
    EXPECT_EQ(GameData::getInstance()->getGoldNum(), 0);
    EXPECT_FALSE(SignInManager::getInstance()->hasSignInToday());

    // The next back asks whether to quit; back again closes that.
    app->key(kBack);
    app->step(20);
    ASSERT_NE(home->getChildByName("quit"), nullptr);
    EXPECT_EQ(home->getChildByName("quit")->getLocalZOrder(), 1001);
    app->key(kBack);
    app->step();
    EXPECT_EQ(home->getChildByName("quit"), nullptr);
    EXPECT_EQ(app->runningScene(), home);

    // A later home scene offers it again; its button collects 100 gold and 1 diamond.
    show();
    app->step(12);
    engine::Node* button = app->findDeep("sign_in");
    ASSERT_NE(button, nullptr);
    tapNode(button);
    app->step(2);
    EXPECT_EQ(home->getChildByName("signin"), nullptr);
    EXPECT_EQ(audio->playedEffects(), std::vector<std::string>{"audio/sign_in.mp3"});
    reopenStore();
    SignInManager::destroyInstance();
    EXPECT_EQ(GameData::getInstance()->getGoldNum(), 100);
    EXPECT_EQ(GameData::getInstance()->getDiamondNum(), 1);
    EXPECT_TRUE(SignInManager::getInstance()->hasSignInToday());
    EXPECT_EQ(SignInManager::getInstance()->getContinuousSignInDays(), 1);

    // Signed in: the next home scene offers nothing.
    show();
    app->step(12);
    EXPECT_EQ(home->getChildByName("signin"), nullptr);
}

TEST_F(HomeSceneTest, CollectingTheFifthDayPaysItsOfferAndEnablesTheSecondMedal) {
    engine::UserDefault::getInstance()->setIntegerForKey("login_days", 4);
    engine::UserDefault::getInstance()->setStringForKey("latest_login", "2026,12,23,356");
    GameData::getInstance()->setGoldNum(20);
    show();
    app->step(12);
    tapNode(app->findDeep("sign_in"));
    // The counters show the collected reward at once, with its floating figures.
    EXPECT_EQ(goldShown(), "520");
    EXPECT_EQ(diamondsShown(), "5");
    ASSERT_NE(home->getTopBar()->getGoldBox()->getChildByName("change"), nullptr);
    EXPECT_EQ(
        static_cast<engine::LabelAtlas*>(home->getTopBar()->getGoldBox()->getChildByName("change"))
            ->getString(),
        ".500");
    reopenStore();
    SignInManager::destroyInstance();
    EXPECT_EQ(GameData::getInstance()->getGoldNum(), 520);
    EXPECT_EQ(GameData::getInstance()->getDiamondNum(), 5);
    EXPECT_EQ(SignInManager::getInstance()->getContinuousSignInDays(), 5);
    MedalsManager* medals = MedalsManager::getInstance();
    ASSERT_GE(medals->getMedalsCount(), 3);
    std::vector<bool> enabled;
    for (int i = 0; i < 3; ++i) enabled.push_back(medals->getMedalAt(i)->getIsEnable());
    EXPECT_EQ(enabled, (std::vector<bool>{false, true, false}));
}

TEST_F(HomeSceneTest, AnOfferCoveredByAnotherSceneComesBackAsItWas) {
    show();
    app->step(12);
    engine::Node* offer = home->getChildByName("signin");
    ASSERT_NE(offer, nullptr);
    app->director()->pushScene(engine::Scene::create());
    app->step(2);
    app->director()->popScene();
    app->step(2);
    int buttons = 0;
    std::vector<engine::Node*> nodes{offer};
    while (!nodes.empty()) {
        engine::Node* node = nodes.back();
        nodes.pop_back();
        buttons += node->getName() == "sign_in";
        for (engine::Node* child : node->getChildren()) nodes.push_back(child);
    }
    EXPECT_EQ(buttons, 1);
    tapNode(app->findDeep("sign_in"));
    EXPECT_EQ(GameData::getInstance()->getGoldNum(), 100);
}

TEST_F(HomeSceneTest, NoOfferOnTheDayTheFirstSongSignedIn) {
    SignInManager::getInstance()->signIn();  // as the first-song introduction does
    show();
    app->step(30);
    EXPECT_EQ(home->getChildByName("signin"), nullptr);
    EXPECT_EQ(GameData::getInstance()->getGoldNum(), 0);
}

TEST_F(HomeSceneTest, BackClosesOneDialogAtATimeInItsOrderThenAsksToQuit) {
    SignInManager::getInstance()->signIn();  // no offer today
    show();
    app->step(12);
    // The counters open the exchange's faces.
    app->tap(engine::testing::TestApp::worldCenter(home->getTopBar()->getDiamondBox()));
    app->step(5);
    ASSERT_NE(home->getChildByName("purchase_diamond"), nullptr);
    home->removeChildByName("purchase_diamond");
    app->tap(engine::testing::TestApp::worldCenter(home->getTopBar()->getGoldBox()));
    home->getLevelLayer()->showUnlockDialog(SongRecordManager::getInstance()->getRecord(3));
    app->step(20);
    ASSERT_NE(home->getChildByName("purchase_gold"), nullptr);
    ASSERT_NE(home->getChildByName("unlock"), nullptr);
    app->key(kBack);
    app->step();
    EXPECT_EQ(home->getChildByName("unlock"), nullptr);
    EXPECT_NE(home->getChildByName("purchase_gold"), nullptr);
    app->key(kBack);
    app->step();
    EXPECT_EQ(home->getChildByName("purchase_gold"), nullptr);
    app->key(kBack);
    app->step(20);
    auto* quit = dynamic_cast<BaseDialog*>(home->getChildByName("quit"));
    ASSERT_NE(quit, nullptr);
    tapNode(quit->getConfirmBtn());
    app->step(2);
    EXPECT_TRUE(app->director()->isEnded());
}

TEST_F(HomeSceneTest, TwoTapsWithinOneFrameOpenOneDialog) {
    SignInManager::getInstance()->signIn();  // no offer today
    GameData::getInstance()->setGoldNum(0);
    show();
    app->step(12);
    auto count = [this](const char* name) {
        int n = 0;
        for (engine::Node* child : home->getChildren()) n += child->getName() == name;
        return n;
    };
    const struct {
        const char* name;
        engine::Node* opener;
    } openers[] = {
        {"purchase_diamond", home->getTopBar()->getDiamondBox()},
        {"purchase_gold", home->getTopBar()->getGoldBox()},
    };
    for (const auto& o : openers) {
        const Vec2 at = engine::testing::TestApp::worldCenter(o.opener);
        app->tap(at);
        app->tap(at);
        app->step(20);
        EXPECT_EQ(count(o.name), 1) << o.name;
        if (o.opener == home->getTopBar()->getDiamondBox()) home->removeChildByName(o.name);
    }
    // The gold face's row with too few diamonds, twice: one diamond face.
    auto* gold = dynamic_cast<PurchaseDialog*>(home->getChildByName("purchase_gold"));
    ASSERT_NE(gold, nullptr);
    const Vec2 buy = engine::testing::TestApp::worldCenter(
        gold->getBgSprite()->getChildByName("row_2")->getChildByName("buy"));
    app->tap(buy);
    app->tap(buy);
    app->step(20);
    EXPECT_EQ(count("purchase_diamond"), 1);
    home->removeChildByName("purchase_diamond");
    home->removeChildByName("purchase_gold");
    // A locked row's price, twice: one unlock dialog.
    SongSelectItem* locked = nullptr;
    for (engine::Node* child :
         home->getLevelLayer()->getTable()->getTableView()->getContainer()->getChildren())
        if (auto* item = dynamic_cast<SongSelectItem*>(child->getChildByName("content"));
            item != nullptr && item->getRecord()->getID() == 3)
            locked = item;
    ASSERT_NE(locked, nullptr);
    const Vec2 price = engine::testing::TestApp::worldCenter(locked->getChildByName("unlock"));
    app->tap(price);
    app->tap(price);
    app->step(20);
    EXPECT_EQ(count("unlock"), 1);
}

TEST_F(HomeSceneTest, ASecondOfferOfTheSameDayPaysNothing) {
    show();
    app->step(12);
    auto* first = dynamic_cast<SignInDialog*>(home->getChildByName("signin"));
    ASSERT_NE(first, nullptr);
    first->retain();  // an offer still open in another home scene, in effect
    home->onSignInCallback(first);
    home->onSignInCallback(first);
    first->release();
    EXPECT_EQ(GameData::getInstance()->getGoldNum(), 100);
    EXPECT_EQ(GameData::getInstance()->getDiamondNum(), 1);
    EXPECT_EQ(SignInManager::getInstance()->getContinuousSignInDays(), 1);
}

}  // namespace
