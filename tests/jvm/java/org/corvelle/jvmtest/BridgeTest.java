// Loads the JNI bridge into a JVM whose toolkit classes record every call,
// drives the core, and checks the exact host calls and that the core sees
// the host's reports (on its main loop only). Prints "BridgeTest: all
// passed" at the end; any failure prints "FAIL" and exits with status 1.
package org.corvelle.jvmtest;

import cn.brakmoor.toolkit.FunctionLibrary;
import cn.brakmoor.toolkit.GameServiceLibrary;
import cn.brakmoor.toolkit.RewardedAdsLibrary;
import cn.brakmoor.toolkit.SocialShareLibrary;
import java.util.List;
import org.corvelle.game.SoundNotePlayer;

public final class BridgeTest {
    private static int failures = 0;

    private static void expect(String what, Object actual, Object expected) {
        if (!actual.equals(expected)) {
            failures++;
            System.out.println("FAIL " + what + ": expected " + expected + " but got " + actual);
        }
    }

    private static void calls(String what, String... expected) {
        expect(what, HostLog.take(), List.of(expected));
    }

    private static void onOtherThread(Runnable report) throws InterruptedException {
        Thread thread = new Thread(report);
        thread.start();
        thread.join();
    }

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        CoreDriver.launch(args[1]);
        // Launching parks the banner; the splash asks for the note samples
        // and the rewarded videos.
        calls("launching parks the banner",
              "FunctionLibrary.setBannerIsTop(false)", "FunctionLibrary.setBannerVisible(false)",
              "SoundNotePlayer.startPreload()", "RewardedAdsLibrary.startLoadAds()");

        // Platform delegate: one FunctionLibrary call per operation, exact arguments.
        CoreDriver.invoke("event", "first_song_enter");
        CoreDriver.invoke("eventValue", "song_001_likes");
        CoreDriver.invoke("alert", "Grüße ✓ 𝄞 \"quoted\"");
        CoreDriver.invoke("openWebUrl", "https://corvelle.example.org/privacy");
        CoreDriver.invoke("rate", "");
        CoreDriver.invoke("showInterstitial", "");
        CoreDriver.invoke("requestFullAd", "");
        CoreDriver.invoke("startLoadBanner", "");
        calls("platform delegate calls",
              "FunctionLibrary.doEventByName(first_song_enter)",
              "FunctionLibrary.doEventVaule(song_001_likes,7)",
              "FunctionLibrary.alert(Grüße ✓ 𝄞 \"quoted\")",
              "FunctionLibrary.openWebUrl(https://corvelle.example.org/privacy)",
              "FunctionLibrary.doRate()", "FunctionLibrary.doShowFullAd(true)",
              "FunctionLibrary.doRequestFullAd()", "FunctionLibrary.startLoadAds()");

        // Interstitial pacing through the player state: load, show, nothing.
        for (int i = 0; i < 3; i++) CoreDriver.invoke("pacing", "");
        calls("pacing", "FunctionLibrary.doRequestFullAd()", "FunctionLibrary.doShowFullAd(true)");

        // Missing host methods give neutral results and never crash.
        expect("missing bool method", CoreDriver.invoke("missingBool", ""), "false");
        CoreDriver.invoke("missingStringInt", "");
        calls("missing methods make no calls");

        // Banner reported shown while hidden: hidden again about 0.1 s later.
        onOtherThread(FunctionLibrary::onBannerShow);
        expect("banner report waits for the main loop", CoreDriver.invoke("bannerShown", ""), "false");
        CoreDriver.step(1);
        expect("banner report delivered", CoreDriver.invoke("bannerShown", ""), "true");
        calls("no re-hide yet");
        CoreDriver.step(10);
        calls("banner hidden again", "FunctionLibrary.setBannerVisible(false)");

        // Rewarded videos: readiness, show, and the three reports.
        RewardedAdsLibrary.loaded = false;
        expect("no video", CoreDriver.invoke("adsIsLoaded", ""), "false");
        RewardedAdsLibrary.loaded = true;
        expect("video ready", CoreDriver.invoke("adsIsLoaded", ""), "true");
        CoreDriver.invoke("adsStartLoad", "");
        CoreDriver.invoke("adsArm", "");
        CoreDriver.invoke("adsShow", "");
        calls("rewarded calls", "RewardedAdsLibrary.isRewardedAdLoaded()",
              "RewardedAdsLibrary.isRewardedAdLoaded()", "RewardedAdsLibrary.startLoadAds()",
              "RewardedAdsLibrary.showReardedAd()");
        onOtherThread(RewardedAdsLibrary::onRewardedAdViewed);
        onOtherThread(RewardedAdsLibrary::onRewardedAdClicked);
        RewardedAdsLibrary.onRewardedAdCanceled();
        expect("reports wait for the main loop", CoreDriver.invoke("adsCounts", ""),
               "viewed=0 clicked=0 canceled=0");
        CoreDriver.step(1);
        expect("reports delivered", CoreDriver.invoke("adsCounts", ""), "viewed=1 clicked=1 canceled=1");

        // Note player: preload request, the completion report, and a note.
        CoreDriver.invoke("notesPreload", "");
        CoreDriver.invoke("playSound", "music/c1.mp3");
        calls("note player calls", "SoundNotePlayer.startPreload()", "SoundNotePlayer.playSound(music/c1.mp3)");
        onOtherThread(SoundNotePlayer::onPreloadCompleted);
        expect("preload waits for the main loop", CoreDriver.invoke("preloadSeen", ""), "0");
        CoreDriver.step(1);
        expect("preload seen", CoreDriver.invoke("preloadSeen", ""), "1");

        // Callbacks without effect still resolve and are delivered.
        int before = Integer.parseInt(CoreDriver.invoke("delivered", ""));
        FunctionLibrary.onVedioAdEnd();
        FunctionLibrary.onInterstitialClosed();
        SocialShareLibrary.onShareSuccess();
        SocialShareLibrary.onShareError("network down");
        SocialShareLibrary.onShareError(null);
        SocialShareLibrary.onInviteSuccess();
        GameServiceLibrary.onFinish();
        GameServiceLibrary.onUnFinished();
        GameServiceLibrary.onGameServiceConnected();
        CoreDriver.step(1);
        expect("inert callbacks delivered", Integer.parseInt(CoreDriver.invoke("delivered", "")) - before, 9);
        calls("inert callbacks call nothing");

        if (failures > 0) {
            System.out.println("BridgeTest: " + failures + " FAILED");
            System.exit(1);
        }
        System.out.println("BridgeTest: all passed");
    }
}
