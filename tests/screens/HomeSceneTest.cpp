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

// Drives a real HomeScene through taps, key presses and notifications, then compares what it draws
// with what GameData, SignInManager and MedalsManager hold. The fixture pins the clock and drops
// the SignInManager instance, so a test that needs an earlier sign-in writes it to the store
// before show() builds the scene. The sign-in offer appears a few frames after that, which is why
// tests step 12 frames and then remove it, collect it or check that it is absent. Saved results
// are read back after reopenStore() and another destroyInstance(), so they come from the store and
// not from memory.
constexpr int kBack = 6;

class HomeSceneTest : public ScreenFixture {
protected:
    // The instance is destroyed after the base SetUp, so the first getInstance() of a test builds
    // a new manager. With the clock fixed, "today" is the same date on any machine, and a stored
    // date such as 23 December 2026 is reliably yesterday.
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

    // Replaces m_home, so the helpers below look into the newest scene and a test may call this
    // several times. Two frames are enough for the scene to be running but too few for the sign-in
    // offer, so a test can still see the home scene without it.
    HomeScene* show() {
        m_home = HomeScene::create();
        m_app->runScene(m_home);
        m_app->step(2);
        return m_home;
    }
    // A point on the tab bar's left (0) or right (1) half.
    Vec2 tab(int side) const {
        TabUiControl* tabs = engine::testing::TestApp::findBelow<TabUiControl>(m_home, "tabs");
        const engine::Size& size = tabs->getContentSize();
        // The points are the centres of the two halves: on a bar 720 wide they are x 180 and x
        // 540. Converting from the bar's own space keeps the taps right wherever the bar stands.
        return tabs->convertToWorldSpace(
            Vec2(size.width * (side == 0 ? 0.25f : 0.75f), size.height / 2));
    }
    // Reads the text on the counter and not GameData, so a test can tell a stored change from a
    // displayed one. The box is looked up first because both counters name their label "count".
    std::string goldShown() const {
        return engine::testing::TestApp::findBelow<engine::LabelAtlas>(
                   engine::testing::TestApp::findBelow(m_home, "gold_box"), "count")
            ->getString();
    }
    std::string diamondsShown() const {
        return engine::testing::TestApp::findBelow<engine::LabelAtlas>(
                   engine::testing::TestApp::findBelow(m_home, "diamond_box"), "count")
            ->getString();
    }

    HomeScene* m_home = nullptr;
};

TEST_F(HomeSceneTest, TabsSwitchPagesAndOnlyACompletedTapCounts) {
    show();
    m_app->step(12);  // the sign-in offer
    // The offer is taken away so that it is not open over the page while the tab bar is tapped.
    m_home->removeChildByName("signin");
    engine::Node* level = engine::testing::TestApp::findBelow<LevelLayer>(m_home, "level");
    engine::Node* person = engine::testing::TestApp::findBelow(m_home, "person");
    int clicksBefore = clicks();
    m_app->tap(tab(0));  // the active tab: only the click
    EXPECT_EQ(clicks(), clicksBefore + 1);
    EXPECT_TRUE(level->isVisible());
    EXPECT_EQ(engine::testing::TestApp::findBelow<TabUiControl>(m_home, "tabs")->getActiveIndex(),
              0);

    clicksBefore = clicks();
    // A tap counts only if it goes down and comes up on the same half. The second gesture is
    // lifted on the half where it began, so it is the move 300 points above the bar that cancels
    // it; coming back does not revive it.
    m_app->touchDown(0, tab(0));  // crosses to the other half: nothing, not even the click
    m_app->touchMove(0, tab(1));
    m_app->touchUp(0, tab(1));
    m_app->touchDown(0, tab(1));  // leaves the bar
    m_app->touchMove(0, tab(1) + Vec2(0, 300));
    m_app->touchUp(0, tab(1));
    EXPECT_EQ(clicks(), clicksBefore);
    EXPECT_EQ(engine::testing::TestApp::findBelow<TabUiControl>(m_home, "tabs")->getActiveIndex(),
              0);

    m_app->tap(tab(1));
    EXPECT_EQ(engine::testing::TestApp::findBelow<TabUiControl>(m_home, "tabs")->getActiveIndex(),
              1);
    EXPECT_TRUE(person->isVisible());
    EXPECT_EQ(person->getPositionX(), 0);
    EXPECT_FALSE(level->isVisible());
    // The page that is not active is both hidden and moved aside to x 720, while the active one
    // stands at x 0. Both properties are checked because either could be left behind by a switch.
    EXPECT_EQ(level->getPositionX(), 720);
    m_app->tap(tab(0));
    EXPECT_TRUE(level->isVisible());
    EXPECT_EQ(level->getPositionX(), 0);
    EXPECT_FALSE(person->isVisible());
}

TEST_F(HomeSceneTest, ACounterChangePulsesTheCountAndFloatsTheChange) {
    show();
    engine::Node* diamondBox = engine::testing::TestApp::findBelow<MySprite>(m_home, "diamond_box");
    // The value is stored before the notification is posted, because the counter takes its text
    // from GameData. The number posted is only the change: here it is 0 while the counter goes to
    // 12.
    GameData::getInstance()->setDiamondNum(12);
    engine::NotificationCenter::getInstance()->postNotification(TopBarLayer::kDiamondUp,
                                                                CCInt::create(0));
    EXPECT_EQ(diamondsShown(), "12");
    EXPECT_EQ(engine::testing::TestApp::findBelow<engine::LabelAtlas>(
                  engine::testing::TestApp::findBelow(m_home, "diamond_box"), "count")
                  ->getNumberOfRunningActions(),
              1u);
    EXPECT_EQ(diamondBox->getChildByName("change"), nullptr);  // 0 shows no figure

    // The floating figure comes from the posted value and not from the difference between counts.
    // Gold goes from 0 to 950 here, yet the figure reads 50 because -50 was posted.
    GameData::getInstance()->setGoldNum(950);
    engine::NotificationCenter::getInstance()->postNotification(TopBarLayer::kGoldUp,
                                                                CCInt::create(-50));
    engine::Node* goldBox = engine::testing::TestApp::findBelow<MySprite>(m_home, "gold_box");
    auto* change = static_cast<engine::LabelAtlas*>(goldBox->getChildByName("change"));
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->getString(), "/50");  // the atlas's minus sign
    // The height is read before any frame runs, as the starting point of the float. After 60
    // frames the figure is 10 points higher, and 31 frames later it has removed itself from the
    // box, so change must not be used past that point.
    const float y = change->getPositionY();
    m_app->step(60);
    EXPECT_NEAR(change->getPositionY(), y + 10, 0.01f);
    EXPECT_EQ(goldShown(), "950");
    m_app->step(31);
    EXPECT_EQ(goldBox->getChildByName("change"), nullptr);

    // Without a value only the count is set.
    GameData::getInstance()->setGoldNum(7);
    engine::NotificationCenter::getInstance()->postNotification(TopBarLayer::kGoldUp);
    // The earlier figure is already gone by now, so finding no "change" child shows that this post
    // added none.
    EXPECT_EQ(goldShown(), "7");
    EXPECT_EQ(goldBox->getChildByName("change"), nullptr);
}

TEST_F(HomeSceneTest, ReturningFromARunRefreshesOnlyOnTheSongTab) {
    show();
    m_app->step(12);
    m_home->removeChildByName("signin");
    // The profile tab must come first. The counter still reads its initial 0 then, so storing 301
    // and returning without a refresh leaves "0"; on the song tab 300 is stored and shown. In the
    // opposite order the counter would already read 300 when the profile tab is checked.
    for (int tabIndex : {1, 0}) {
        m_app->tap(tab(tabIndex));
        GameData::getInstance()->setGoldNum(300 + tabIndex);
        // An empty scene stands in for the run: pushing it makes the home scene leave the stage
        // and popping it brings the home scene back. Frames are stepped after both calls so that
        // the scene change has happened before the next line.
        m_app->director()->pushScene(engine::Scene::create());
        m_app->step(2);
        m_app->director()->popScene();
        m_app->step(2);
        EXPECT_EQ(goldShown(), tabIndex == 0 ? "300" : "0") << "tab " << tabIndex;
    }
    // On the song tab the profile page's video row follows too: no video now.
    auto* profile =
        dynamic_cast<PersonLayer*>(engine::testing::TestApp::findBelow(m_home, "person"));
    ASSERT_NE(profile, nullptr);
    EXPECT_TRUE(engine::testing::TestApp::findBelow<SettingItem>(profile, "video")->isEnabled());
    // The loop ended on the song tab, so this return does refresh. The host's answer changes
    // before the scene is left, and the row may follow it only through the return.
    m_host.videoReady = false;
    m_app->director()->pushScene(engine::Scene::create());
    m_app->step(2);
    m_app->director()->popScene();
    m_app->step(2);
    EXPECT_FALSE(engine::testing::TestApp::findBelow<SettingItem>(profile, "video")->isEnabled());
}

TEST_F(HomeSceneTest, BackClosesTheSignInOfferWithoutPayingAndCollectingPaysOnce) {
    show();
    EXPECT_EQ(m_home->getChildByName("signin"), nullptr);
    // Together with the two frames in show() this makes eight, and the offer was still absent
    // after the first two.
    m_app->step(6);  // 0.1 s
    ASSERT_NE(m_home->getChildByName("signin"), nullptr);
    m_app->key(kBack);
    m_app->step();
    EXPECT_EQ(m_home->getChildByName("signin"), nullptr);
    // Closing with back is not a sign-in: no gold is paid and the day stays open, which is what
    // lets a later home scene make the offer again.
    EXPECT_EQ(GameData::getInstance()->getGoldNum(), 0);
    EXPECT_FALSE(SignInManager::getInstance()->hasSignInToday());

    // The next back asks whether to quit; back again closes that.
    m_app->key(kBack);
    m_app->step(20);
    ASSERT_NE(m_home->getChildByName("quit"), nullptr);
    EXPECT_EQ(m_home->getChildByName("quit")->getLocalZOrder(), 1001);
    m_app->key(kBack);
    m_app->step();
    EXPECT_EQ(m_home->getChildByName("quit"), nullptr);
    // Closing the quit question leaves the same home scene running, so back has neither ended the
    // game nor replaced the scene.
    EXPECT_EQ(m_app->runningScene(), m_home);

    // A later home scene offers it again; its button collects 100 gold and 1 diamond.
    show();
    m_app->step(12);
    engine::Node* button = m_app->findDeep("sign_in");
    ASSERT_NE(button, nullptr);
    tapNode(button);
    m_app->step(2);
    EXPECT_EQ(m_home->getChildByName("signin"), nullptr);
    EXPECT_EQ(m_audio->playedEffects(), std::vector<std::string>{"audio/sign_in.mp3"});
    // From here the values come from the store. The sign-in manager is dropped as well, so its day
    // count and today's flag have to be loaded again.
    reopenStore();
    SignInManager::destroyInstance();
    EXPECT_EQ(GameData::getInstance()->getGoldNum(), 100);
    EXPECT_EQ(GameData::getInstance()->getDiamondNum(), 1);
    EXPECT_TRUE(SignInManager::getInstance()->hasSignInToday());
    EXPECT_EQ(SignInManager::getInstance()->getContinuousSignInDays(), 1);

    // Signed in: the next home scene offers nothing.
    show();
    m_app->step(12);
    EXPECT_EQ(m_home->getChildByName("signin"), nullptr);
}

TEST_F(HomeSceneTest, CollectingTheFifthDayPaysItsOfferAndEnablesTheSecondMedal) {
    // Four days in a row with the last one yesterday make today's sign-in the fifth. Both keys are
    // written before show(), so the manager finds them when it is first created.
    engine::UserDefault::getInstance()->setIntegerForKey("login_days", 4);
    engine::UserDefault::getInstance()->setStringForKey("latest_login", "2026,12,23,356");
    GameData::getInstance()->setGoldNum(20);
    show();
    m_app->step(12);
    // No frame is stepped between this tap and the checks, so the counters have to be updated by
    // the tap itself. The 20 gold held plus the reward of 500 gives 520, and the diamonds go from
    // 0 to 5.
    tapNode(m_app->findDeep("sign_in"));
    // The counters show the collected reward at once, with its floating figures.
    EXPECT_EQ(goldShown(), "520");
    EXPECT_EQ(diamondsShown(), "5");
    ASSERT_NE(
        engine::testing::TestApp::findBelow<MySprite>(m_home, "gold_box")->getChildByName("change"),
        nullptr);
    // A gain is led by "." in this atlas string, just as a loss is led by "/".
    EXPECT_EQ(static_cast<engine::LabelAtlas*>(
                  engine::testing::TestApp::findBelow<MySprite>(m_home, "gold_box")
                      ->getChildByName("change"))
                  ->getString(),
              ".500");
    reopenStore();
    SignInManager::destroyInstance();
    EXPECT_EQ(GameData::getInstance()->getGoldNum(), 520);
    EXPECT_EQ(GameData::getInstance()->getDiamondNum(), 5);
    EXPECT_EQ(SignInManager::getInstance()->getContinuousSignInDays(), 5);
    MedalsManager* medals = MedalsManager::getInstance();
    // The loop below reads medals 0 to 2, so there must be at least three before it starts.
    ASSERT_GE(medals->getMedalsCount(), 3);
    std::vector<bool> enabled;
    enabled.reserve(3);
    for (int i = 0; i < 3; ++i) {
        enabled.push_back(medals->getMedalAt(i)->getIsEnable());
    }
    // Comparing the three flags together also shows that the fifth day leaves the medals on both
    // sides of the second one disabled.
    EXPECT_EQ(enabled, (std::vector<bool>{false, true, false}));
}

TEST_F(HomeSceneTest, AnOfferCoveredByAnotherSceneComesBackAsItWas) {
    show();
    m_app->step(12);
    engine::Node* offer = m_home->getChildByName("signin");
    ASSERT_NE(offer, nullptr);
    // The offer is a child of the home scene, so it leaves and re-enters the stage with it. If it
    // built its contents on entering, the return would add a second button.
    m_app->director()->pushScene(engine::Scene::create());
    m_app->step(2);
    m_app->director()->popScene();
    m_app->step(2);
    int buttons = 0;
    // A depth-first walk with the vector as its stack. It visits the whole tree below the offer,
    // because a lookup by name would stop at the first match and could not reveal a duplicate.
    std::vector<engine::Node*> nodes{offer};
    while (!nodes.empty()) {
        engine::Node* node = nodes.back();
        nodes.pop_back();
        buttons += node->getName() == "sign_in";
        for (engine::Node* child : node->getChildren()) {
            nodes.push_back(child);
        }
    }
    EXPECT_EQ(buttons, 1);
    tapNode(m_app->findDeep("sign_in"));
    EXPECT_EQ(GameData::getInstance()->getGoldNum(), 100);
}

TEST_F(HomeSceneTest, NoOfferOnTheDayTheFirstSongSignedIn) {
    // Signing in directly on the manager marks the day without paying, so gold is still 0 at the
    // end. The reward belongs to the offer's callback and not to signIn().
    SignInManager::getInstance()->signIn();  // as the first-song introduction does
    show();
    m_app->step(30);
    EXPECT_EQ(m_home->getChildByName("signin"), nullptr);
    EXPECT_EQ(GameData::getInstance()->getGoldNum(), 0);
}

TEST_F(HomeSceneTest, BackClosesOneDialogAtATimeInItsOrderThenAsksToQuit) {
    SignInManager::getInstance()->signIn();  // no offer today
    show();
    m_app->step(12);
    // The counters open the exchange's faces.
    m_app->tap(engine::testing::TestApp::worldCenter(
        engine::testing::TestApp::findBelow<MySprite>(m_home, "diamond_box")));
    m_app->step(5);
    ASSERT_NE(m_home->getChildByName("purchase_diamond"), nullptr);
    m_home->removeChildByName("purchase_diamond");
    m_app->tap(engine::testing::TestApp::worldCenter(
        engine::testing::TestApp::findBelow<MySprite>(m_home, "gold_box")));
    // The unlock dialog is opened while the gold exchange is already open, so two dialogs stand at
    // once. The first back must take only the unlock dialog, the second the exchange, and only the
    // third, with nothing left to close, asks to quit.
    engine::testing::TestApp::findBelow<LevelLayer>(m_home, "level")
        ->showUnlockDialog(SongRecordManager::getInstance()->getRecord(3));
    m_app->step(20);
    ASSERT_NE(m_home->getChildByName("purchase_gold"), nullptr);
    ASSERT_NE(m_home->getChildByName("unlock"), nullptr);
    m_app->key(kBack);
    m_app->step();
    EXPECT_EQ(m_home->getChildByName("unlock"), nullptr);
    EXPECT_NE(m_home->getChildByName("purchase_gold"), nullptr);
    m_app->key(kBack);
    m_app->step();
    EXPECT_EQ(m_home->getChildByName("purchase_gold"), nullptr);
    m_app->key(kBack);
    m_app->step(20);
    auto* quit = dynamic_cast<BaseDialog*>(m_home->getChildByName("quit"));
    ASSERT_NE(quit, nullptr);
    // Confirming ends the director, whereas a back press on the same question only closes it.
    tapNode(quit->getConfirmBtn());
    m_app->step(2);
    EXPECT_TRUE(m_app->director()->isEnded());
}

TEST_F(HomeSceneTest, TwoTapsWithinOneFrameOpenOneDialog) {
    SignInManager::getInstance()->signIn();  // no offer today
    GameData::getInstance()->setGoldNum(0);
    show();
    m_app->step(12);
    // Counts the scene's direct children of that name. getChildByName would return one node
    // whether there were one or two.
    auto count = [this](const char* name) {
        int n = 0;
        for (engine::Node* child : m_home->getChildren()) {
            n += child->getName() == name;
        }
        return n;
    };
    const struct {
        const char* name;
        engine::Node* opener;
    } openers[] = {
        {"purchase_diamond", engine::testing::TestApp::findBelow<MySprite>(m_home, "diamond_box")},
        {"purchase_gold", engine::testing::TestApp::findBelow<MySprite>(m_home, "gold_box")},
    };
    for (const auto& o : openers) {
        const Vec2 at = engine::testing::TestApp::worldCenter(o.opener);
        // No frame runs between the two taps, so the second arrives before the first dialog has
        // been drawn or stepped. The guard against a second dialog therefore cannot depend on a
        // later frame.
        m_app->tap(at);
        m_app->tap(at);
        m_app->step(20);
        EXPECT_EQ(count(o.name), 1) << o.name;
        // Only the diamond face is removed here. The gold face is the last one opened and stays,
        // because the next part taps a row inside it.
        if (o.opener == engine::testing::TestApp::findBelow<MySprite>(m_home, "diamond_box")) {
            m_home->removeChildByName(o.name);
        }
    }
    // The gold face's row with too few diamonds, twice: one diamond face.
    auto* gold = dynamic_cast<PurchaseDialog*>(m_home->getChildByName("purchase_gold"));
    ASSERT_NE(gold, nullptr);
    const Vec2 buy = engine::testing::TestApp::worldCenter(
        gold->getBgSprite()->getChildByName("row_2")->getChildByName("buy"));
    m_app->tap(buy);
    m_app->tap(buy);
    m_app->step(20);
    EXPECT_EQ(count("purchase_diamond"), 1);
    m_home->removeChildByName("purchase_diamond");
    m_home->removeChildByName("purchase_gold");
    // A locked row's price, twice: one unlock dialog.
    SongSelectItem* locked = nullptr;
    // The row is found by its song ID and not by its position. Cells whose content is no
    // SongSelectItem, such as the spacer, give null from the cast and are passed over.
    for (engine::Node* child : engine::testing::TestApp::findBelow<qelUITableView>(m_home, "table")
                                   ->getTableView()
                                   ->getContainer()
                                   ->getChildren()) {
        if (auto* item = dynamic_cast<SongSelectItem*>(child->getChildByName("content"));
            item != nullptr && item->getRecord()->getID() == 3) {
            locked = item;
        }
    }
    ASSERT_NE(locked, nullptr);
    const Vec2 price = engine::testing::TestApp::worldCenter(locked->getChildByName("unlock"));
    m_app->tap(price);
    m_app->tap(price);
    m_app->step(20);
    EXPECT_EQ(count("unlock"), 1);
}

TEST_F(HomeSceneTest, ASecondOfferOfTheSameDayPaysNothing) {
    show();
    m_app->step(12);
    auto* first = dynamic_cast<SignInDialog*>(m_home->getChildByName("signin"));
    ASSERT_NE(first, nullptr);
    // The callback may take the dialog out of the scene, which would drop the scene's reference to
    // it. This extra reference keeps the pointer valid for the second call and is given back by
    // release() below.
    first->retain();  // an offer still open in another home scene, in effect
    m_home->onSignInCallback(first);
    m_home->onSignInCallback(first);
    first->release();
    // One payment of 100 gold and 1 diamond, not 200 and 2: the second call finds the day already
    // signed in, and the streak stays at 1.
    EXPECT_EQ(GameData::getInstance()->getGoldNum(), 100);
    EXPECT_EQ(GameData::getInstance()->getDiamondNum(), 1);
    EXPECT_EQ(SignInManager::getInstance()->getContinuousSignInDays(), 1);
}

}  // namespace
