// Host reports queued onto the engine's main thread.
#include "platform/HostCallbacks.h"

#include <atomic>
#include <cstdio>

#include "engine/engine.h"
#include "platform/CAdsDelegate.h"
#include "platform/CPlatformDelegate.h"

namespace {

// Carries the host's reports onto the engine's main thread. Each entry point gives post its name
// and, where there is something to do, a piece of work; post queues them, and when the queued call
// runs the observer may drop the report, otherwise the work runs and the count rises. report maps
// a method name to the same entry points, so a report sent by name takes the same path. A preload
// report that finds no handler is remembered for the next one set.
std::function<void()> g_preloadHandler;       // main thread only
bool g_preloadUnheard = false;                // a report arrived before any handler; main thread
std::atomic<int> g_delivered{0};              // reports that have run on the main thread
std::function<bool(const char*)> g_observer;  // main thread only; may be empty

}  // namespace

// The observer is asked when the queued call runs, not when it is posted, so a dropped report
// neither runs its work nor counts. The name is captured as a bare pointer and read only then, so
// it must stay valid until that time; the callers here pass string literals.
void HostCallbacks::post(const char* name, std::function<void()> work) {
    engine::Director::getInstance()->runOnMainThread([name, work = std::move(work)] {
        if (g_observer && !g_observer(name)) {
            return;
        }
        if (work) {
            work();
        }
        // Reports without work, such as onShareSuccess, count too. The count rises after the work,
        // so a handler that reads deliveredCount does not yet see its own report.
        ++g_delivered;
    });
}

void HostCallbacks::setDeliveryObserver(std::function<bool(const char* name)> observer) {
    g_observer = std::move(observer);
}

bool HostCallbacks::report(const std::string& name) {
    static const std::pair<const char*, void (*)()> reports[] = {
        {"onBannerShow", &HostCallbacks::onBannerShow},
        {"onVedioAdEnd", &HostCallbacks::onVedioAdEnd},
        {"onInterstitialClosed", &HostCallbacks::onInterstitialClosed},
        {"onRewardedAdViewed", &HostCallbacks::onRewardedAdViewed},
        {"onRewardedAdClicked", &HostCallbacks::onRewardedAdClicked},
        {"onRewardedAdCanceled", &HostCallbacks::onRewardedAdCanceled},
        {"onShareSuccess", &HostCallbacks::onShareSuccess},
        {"onShareError", [] { HostCallbacks::onShareError(""); }},
        {"onInviteSuccess", &HostCallbacks::onInviteSuccess},
        {"onFinish", &HostCallbacks::onFinish},
        {"onUnFinished", &HostCallbacks::onUnFinished},
        {"onGameServiceConnected", &HostCallbacks::onGameServiceConnected},
        {"onPreloadCompleted", &HostCallbacks::onPreloadCompleted},
    };
    for (const auto& [known, send] : reports) {
        if (name == known) {
            // True means the report was queued; the observer can still drop it later.
            send();
            return true;
        }
    }
    return false;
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
            // Kept for the handler set later (the song manager is made by
            // the splash's loading, which may come after an early report).
            g_preloadUnheard = true;
            engine::NotificationCenter::getInstance()->postNotification("preload");
        }
    });
}

void HostCallbacks::setPreloadCompletedHandler(std::function<void()> handler) {
    g_preloadHandler = std::move(handler);
    // The mark is a flag, not a count, so several early reports lead to a single delivery.
    // Clearing it keeps the next handler from getting the same report again, while setting an
    // empty handler leaves it waiting.
    if (g_preloadHandler && g_preloadUnheard) {
        g_preloadUnheard = false;
        // Run from the queue, as reports are, not inside the setter; it is
        // the late delivery of a report already counted.
        engine::Director::getInstance()->runOnMainThread([] {
            // The handler is looked up again when the queue runs: one replaced in the meantime
            // gets the call in its new form, and one emptied gets none.
            if (g_preloadHandler) {
                std::function<void()> later = g_preloadHandler;
                later();
            }
        });
    }
}

int HostCallbacks::deliveredCount() {
    return g_delivered;
}
