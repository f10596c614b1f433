// Host reports queued onto the engine's main thread.
#include "platform/HostCallbacks.h"

#include <atomic>
#include <cstdio>

#include "engine/engine.h"
#include "platform/CAdsDelegate.h"
#include "platform/CPlatformDelegate.h"

namespace {

std::function<void()> g_preloadHandler;  // main thread only
bool g_earlyPreload = false;             // main thread only: a report nobody took yet
std::atomic<int> g_delivered{0};         // reports that have run on the main thread

}  // namespace

void HostCallbacks::post(const char* name, std::function<void()> work) {
    (void)name;
    engine::Director::getInstance()->runOnMainThread([work = std::move(work)] {
        if (work) work();
        ++g_delivered;
    });
}

void HostCallbacks::onBannerShow() {
    post("onBannerShow", [] { CPlatformDelegate::getInstance()->onBannerShow(); });
}

void HostCallbacks::onVedioAdEnd() {
    post("onVedioAdEnd", [] { CPlatformDelegate::getInstance()->doVedioPlayCallBack(); });
}

void HostCallbacks::onInterstitialClosed() {
    post("onInterstitialClosed", [] { CPlatformDelegate::getInstance()->onFullAdClose(); });
}

void HostCallbacks::onRewardedAdViewed() {
    post("onRewardedAdViewed", [] { CAdsDelegate::getInstance()->runViewedCallback(); });
}

void HostCallbacks::onRewardedAdClicked() {
    post("onRewardedAdClicked", [] { CAdsDelegate::getInstance()->runClickedCallback(); });
}

void HostCallbacks::onRewardedAdCanceled() {
    post("onRewardedAdCanceled", [] { CAdsDelegate::getInstance()->runCanceledCallback(); });
}

void HostCallbacks::onShareSuccess() {
    post("onShareSuccess", nullptr);
}

void HostCallbacks::onShareError(const std::string& message) {
    (void)message;
    post("onShareError", nullptr);
}

void HostCallbacks::onInviteSuccess() {
    post("onInviteSuccess", nullptr);
}

void HostCallbacks::onFinish() {
    post("onFinish", nullptr);
}

void HostCallbacks::onUnFinished() {
    post("onUnFinished", nullptr);
}

void HostCallbacks::onGameServiceConnected() {
    post("onGameServiceConnected", nullptr);
}

void HostCallbacks::onPreloadCompleted() {
    post("onPreloadCompleted", [] {
        if (g_preloadHandler) {
            std::function<void()> handler = g_preloadHandler;  // it may replace itself
            handler();
        } else {
            // No song manager yet: it reads the report when it is made.
            g_earlyPreload = true;
            engine::NotificationCenter::getInstance()->postNotification("preload");
        }
    });
}

void HostCallbacks::setPreloadCompletedHandler(std::function<void()> handler) {
    g_preloadHandler = std::move(handler);
}

bool HostCallbacks::takeEarlyPreloadReport() {
    const bool early = g_earlyPreload;
    g_earlyPreload = false;
    return early;
}

int HostCallbacks::deliveredCount() {
    return g_delivered;
}
