// Rewarded videos end to end: offering screens that follow the offer
// protocol, the core's delegate and the desktop host's simulated videos
// playing every branch (watched, cancelled, never reported, reported twice,
// reported late after the screen left, a click, a host without the methods),
// each checked against the diamonds kept in the settings store.
#include <gtest/gtest.h>

#include <cmath>

#include "app/GameData.h"
#include "engine/engine.h"
#include "engine/testing/TestApp.h"
#include "hosts/desktop/DesktopToolkit.h"
#include "platform/CAdsDelegate.h"

namespace {

constexpr int kReward = 5;  // diamonds a video pays

// A screen offering 5 diamonds for a video the way the game's screens do:
// ready check, its reward as the viewed callback (emptied first), the show.
// The reward pays only while the offering screen is active, and its visible
// part runs a second later on the screen; leaving clears the flag and the
// callbacks, so a later report pays nothing.
class OfferScene : public engine::Scene {
public:
    static OfferScene* create() {
        auto* scene = new OfferScene();
        scene->init();
        scene->autorelease();
        return scene;
    }
    // True when the video was asked for.
    bool offer() {
        CAdsDelegate* ads = CAdsDelegate::getInstance();
        if (!ads->isRewardedAdLoaded()) {
            return false;
        }
        ads->viewedCallback = [this] {
            CAdsDelegate* delegate = CAdsDelegate::getInstance();
            delegate->viewedCallback = nullptr;
            if (!delegate->getIsCurrentSceneActive()) {
                return;
            }
            GameData::getInstance()->setDiamondNum(GameData::getInstance()->getDiamondNum() +
                                                   kReward);
            scheduleOnce([this](float) { ++shownRewards; }, 1.0f, "reward_shown");
        };
        ads->canceledCallback = [this] {
            CAdsDelegate::getInstance()->canceledCallback = nullptr;
            ++cancellations;
        };
        ads->showReardedAd();
        return true;
    }
    void onExit() override {
        CAdsDelegate::getInstance()->setIsCurrentSceneActive(false);
        CAdsDelegate::getInstance()->cleanRewardedCallbacks();
        Scene::onExit();
    }
    int shownRewards = 0;
    int cancellations = 0;
};

class RewardedVideoTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameData::destroyInstance();  // a fresh store: the player has 0 diamonds
        GameData::getInstance()->setDiamondNum(10);
        CAdsDelegate::getInstance()->cleanRewardedCallbacks();
        CAdsDelegate::getInstance()->setIsCurrentSceneActive(false);
    }
    void TearDown() override {
        CAdsDelegate::getInstance()->cleanRewardedCallbacks();
        m_toolkit.stop();
        GameData::destroyInstance();
    }
    // Starts the simulated host: 2 s videos, loaded 0.2 s after asking.
    void start(AdOutcome outcome, bool methods = true) {
        DesktopToolkit::Setup setup;
        setup.resources = m_app.dataFolder();
        setup.dataDir = m_app.dataFolder();
        setup.openBrowser = false;
        setup.logCalls = false;
        setup.ads = {true, outcome, 2.0f, 1.0f, 0.2f, 0.5f, 3.0f, 0.5f, methods};
        m_toolkit.start(setup);
        CAdsDelegate::getInstance()->startLoadAds();
        m_screen = OfferScene::create();
        m_app.runScene(m_screen);
        frames(0.3f);
    }
    // Runs frames with the toolkit advanced first, as the host's loop does.
    void frames(float seconds) {
        for (int i = 0; i < std::lround(seconds * 60); ++i) {
            m_toolkit.update(1.0f / 60);
            m_app.step(1);
        }
    }
    // The diamonds as the settings store keeps them (a reloaded player state).
    static int storedDiamonds() {
        GameData::destroyInstance();
        return GameData::getInstance()->getDiamondNum();
    }
    void leaveScreen() {
        m_app.runScene(engine::Scene::create());
        frames(0.1f);
        m_screen = nullptr;
    }

    engine::testing::TestApp m_app;
    DesktopToolkit m_toolkit;
    OfferScene* m_screen = nullptr;
};

TEST_F(RewardedVideoTest, OutcomesPayExactlyOnceOrNothing) {
    const struct {
        AdOutcome outcome;
        int diamonds;
        int cancellations;
    } cases[] = {
        {AdOutcome::Watch, 15, 0}, {AdOutcome::Twice, 15, 0},  {AdOutcome::Click, 15, 0},
        {AdOutcome::Late, 15, 0},  {AdOutcome::Cancel, 10, 1}, {AdOutcome::Never, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        TearDown();
        SetUp();
        start(c.outcome);
        ASSERT_TRUE(m_screen->offer());
        frames(7.0f);  // the video, a late or repeated report, the second after it
        EXPECT_EQ(m_screen->cancellations, c.cancellations);
        EXPECT_EQ(m_screen->shownRewards, c.diamonds > 10 ? 1 : 0);
        EXPECT_EQ(m_toolkit.ads()->pendingReports(), 0u);
        EXPECT_EQ(storedDiamonds(), c.diamonds);
    }
}

TEST_F(RewardedVideoTest, ANeverReportedVideoKeepsTheOfferUntilTheScreenLeaves) {
    start(AdOutcome::Never);
    ASSERT_TRUE(m_screen->offer());
    frames(4.0f);
    EXPECT_TRUE(CAdsDelegate::getInstance()->viewedCallback);  // still waiting
    leaveScreen();
    EXPECT_FALSE(CAdsDelegate::getInstance()->viewedCallback);
    EXPECT_FALSE(CAdsDelegate::getInstance()->getIsCurrentSceneActive());
    EXPECT_EQ(storedDiamonds(), 10);
}

TEST_F(RewardedVideoTest, AReportArrivingAfterTheScreenLeftPaysNothing) {
    start(AdOutcome::Late);
    ASSERT_TRUE(m_screen->offer());
    frames(2.2f);  // the video has closed; its report is 3 s away
    EXPECT_EQ(m_toolkit.ads()->pendingReports(), 1u);
    leaveScreen();
    frames(4.0f);
    EXPECT_EQ(m_toolkit.ads()->pendingReports(), 0u);  // it did arrive
    EXPECT_EQ(storedDiamonds(), 10);
}

TEST_F(RewardedVideoTest, AReportAfterTheScreenLeftButBeforeItsCleanupFindsTheFlagDown) {
    // A reward still installed when its screen has gone (a screen that keeps
    // its callback) must not touch it: the flag tells it the screen is gone.
    start(AdOutcome::Late);
    ASSERT_TRUE(m_screen->offer());
    frames(2.2f);
    auto reward = CAdsDelegate::getInstance()->viewedCallback;
    leaveScreen();
    CAdsDelegate::getInstance()->viewedCallback = reward;
    frames(4.0f);
    EXPECT_FALSE(CAdsDelegate::getInstance()->viewedCallback);  // emptied, not paid
    EXPECT_EQ(storedDiamonds(), 10);
}

TEST_F(RewardedVideoTest, OfTwoOffersOnlyTheLatestIsPaid) {
    // Reports come 3 s after each video: the second offer is made before
    // the first video's report arrives.
    start(AdOutcome::Late);
    int firstPaid = 0;
    CAdsDelegate* ads = CAdsDelegate::getInstance();
    ads->viewedCallback = [&] { ++firstPaid; };
    ads->showReardedAd();
    frames(2.3f);  // first video over, the next one loaded
    ASSERT_EQ(m_toolkit.ads()->pendingReports(), 1u);
    ASSERT_TRUE(m_screen->offer());
    frames(9.0f);  // both reports arrive
    EXPECT_EQ(m_toolkit.ads()->pendingReports(), 0u);
    EXPECT_EQ(firstPaid, 0);
    EXPECT_EQ(m_screen->shownRewards, 1);
    EXPECT_EQ(storedDiamonds(), 15);
}

TEST_F(RewardedVideoTest, AClickReportAloneDoesNothing) {
    start(AdOutcome::Click);
    ASSERT_TRUE(m_screen->offer());
    frames(1.5f);  // clicked at 1 s; the video runs until 2 s
    EXPECT_EQ(GameData::getInstance()->getDiamondNum(), 10);
    EXPECT_TRUE(CAdsDelegate::getInstance()->viewedCallback);
    leaveScreen();  // gone before the end: the watched report pays nothing
    frames(2.0f);
    EXPECT_EQ(storedDiamonds(), 10);
}

TEST_F(RewardedVideoTest, AHostWithoutTheMethodsOffersNothingAndNeverReports) {
    start(AdOutcome::Watch, false);
    CAdsDelegate* ads = CAdsDelegate::getInstance();
    EXPECT_FALSE(ads->isRewardedAdLoaded());
    EXPECT_FALSE(m_screen->offer());
    int paid = 0;
    ads->viewedCallback = [&] { ++paid; };
    ads->showReardedAd();  // skipped by the bridge
    EXPECT_TRUE(ads->getIsCurrentSceneActive());
    frames(5.0f);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(m_toolkit.ads()->overlay(), AdSimulator::Overlay::None);
    EXPECT_EQ(storedDiamonds(), 10);
}

}  // namespace
