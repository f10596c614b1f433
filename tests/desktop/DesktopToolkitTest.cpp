// The desktop host toolkit behind the core's own delegates: every branch of
// the ad protocol, analytics lines, alerts and refused addresses.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/engine.h"
#include "engine/testing/TestApp.h"
#include "hosts/desktop/DesktopToolkit.h"
#include "platform/CAdsDelegate.h"
#include "platform/CPlatformDelegate.h"

namespace fs = std::filesystem;

namespace {

// Runs the toolkit against a real engine app. The app is declared before the toolkit and so is
// destroyed after it.
class DesktopToolkitTest : public ::testing::Test {
protected:
    // Can be called again after a stop, which lets one test go through several ad configurations.
    void start(AdSimulator::Config ads) {
        DesktopToolkit::Setup setup;
        setup.resources = m_app.dataFolder();  // no samples: the player stays quiet
        // The analytics log is written to this folder, and a test below reads it back from there.
        setup.dataDir = m_app.dataFolder();
        setup.openBrowser = false;
        setup.logCalls = false;
        setup.ads = ads;
        m_toolkit.start(setup);
    }
    void TearDown() override {
        // The ads delegate outlives each test, while its callbacks refer to local counters of a
        // test body that has already ended. They have to go before the toolkit stops.
        CAdsDelegate::getInstance()->cleanRewardedCallbacks();
        m_toolkit.stop();
    }
    // Runs frames with the toolkit advanced first, as the host's loop does.
    void frames(float seconds) {
        for (int i = 0; i < std::lround(seconds * 60); ++i) {
            m_toolkit.update(1.0f / 60);
            m_app.step(1);
        }
    }

    engine::testing::TestApp m_app;
    DesktopToolkit m_toolkit;
};

TEST_F(DesktopToolkitTest, RewardedVideoOutcomesReachTheOffer) {
    const struct {
        bool available;
        AdOutcome outcome;
        bool loaded;
        int viewed, canceled;
    } cases[] = {
        {true, AdOutcome::Watch, true, 1, 0},
        {true, AdOutcome::Cancel, true, 0, 1},
        {true, AdOutcome::Never, true, 0, 0},
        {false, AdOutcome::Watch, false, 0, 0},
    };
    for (const auto& c : cases) {
        // Gives each case a new simulator. On the first pass nothing has been started yet, so stop
        // has to accept that as well.
        m_toolkit.stop();
        start({c.available, c.outcome, 2.0f, 1.0f, 0.2f, 0.5f});
        CAdsDelegate* ads = CAdsDelegate::getInstance();
        int viewed = 0, canceled = 0;
        // Set anew in each pass, since the previous callbacks refer to counters that ended with
        // their pass.
        ads->viewedCallback = [&] { ++viewed; };
        ads->canceledCallback = [&] { ++canceled; };
        ads->startLoadAds();
        frames(0.3f);
        EXPECT_EQ(ads->isRewardedAdLoaded(), c.loaded);
        // Called in the unavailable case too, where it has to lead to neither callback.
        ads->showReardedAd();
        // Outlasts the 2 s video by half a second, so a missing callback means that none was sent
        // at closing.
        frames(2.5f);
        // The message joins the outcome's number and the availability flag: outcome 0 with a video
        // available prints as 01.
        EXPECT_EQ(viewed, c.viewed) << static_cast<int>(c.outcome) << c.available;
        EXPECT_EQ(canceled, c.canceled) << static_cast<int>(c.outcome) << c.available;
    }
}

TEST_F(DesktopToolkitTest, LoadedBannerIsShownThenHiddenAgainWhenTheGameWantsItHidden) {
    start({});
    CPlatformDelegate* platform = CPlatformDelegate::getInstance();
    platform->setBannerIsAtTop(false);
    platform->setBannerVisible(false);
    platform->startLoadBannerAd();
    // The two waits are tuned to each other: after 0.55 s the banner is loaded but not yet hidden,
    // and by 0.75 s the game's check has run. Other timings in the toolkit would need other waits
    // here.
    frames(0.55f);  // loaded: the network shows it by itself
    EXPECT_TRUE(platform->getIsBannerShown());
    frames(0.2f);  // the game's check hides it again
    EXPECT_FALSE(m_toolkit.ads()->isBannerOnScreen());
    platform->setBannerVisible(true);
    EXPECT_TRUE(m_toolkit.ads()->isBannerOnScreen());
    EXPECT_FALSE(m_toolkit.ads()->isBannerAtTop());
}

TEST_F(DesktopToolkitTest, AnalyticsAlertsAndAddresses) {
    start({});
    CPlatformDelegate* platform = CPlatformDelegate::getInstance();
    platform->doEventByName("first_song_enter");
    platform->doEventVaule("song_003_likes", 2);
    // The toolkit is still running, so both events have to be in the file already.
    std::ifstream in(fs::path(m_app.dataFolder()) / "analytics.jsonl");
    std::stringstream lines;
    lines << in.rdbuf();
    // The closing brace right after the name shows that an event without a number gets no value
    // field.
    EXPECT_NE(lines.str().find("\"event\":\"first_song_enter\"}"), std::string::npos);
    EXPECT_NE(lines.str().find("\"event\":\"song_003_likes\",\"value\":2}"), std::string::npos);

    platform->doAlert("video_not_available");
    ASSERT_EQ(m_toolkit.toasts().size(), 1u);
    EXPECT_EQ(m_toolkit.toasts().back().text, "video_not_available");
    // No call dismisses the toast; it has to expire within these 3 s as the toolkit is updated.
    frames(3.0f);
    EXPECT_TRUE(m_toolkit.toasts().empty());

    platform->openWebUrl("file:///etc/passwd");  // refused, logged only; no crash
    platform->doRate();
}

}  // namespace
