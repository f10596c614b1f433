// The currency exchange: trades at exactly enough and one short, the video
// reward's immediate payment and delayed update, closing before the report,
// that every change is in the settings store, and frames of both faces
// (build/<tree>/home-frames/purchase_<face>.png).
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "dialogs/MySprite.h"
#include "engine/ui/Scale9Sprite.h"
#include "screens/CCInt.h"
#include "screens/PurchaseDialog.h"
#include "screens/TopBarLayer.h"

namespace {

// These tests open the exchange dialog in its gold or diamond face, press its row buttons and
// compare four results: the balances in GameData, the count label, the posted notifications and
// the bonus sound. SetUp subscribes to the two top bar notifications and turns each into a line of
// text in m_posted, so both order and amount can be checked. Calling reopenStore before reading a
// balance shows that it reached the settings file, not just memory. Video rewards are driven by
// calling the host callback directly and stepping frames.
class PurchaseDialogTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        m_scene = engine::Scene::create();
        m_app->runScene(m_scene);
        m_app->step();
        auto* center = engine::NotificationCenter::getInstance();
        for (const char* name : {TopBarLayer::kGoldUp, TopBarLayer::kDiamondUp}) {
            center->addObserver(
                m_scene,
                [this, name](engine::Ref* value) {
                    // A payload that is missing or not a CCInt is recorded as "none", so a wrong
                    // notification fails the comparison instead of crashing the test.
                    auto* change = dynamic_cast<CCInt*>(value);
                    m_posted.push_back(std::string(name) + " " +
                                       (change ? std::to_string(change->getValue()) : "none"));
                },
                name);
        }
    }
    void TearDown() override {
        // The observers capture this fixture and are registered under the scene, so they are
        // removed while the scene still exists, before the base class destroys the app.
        engine::NotificationCenter::getInstance()->removeAllObservers(m_scene);
        ScreenFixture::TearDown();
    }
    PurchaseDialog* open(PURCHASE_TYPE type, const char* name) {
        PurchaseDialog* dialog = PurchaseDialog::create(type);
        dialog->setName(name);
        m_scene->addChild(dialog, 101);
        m_app->step(20);
        return dialog;
    }
    PurchaseDialog* face(const char* name) const {
        return dynamic_cast<PurchaseDialog*>(m_scene->getChildByName(name));
    }
    // Presses a row's button (it acts 0.05 s after release).
    void buy(PurchaseDialog* dialog, int row) {
        engine::Node* item = dialog->getBgSprite()->getChildByName("row_" + std::to_string(row));
        ASSERT_NE(item, nullptr);
        tapNode(item->getChildByName("buy"));
        // The tap itself steps one frame, and these five carry the test past the 0.05 s delay
        // before the trade is checked.
        m_app->step(5);
    }
    int sounds() const {
        int n = 0;
        for (const std::string& effect : m_audio->playedEffects()) {
            n += effect == "audio/bonus_diamond.mp3";
        }
        return n;
    }
    void save(const std::string& name) { saveFrame("purchase_" + name); }

    engine::Scene* m_scene = nullptr;
    std::vector<std::string> m_posted;
};

TEST_F(PurchaseDialogTest, TenDiamondsBuyRowTwoOnceThenTheDiamondFaceOpens) {
    GameData::getInstance()->setDiamondNum(10);
    GameData::getInstance()->setGoldNum(5);
    PurchaseDialog* gold = open(PURCHASE_GOLD, "purchase_gold");
    save("gold");
    buy(gold, 2);
    // The gold gain is posted before the diamond cost, and costs carry a minus sign. The label
    // below then shows 5 + 1000 = 1005.
    EXPECT_EQ(m_posted, (std::vector<std::string>{"gold_up 1000", "diamond_up -10"}));
    EXPECT_EQ(engine::testing::TestApp::findBelow<engine::Label>(gold, "count")->getString(),
              "1005");
    EXPECT_EQ(sounds(), 1);
    EXPECT_EQ(face("purchase_diamond"), nullptr);
    buy(gold, 2);  // nothing left: the diamond face, and no trade
    EXPECT_NE(face("purchase_diamond"), nullptr);
    EXPECT_NE(face("purchase_gold"), nullptr);  // stays beneath
    EXPECT_EQ(m_posted.size(), 2u);
    reopenStore();
    EXPECT_EQ(GameData::getInstance()->getDiamondNum(), 0);
    EXPECT_EQ(GameData::getInstance()->getGoldNum(), 1005);
}

TEST_F(PurchaseDialogTest, EachRowTradesAtItsRate) {
    // Row 2 trades 10 diamonds for 1000 gold, so rows 1 and 3 must together take 101 for 10100.
    // Starting with 111 leaves exactly zero, and a wrong rate would show in one of the totals.
    GameData::getInstance()->setDiamondNum(111);
    PurchaseDialog* gold = open(PURCHASE_GOLD, "purchase_gold");
    for (int row : {1, 2, 3}) {
        buy(gold, row);
    }
    reopenStore();
    EXPECT_EQ(GameData::getInstance()->getDiamondNum(), 0);
    EXPECT_EQ(GameData::getInstance()->getGoldNum(), 11100);
}

TEST_F(PurchaseDialogTest, AWatchedVideoPaysAtOnceAndUpdatesASecondLater) {
    GameData::getInstance()->setDiamondNum(3);
    PurchaseDialog* diamond = open(PURCHASE_DIAMOND, "purchase_diamond");
    save("diamond");
    buy(diamond, 1);
    EXPECT_EQ(m_host.count("showReardedAd"), 1);
    HostCallbacks::onRewardedAdViewed();
    HostCallbacks::onRewardedAdViewed();  // reported twice: paid once
    m_app->step();
    // The balance is already 3 + 5 = 8, while the notification and the label wait for the delayed
    // update and still show the old state.
    EXPECT_EQ(GameData::getInstance()->getDiamondNum(), 8);
    EXPECT_TRUE(m_posted.empty());
    EXPECT_EQ(engine::testing::TestApp::findBelow<engine::Label>(diamond, "count")->getString(),
              "3");
    // With the step above this makes 51 frames, just short of a second at 60 frames a second. The
    // next 15 bring it to 66 and past the update.
    m_app->step(50);
    EXPECT_TRUE(m_posted.empty());
    m_app->step(15);  // one second after the report
    EXPECT_EQ(m_posted, std::vector<std::string>{"diamond_up 5"});
    EXPECT_EQ(sounds(), 1);
    EXPECT_EQ(engine::testing::TestApp::findBelow<engine::Label>(diamond, "count")->getString(),
              "8");
    reopenStore();
    EXPECT_EQ(GameData::getInstance()->getDiamondNum(), 8);
}

TEST_F(PurchaseDialogTest, ClosingBeforeTheReportPaysNothing) {
    GameData::getInstance()->setDiamondNum(3);
    PurchaseDialog* diamond = open(PURCHASE_DIAMOND, "purchase_diamond");
    buy(diamond, 1);
    tapNode(diamond->getCloseButton());
    m_app->step(5);
    EXPECT_EQ(face("purchase_diamond"), nullptr);
    HostCallbacks::onRewardedAdViewed();
    // Waiting longer than the one-second delay also catches a payment or notification that would
    // arrive late.
    m_app->step(90);
    EXPECT_TRUE(m_posted.empty());
    reopenStore();
    EXPECT_EQ(GameData::getInstance()->getDiamondNum(), 3);
}

TEST_F(PurchaseDialogTest, ClosingWithinTheSecondAfterTheReportStillTellsTheTopBar) {
    GameData::getInstance()->setDiamondNum(3);
    PurchaseDialog* diamond = open(PURCHASE_DIAMOND, "purchase_diamond");
    buy(diamond, 1);
    HostCallbacks::onRewardedAdViewed();
    m_app->step(20);
    tapNode(diamond->getCloseButton());
    m_app->step(5);
    EXPECT_EQ(face("purchase_diamond"), nullptr);
    // Closing brings the pending notification forward, so the top bar learns of the 5 diamonds
    // even though the dialog no longer lives to the end of the delay.
    EXPECT_EQ(m_posted, std::vector<std::string>{"diamond_up 5"});
    m_app->step(90);
    EXPECT_EQ(m_posted.size(), 1u);  // and only once
    // The sound belongs to the delayed update in the open dialog, so closing early leaves it out.
    EXPECT_EQ(sounds(), 0);
    reopenStore();
    EXPECT_EQ(GameData::getInstance()->getDiamondNum(), 8);
}

TEST_F(PurchaseDialogTest, NoVideoReadyShowsTheHostAlert) {
    m_host.videoReady = false;
    PurchaseDialog* diamond = open(PURCHASE_DIAMOND, "purchase_diamond");
    buy(diamond, 1);
    EXPECT_EQ(m_host.count("showReardedAd"), 0);
    EXPECT_EQ(m_host.texts("alert").size(), 1u);
    EXPECT_EQ(GameData::getInstance()->getDiamondNum(), 0);
}

}  // namespace
