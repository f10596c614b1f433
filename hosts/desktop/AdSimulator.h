// The desktop stand-in for the phone's ad networks: a banner, interstitials
// and rewarded videos with load times, on-screen times and an outcome chosen
// by option, reporting back the way the phone's host does. Pure state,
// advanced by update(dt) on the main thread; AdOverlay draws it.
#pragma once

#include <functional>
#include <vector>

#include "hosts/desktop/HostOptions.h"

class AdSimulator {
public:
    struct Config {
        bool videosAvailable = true;           // a rewarded video can be loaded
        AdOutcome outcome = AdOutcome::Watch;  // what the viewer does with a video
        float videoSeconds = 3.0f;             // length of a rewarded video
        float interstitialSeconds = 2.0f;      // time an interstitial stays up
        float loadSeconds = 0.5f;              // time any ad takes to load
        float cancelAfterSeconds = 1.0f;       // when a cancelling viewer closes the video
        float lateReportSeconds = 5.0f;        // Late: from the video's end to its report
        float repeatReportSeconds = 0.5f;      // Twice: from the first report to the second
        bool rewardedMethods = true;           // false: the host lacks the rewarded methods
    };
    // What the simulated host reports; each may be empty.
    struct Reports {
        std::function<void()> bannerShown;
        std::function<void()> interstitialClosed;
        std::function<void()> rewardedViewed;
        std::function<void()> rewardedCanceled;
        std::function<void()> rewardedClicked;
    };
    enum class Overlay { None, Interstitial, RewardedVideo };

    AdSimulator(const Config& config, Reports reports)
        : m_config(config), m_reports(std::move(reports)) {}

    // FunctionLibrary: "startLoadAds", "setBannerIsTop", "setBannerVisible".
    void startLoadBanner();
    void setBannerAtTop(bool top) { m_bannerAtTop = top; }
    void setBannerVisible(bool visible);
    // FunctionLibrary: "doRequestFullAd", "doShowFullAd".
    void requestInterstitial();
    void showInterstitial();
    // RewardedAdsLibrary: "startLoadAds", "isRewardedAdLoaded", "showReardedAd".
    void startLoadRewarded();
    bool isRewardedLoaded() const;
    void showRewarded();

    // Advances load and on-screen timers by dt seconds; reports fire here.
    void update(float dt);
    // Reports still to come for a video that has closed (Late, Twice).
    size_t pendingReports() const { return m_pending.size(); }

    bool isBannerOnScreen() const { return m_bannerOnScreen; }
    bool isBannerAtTop() const { return m_bannerAtTop; }
    Overlay overlay() const { return m_overlay; }
    // Seconds the current overlay has left (0 when none).
    float overlayRemaining() const { return m_overlayRemaining; }
    const Config& config() const { return m_config; }

private:
    // Counts a load timer down; true on the update it finishes.
    static bool tick(float& timer, float dt);
    void fire(const std::function<void()>& report) {
        if (report) {
            report();
        }
    }
    // A report that fires after some seconds of updates.
    struct Pending {
        float seconds;
        std::function<void()> Reports::*report;
    };
    void later(float seconds, std::function<void()> Reports::*report) {
        m_pending.push_back({seconds, report});
    }
    void rewardedVideoEnded();
    void firePending(float dt);

    Config m_config;
    Reports m_reports;
    float m_bannerLoading = -1;  // seconds left; < 0 = not loading
    bool m_bannerLoaded = false;
    bool m_bannerOnScreen = false;
    bool m_bannerAtTop = true;
    bool m_bannerWanted = true;        // visibility last asked for
    float m_interstitialLoading = -1;  // seconds left; < 0 = not loading
    bool m_interstitialLoaded = false;
    float m_rewardedLoading = -1;      // seconds left; < 0 = not loading
    bool m_rewardedRequested = false;  // startLoadAds was called: reload after each show
    bool m_rewardedLoaded = false;
    Overlay m_overlay = Overlay::None;
    float m_overlayRemaining = 0;    // seconds
    float m_overlayElapsed = 0;      // seconds
    bool m_clicked = false;          // Click: the click of the video on screen was reported
    std::vector<Pending> m_pending;  // in the order they were queued
};
