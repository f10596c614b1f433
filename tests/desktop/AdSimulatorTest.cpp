// The simulated ad networks of the desktop host.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "hosts/desktop/AdSimulator.h"

namespace {

// Collects the simulator's reports as text, in order of arrival. The hooks capture `this`, so a
// Recorder must stay where it is and outlive its simulator; the tests declare it first for that
// reason.
struct Recorder {
    std::vector<std::string> reports;
    // The hooks are matched to the fields of Reports by position, so their order here has to
    // follow that struct.
    AdSimulator::Reports hooks() {
        return {[this] { reports.push_back("bannerShown"); },
                [this] { reports.push_back("interstitialClosed"); },
                [this] { reports.push_back("rewardedViewed"); },
                [this] { reports.push_back("rewardedCanceled"); },
                [this] { reports.push_back("rewardedClicked"); }};
    }
};

// Advances the simulator by `seconds` in 60 Hz frames.
void run(AdSimulator& ads, float seconds) {
    // Rounding rather than truncating keeps a product just below a whole number from losing a
    // frame: 0.6 s is 36 frames.
    for (int i = 0; i < std::lround(seconds * 60); ++i) {
        ads.update(1.0f / 60);
    }
}

TEST(AdSimulator, RewardedVideoOutcomes) {
    const struct {
        AdOutcome outcome;
        std::vector<std::string> reports;
    } cases[] = {
        {AdOutcome::Watch, {"rewardedViewed"}},
        {AdOutcome::Cancel, {"rewardedCanceled"}},
        {AdOutcome::Never, {}},
        {AdOutcome::Click, {"rewardedClicked", "rewardedViewed"}},
        {AdOutcome::Twice, {"rewardedViewed"}},  // the second one comes later
    };
    for (const auto& c : cases) {
        Recorder rec;
        // The video lasts 3 s and loads in 0.5 s, so the runs of 3.1 s and 0.6 s below each pass
        // their mark by 0.1 s.
        AdSimulator ads({true, c.outcome, 3.0f, 2.0f, 0.5f, 1.0f}, rec.hooks());
        EXPECT_FALSE(ads.isRewardedLoaded());
        ads.startLoadRewarded();
        run(ads, 0.6f);
        ASSERT_TRUE(ads.isRewardedLoaded());
        ads.showRewarded();
        EXPECT_EQ(ads.overlay(), AdSimulator::Overlay::RewardedVideo);
        EXPECT_FALSE(ads.isRewardedLoaded());  // one video at a time
        run(ads, 3.1f);
        EXPECT_EQ(ads.overlay(), AdSimulator::Overlay::None);
        EXPECT_EQ(rec.reports, c.reports);
        // No second startLoadRewarded call is made: closing a video has to start the next load by
        // itself.
        run(ads, 0.6f);
        EXPECT_TRUE(ads.isRewardedLoaded());  // the next video is loaded
    }
}

TEST(AdSimulator, RepeatedAndLateReportsComeAfterTheVideoClosed) {
    const struct {
        AdOutcome outcome;
        float after;  // seconds after the video closed
        std::vector<std::string> reports;
    } cases[] = {
        {AdOutcome::Twice, 0.4f, {"rewardedViewed"}},
        {AdOutcome::Twice, 0.6f, {"rewardedViewed", "rewardedViewed"}},
        {AdOutcome::Late, 2.9f, {}},
        {AdOutcome::Late, 3.1f, {"rewardedViewed"}},
    };
    for (const auto& c : cases) {
        Recorder rec;
        // The last two values are the delays after closing: 3.0 s for the late report and 0.5 s
        // for the repeated one. The cases sample 0.1 s before and after each.
        AdSimulator ads({true, c.outcome, 1.0f, 2.0f, 0.1f, 1.0f, 3.0f, 0.5f}, rec.hooks());
        ads.startLoadRewarded();
        run(ads, 0.2f);
        ads.showRewarded();
        run(ads, 1.0f);
        ads.update(0.001f);  // past the end whatever the rounding of 60 frames
        EXPECT_EQ(ads.overlay(), AdSimulator::Overlay::None);
        // The extra millisecond above is small against the 0.1 s margins, so it cannot move a
        // report to the other side of a sample.
        run(ads, c.after);
        EXPECT_EQ(rec.reports, c.reports) << static_cast<int>(c.outcome) << " " << c.after;
        // Longer than the longest delay of 3 s, so no report may still be waiting.
        run(ads, 5.0f);
        EXPECT_EQ(ads.pendingReports(), 0u);
    }
}

TEST(AdSimulator, UnavailableVideosNeverLoadNorShow) {
    Recorder rec;
    AdSimulator ads({false, AdOutcome::Watch}, rec.hooks());
    ads.startLoadRewarded();
    run(ads, 2);
    EXPECT_FALSE(ads.isRewardedLoaded());
    // Showing without a loaded video has to be ignored: no overlay opens, and the 5 s that follow
    // bring no report.
    ads.showRewarded();
    run(ads, 5);
    EXPECT_EQ(ads.overlay(), AdSimulator::Overlay::None);
    EXPECT_TRUE(rec.reports.empty());
}

TEST(AdSimulator, BannerShowsItselfOnLoadAndReportsEachAppearance) {
    Recorder rec;
    AdSimulator ads({}, rec.hooks());
    ads.setBannerVisible(false);
    ads.setBannerVisible(true);  // not loaded yet: nothing to show
    EXPECT_FALSE(ads.isBannerOnScreen());
    ads.startLoadBanner();
    // Asked while the banner is still loading, to prove that a hide request is not remembered
    // until the load ends.
    ads.setBannerVisible(false);
    run(ads, 0.6f);
    EXPECT_TRUE(ads.isBannerOnScreen());  // shown on load even though hidden was asked
    ads.setBannerVisible(false);
    EXPECT_FALSE(ads.isBannerOnScreen());
    ads.setBannerVisible(true);
    ads.setBannerVisible(true);  // already up: no second report
    // One report comes from the load and one from showing the banner again after it was hidden.
    EXPECT_EQ(rec.reports, (std::vector<std::string>{"bannerShown", "bannerShown"}));
}

TEST(AdSimulator, InterstitialShowsOnlyWhenLoaded) {
    Recorder rec;
    AdSimulator ads({}, rec.hooks());
    ads.showInterstitial();
    EXPECT_EQ(ads.overlay(), AdSimulator::Overlay::None);
    ads.requestInterstitial();
    run(ads, 0.6f);
    ads.showInterstitial();
    EXPECT_EQ(ads.overlay(), AdSimulator::Overlay::Interstitial);
    // Nothing asks the interstitial to close; its own time has to run out within these 2.1 s.
    run(ads, 2.1f);
    EXPECT_EQ(ads.overlay(), AdSimulator::Overlay::None);
    ads.showInterstitial();  // used up: needs a new request
    EXPECT_EQ(ads.overlay(), AdSimulator::Overlay::None);
    // The two refused calls, before loading and after use, leave no report behind.
    EXPECT_EQ(rec.reports, std::vector<std::string>{"interstitialClosed"});
}

}  // namespace
