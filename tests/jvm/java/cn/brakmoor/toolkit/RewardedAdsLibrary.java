// Test double of the host's rewarded-video library.
package cn.brakmoor.toolkit;

import org.corvelle.jvmtest.HostLog;

public final class RewardedAdsLibrary {
    // What isRewardedAdLoaded answers.
    public static volatile boolean loaded = false;

    private RewardedAdsLibrary() {}

    public static void startLoadAds() { HostLog.add("RewardedAdsLibrary.startLoadAds()"); }
    public static boolean isRewardedAdLoaded() {
        HostLog.add("RewardedAdsLibrary.isRewardedAdLoaded()");
        return loaded;
    }
    public static void showReardedAd() { HostLog.add("RewardedAdsLibrary.showReardedAd()"); }

    public static native void onRewardedAdViewed();
    public static native void onRewardedAdClicked();
    public static native void onRewardedAdCanceled();
}
