// Ad timers and reports of the desktop host.
#include "hosts/desktop/AdSimulator.h"

#include <algorithm>

// Runs the ads as countdowns: a request starts a load timer, update() turns a finished timer into
// a loaded flag, and a show call trades that flag for an overlay that update() counts down and
// closes. Reports go out through fire(), either at once or after waiting in m_pending. A timer
// below zero is idle, which is how tick() tells a load that is not running from one that is due.
bool AdSimulator::tick(float& timer, float dt) {
    if (timer < 0) {
        return false;
    }
    timer -= dt;
    if (timer > 0) {
        return false;
    }
    // Back to idle, so completion is seen once. A 0.5 second load with steps of 0.2 goes 0.3, 0.1,
    // -0.1 and finishes on the third update.
    timer = -1;
    return true;
}

void AdSimulator::startLoadBanner() {
    // A repeated request neither restarts a running load nor reloads a banner that is ready.
    if (!m_bannerLoaded && m_bannerLoading < 0) {
        m_bannerLoading = m_config.loadSeconds;
    }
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
    if (!m_interstitialLoaded && m_interstitialLoading < 0) {
        m_interstitialLoading = m_config.loadSeconds;
    }
}

void AdSimulator::showInterstitial() {
    if (!m_interstitialLoaded || m_overlay != Overlay::None) {
        return;
    }
    m_interstitialLoaded = false;
    m_overlay = Overlay::Interstitial;
    m_overlayRemaining = m_config.interstitialSeconds;
    m_overlayElapsed = 0;
}

void AdSimulator::startLoadRewarded() {
    // Remembered even when no load starts here, because update() reads it when a video ends.
    m_rewardedRequested = true;
    if (m_config.videosAvailable && !m_rewardedLoaded && m_rewardedLoading < 0) {
        m_rewardedLoading = m_config.loadSeconds;
    }
}

bool AdSimulator::isRewardedLoaded() const {
    // A video can finish loading while another ad is up; it counts as loaded only once that
    // overlay has closed.
    return m_config.videosAvailable && m_rewardedLoaded && m_overlay == Overlay::None;
}

void AdSimulator::showRewarded() {
    if (!isRewardedLoaded()) {
        return;
    }
    m_rewardedLoaded = false;
    m_overlay = Overlay::RewardedVideo;
    m_overlayRemaining = m_config.videoSeconds;
    m_overlayElapsed = 0;
    m_clicked = false;
}

void AdSimulator::rewardedVideoEnded() {
    switch (m_config.outcome) {
        case AdOutcome::Watch:
        case AdOutcome::Click:
            fire(m_reports.rewardedViewed);
            break;
        case AdOutcome::Twice:
            fire(m_reports.rewardedViewed);
            later(m_config.repeatReportSeconds, &Reports::rewardedViewed);
            break;
        case AdOutcome::Late:
            later(m_config.lateReportSeconds, &Reports::rewardedViewed);
            break;
        case AdOutcome::Cancel:  // closed earlier, in update
        case AdOutcome::Never:   // a viewer who never finishes gets no report at all
            break;
    }
}

void AdSimulator::firePending(float dt) {
    // Reports may queue nothing new here, but firing one may call back into
    // the simulator: take the due ones out first.
    std::vector<std::function<void()> Reports::*> due;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        it->seconds -= dt;
        if (it->seconds <= 0) {
            due.push_back(it->report);
            it = m_pending.erase(it);
        } else {
            ++it;
        }
    }
    for (auto report : due) {
        fire(m_reports.*report);
    }
}

void AdSimulator::update(float dt) {
    if (tick(m_bannerLoading, dt)) {
        // Like real banner networks, a freshly loaded banner shows itself;
        // the game hides it again if it did not want it.
        m_bannerLoaded = true;
        m_bannerOnScreen = true;
        fire(m_reports.bannerShown);
    }
    if (tick(m_interstitialLoading, dt)) {
        m_interstitialLoaded = true;
    }
    if (tick(m_rewardedLoading, dt)) {
        m_rewardedLoaded = true;
    }
    // Comes before the overlay handling, so a report queued by a video ending below starts its
    // countdown on the next update.
    firePending(dt);

    if (m_overlay == Overlay::None) {
        return;
    }
    m_overlayElapsed += dt;
    m_overlayRemaining = std::max(0.0f, m_overlayRemaining - dt);
    // The smaller time wins, so a cancel always comes before the normal end: a 3 second video
    // closes at 1 with a cancel time of 1, and at 3 with a cancel time of 5. The return skips the
    // viewed report.
    if (m_overlay == Overlay::RewardedVideo && m_config.outcome == AdOutcome::Cancel &&
        m_overlayElapsed >= std::min(m_config.cancelAfterSeconds, m_config.videoSeconds)) {
        m_overlay = Overlay::None;
        m_overlayRemaining = 0;
        fire(m_reports.rewardedCanceled);
        startLoadRewarded();
        return;
    }
    // Fires once, halfway through (1.5 seconds of 3). The video plays on and is still reported as
    // viewed at its end.
    if (m_overlay == Overlay::RewardedVideo && m_config.outcome == AdOutcome::Click && !m_clicked &&
        m_overlayElapsed >= m_config.videoSeconds * 0.5f) {
        m_clicked = true;
        fire(m_reports.rewardedClicked);
    }
    if (m_overlayRemaining > 0) {
        return;
    }
    const Overlay ended = m_overlay;
    // Cleared before reporting, so a callback sees no overlay and can show the next ad.
    m_overlay = Overlay::None;
    if (ended == Overlay::Interstitial) {
        fire(m_reports.interstitialClosed);
        return;
    }
    rewardedVideoEnded();
    if (m_rewardedRequested) {
        startLoadRewarded();
    }
}
