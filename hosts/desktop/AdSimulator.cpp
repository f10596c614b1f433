// Ad timers and reports of the desktop host.
#include "hosts/desktop/AdSimulator.h"

#include <algorithm>

// Runs the ads as a small state machine. Requests start load timers, update() counts them down and
// marks the ads loaded, and showing an interstitial or video uses up the loaded ad and puts up the
// single overlay. A timer below 0 is idle, so a repeated request during a load does not restart
// it. Overlay results are reported from update(), while bannerShown can also fire from
// setBannerVisible().
bool AdSimulator::tick(float& timer, float dt) {
    if (timer < 0) return false;
    timer -= dt;
    if (timer > 0) return false;
    // Going back to -1 makes the finish count once: 0.5 with steps of 0.2 goes to 0.3, 0.1, then
    // true.
    timer = -1;
    return true;
}

void AdSimulator::startLoadBanner() {
    if (!m_bannerLoaded && m_bannerLoading < 0) m_bannerLoading = m_config.loadSeconds;
}

void AdSimulator::setBannerVisible(bool visible) {
    m_bannerWanted = visible;
    if (!visible) {
        m_bannerOnScreen = false;
    } else if (m_bannerLoaded && !m_bannerOnScreen) {
        m_bannerOnScreen = true;
        fire(m_reports.bannerShown);
    }
}

void AdSimulator::requestInterstitial() {
    if (!m_interstitialLoaded && m_interstitialLoading < 0)
        m_interstitialLoading = m_config.loadSeconds;
}

void AdSimulator::showInterstitial() {
    // A refused call leaves a loaded interstitial in place for a later try.
    if (!m_interstitialLoaded || m_overlay != Overlay::None) return;
    m_interstitialLoaded = false;
    m_overlay = Overlay::Interstitial;
    m_overlayRemaining = m_config.interstitialSeconds;
    m_overlayElapsed = 0;
}

void AdSimulator::startLoadRewarded() {
    m_rewardedRequested = true;
    if (m_config.videosAvailable && !m_rewardedLoaded && m_rewardedLoading < 0)
        m_rewardedLoading = m_config.loadSeconds;
}

bool AdSimulator::isRewardedLoaded() const {
    return m_config.videosAvailable && m_rewardedLoaded && m_overlay == Overlay::None;
}

void AdSimulator::showRewarded() {
    if (!isRewardedLoaded()) return;
    m_rewardedLoaded = false;
    m_overlay = Overlay::RewardedVideo;
    m_overlayRemaining = m_config.videoSeconds;
    m_overlayElapsed = 0;
}

void AdSimulator::update(float dt) {
    if (tick(m_bannerLoading, dt)) {
        // Like real banner networks, a freshly loaded banner shows itself;
        // the game hides it again if it did not want it.
        m_bannerLoaded = true;
        // Set before the report, so a handler that hides the banner at once has the last word.
        m_bannerOnScreen = true;
        fire(m_reports.bannerShown);
    }
    if (tick(m_interstitialLoading, dt)) m_interstitialLoaded = true;
    if (tick(m_rewardedLoading, dt)) m_rewardedLoaded = true;

    if (m_overlay == Overlay::None) return;
    m_overlayElapsed += dt;
    m_overlayRemaining = std::max(0.0f, m_overlayRemaining - dt);
    // With cancelAfterSeconds at 1, a 3-second video closes after 1 second and a 0.5-second video
    // after 0.5.
    if (m_overlay == Overlay::RewardedVideo && m_config.outcome == AdOutcome::Cancel &&
        m_overlayElapsed >= std::min(m_config.cancelAfterSeconds, m_config.videoSeconds)) {
        m_overlay = Overlay::None;
        m_overlayRemaining = 0;
        fire(m_reports.rewardedCanceled);
        startLoadRewarded();
        return;
    }
    if (m_overlayRemaining > 0) return;
    const Overlay ended = m_overlay;
    // Cleared before reporting, so a handler already sees no overlay.
    m_overlay = Overlay::None;
    if (ended == Overlay::Interstitial) {
        fire(m_reports.interstitialClosed);
        return;
    }
    // A viewer who never finishes gets no report at all.
    if (m_config.outcome == AdOutcome::Watch) fire(m_reports.rewardedViewed);
    if (m_rewardedRequested) startLoadRewarded();
}
