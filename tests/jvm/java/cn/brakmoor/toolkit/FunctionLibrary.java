// Test double of the host's FunctionLibrary: records every call it gets.
package cn.brakmoor.toolkit;

import org.corvelle.jvmtest.HostLog;

public final class FunctionLibrary {
    private FunctionLibrary() {}

    public static void alert(String message) { HostLog.add("FunctionLibrary.alert(" + message + ")"); }
    public static void doRate() { HostLog.add("FunctionLibrary.doRate()"); }
    public static void doShowFullAd(boolean show) { HostLog.add("FunctionLibrary.doShowFullAd(" + show + ")"); }
    public static void doRequestFullAd() { HostLog.add("FunctionLibrary.doRequestFullAd()"); }
    public static void startLoadAds() { HostLog.add("FunctionLibrary.startLoadAds()"); }
    public static void setBannerIsTop(boolean top) { HostLog.add("FunctionLibrary.setBannerIsTop(" + top + ")"); }
    public static void setBannerVisible(boolean visible) {
        HostLog.add("FunctionLibrary.setBannerVisible(" + visible + ")");
    }
    public static void doEventByName(String name) { HostLog.add("FunctionLibrary.doEventByName(" + name + ")"); }
    public static void doEventVaule(String name, int value) {
        HostLog.add("FunctionLibrary.doEventVaule(" + name + "," + value + ")");
    }
    public static void openWebUrl(String url) { HostLog.add("FunctionLibrary.openWebUrl(" + url + ")"); }

    public static native void onBannerShow();
    public static native void onVedioAdEnd();
    public static native void onInterstitialClosed();
}
