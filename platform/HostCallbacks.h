// The core's entry points for the host toolkit's reports. The JNI exports
// (platform/jni) and the desktop host both call these, from any thread; each
// one queues its work on the engine's main thread, where it runs during the
// next frame, so host reports never race the scenes.
#pragma once

#include <functional>
#include <string>

class HostCallbacks {
public:
    // FunctionLibrary: the banner appeared (the delegate re-hides it if needed).
    static void onBannerShow();
    // FunctionLibrary: a host video ended; nothing to do in this game.
    static void onVedioAdEnd();
    // FunctionLibrary: an interstitial was closed; nothing to do in this game.
    static void onInterstitialClosed();
    // RewardedAdsLibrary: watched to the end, clicked, closed without reward.
    static void onRewardedAdViewed();
    static void onRewardedAdClicked();
    static void onRewardedAdCanceled();
    // SocialShareLibrary and GameServiceLibrary reports: accepted, no effect.
    static void onShareSuccess();
    static void onShareError(const std::string& message);
    static void onInviteSuccess();
    static void onFinish();
    static void onUnFinished();
    static void onGameServiceConnected();
    // SoundNotePlayer: every note sample is loaded.
    static void onPreloadCompleted();

    // What onPreloadCompleted runs on the main thread (installed by the song
    // manager); empty = only the "preload" notification is posted, and the
    // report is handed to the next handler set.
    static void setPreloadCompletedHandler(std::function<void()> handler);

    // Told of each report (by its method name) on the main thread just before
    // it runs; returning false drops it. Recording and replaying runs on the
    // desktop use it; empty = every report runs.
    static void setDeliveryObserver(std::function<bool(const char* name)> observer);
    // Queues the report of that method name as if the host had sent it
    // (onShareError with an empty message); false for an unknown name.
    static bool report(const std::string& name);

    // How many reports have run on the main thread so far (logs and tests).
    static int deliveredCount();

private:
    static void post(const char* name, std::function<void()> work);
};
