// Runs the phone library as a phone would: the JVM loads it (JNI_OnLoad),
// the activity runs its SDL_main on a frame thread named as SDL names it, and
// touches and the back key arrive as the SDL events SDL's activity makes of
// them. Checks that host reports sent from other threads before and during
// launching all run on the frame thread, that a returning player's splash
// opens the home scene, whose sign-in offer the back key closes and whose
// song list starts a run by a finger (the run ignores the back key, its back
// button returns), that the core starts in the JVM's language, and that a
// native thread is attached to the JVM only for its host call.
// Arguments: the library, the activity's native library, the language
// folder the JVM's locale must give. Prints "PhoneTest: all passed".
package org.corvelle.jvmtest;

import cn.brakmoor.toolkit.FunctionLibrary;
import cn.brakmoor.toolkit.SocialShareLibrary;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.function.BooleanSupplier;
import org.corvelle.game.SoundNotePlayer;

public final class PhoneTest {
    private static final String FRAME_THREAD = "SDLThread";
    private static int failures = 0;

    private static void expect(String what, Object actual, Object expected) {
        if (!actual.equals(expected)) {
            failures++;
            System.out.println("FAIL " + what + ": expected " + expected + " but got " + actual);
        }
    }

    // Polls until done (every 10 ms, at most 10 s); false on time-out.
    private static boolean waitFor(BooleanSupplier done) throws InterruptedException {
        for (int i = 0; i < 1000; i++) {
            if (done.getAsBoolean()) return true;
            Thread.sleep(10);
        }
        return false;
    }

    private static void waitFor(String what, BooleanSupplier done) throws InterruptedException {
        if (!waitFor(done)) {
            failures++;
            System.out.println("FAIL " + what + ": timed out");
        }
    }

    // Reports from several threads at once; returns how many were sent.
    private static int reportFromThreads(int threads, int each) throws InterruptedException {
        List<Thread> started = new ArrayList<>();
        for (int t = 0; t < threads; t++) {
            Thread thread = new Thread(() -> {
                for (int i = 0; i < each; i++) {
                    SocialShareLibrary.onShareSuccess();
                    SoundNotePlayer.onPreloadCompleted();
                }
            }, "reporter-" + t);
            thread.start();
            started.add(thread);
        }
        for (Thread thread : started) thread.join();
        return threads * each * 2;
    }

    private static void tap(float x, float y) {
        PhoneActivity.pushFinger(PhoneActivity.FINGER_DOWN, 7, x, y);
        PhoneActivity.pushFinger(PhoneActivity.FINGER_UP, 7, x, y);
    }

    private static void back() {
        PhoneActivity.pushKey(true, PhoneActivity.SCANCODE_AC_BACK, PhoneActivity.KEYCODE_AC_BACK);
        PhoneActivity.pushKey(false, PhoneActivity.SCANCODE_AC_BACK, PhoneActivity.KEYCODE_AC_BACK);
    }

    // The settings store starts empty in every run.
    private static void clearDataFolder() throws java.io.IOException {
        String home = System.getenv("XDG_DATA_HOME");
        if (home == null || home.isEmpty()) return;
        java.nio.file.Path root = java.nio.file.Path.of(home);
        if (!java.nio.file.Files.exists(root)) return;
        try (var paths = java.nio.file.Files.walk(root)) {
            for (java.nio.file.Path p : paths.sorted(java.util.Comparator.reverseOrder()).toList())
                java.nio.file.Files.delete(p);
        }
    }

    public static void main(String[] args) throws Exception {
        clearDataFolder();
        final String library = args[0];
        System.load(library);
        System.load(args[1]);
        final String expectedLanguage = args[2];

        // Before launching: a returning player's settings, reports from
        // other threads, and a banner shown.
        CoreDriver.returningPlayer();
        int sent = reportFromThreads(3, 20);
        FunctionLibrary.onBannerShow();
        sent++;

        // During launching: a reporter keeps going until the first scene is up.
        AtomicInteger during = new AtomicInteger();
        Thread reporter = new Thread(() -> {
            while (!HostLog.has("SoundNotePlayer.startPreload()")) {
                SocialShareLibrary.onInviteSuccess();
                during.incrementAndGet();
                try {
                    Thread.sleep(1);
                } catch (InterruptedException e) {
                    return;
                }
            }
        }, "launch-reporter");
        int[] status = {Integer.MIN_VALUE};
        Thread frames = new Thread(
            () -> status[0] = PhoneActivity.nativeRunMain(library, "SDL_main", new String[0]),
            FRAME_THREAD);
        reporter.start();
        frames.start();
        waitFor("launching", () -> HostLog.has("SoundNotePlayer.startPreload()"));
        reporter.join();
        sent += during.get();

        final int total = sent;
        waitFor("every report delivered",
                () -> CoreDriver.query("delivered", "").equals(String.valueOf(total)));
        expect("the preload report reached the song manager", CoreDriver.query("preloaded", ""),
               "true");
        expect("the core starts in the JVM's language", CoreDriver.query("startLanguage", ""),
               expectedLanguage);

        // A returning player: the splash fills its bar and opens the home scene.
        waitFor("the splash hands over", () -> !CoreDriver.query("scene", "").equals("SplashScene"));
        String first = CoreDriver.query("scene", "");
        expect("the home scene follows the splash", first, "HomeScene");
        System.out.println("PhoneTest: " + first);
        // The home scene offers the daily sign-in at once; the back key closes it.
        waitFor("the sign-in is offered", () -> !CoreDriver.query("screenPoint", "signin").isEmpty());
        back();
        waitFor("the back key closes the offer", () -> CoreDriver.query("screenPoint", "signin").isEmpty());
        // The first song's start button starts a run.
        String[] start = CoreDriver.query("screenPoint", "start").split(",");
        expect("the song list has a start button", start.length, 2);
        if (start.length == 2) tap(Float.parseFloat(start[0]), Float.parseFloat(start[1]));
        waitFor("start opens a run", () -> CoreDriver.query("scene", "").equals("GameScene"));
        // A run ignores the back key; its own back button (before the start
        // tile is touched) returns to the home scene.
        back();
        Thread.sleep(300);
        expect("the back key is ignored during a run", CoreDriver.query("scene", ""), "GameScene");
        String[] at = CoreDriver.query("screenPoint", "back").split(",");
        expect("the run has a back button", at.length, 2);
        if (at.length == 2) tap(Float.parseFloat(at[0]), Float.parseFloat(at[1]));
        waitFor("the run's back button returns", () -> CoreDriver.query("scene", "").equals("HomeScene"));

        // A native thread is attached only for its call.
        expect("native thread after its call", CoreDriver.callFromNativeThread("native_thread"),
               "detached");

        PhoneActivity.pushQuit();
        frames.join(10000);
        expect("SDL_main ended", frames.isAlive(), false);
        expect("SDL_main status", status[0], 0);

        // Every host call of the game came from the frame thread, including
        // the banner re-hidden after the early report.
        List<String> calls = HostLog.takeWithThreads();
        expect("banner re-hidden on the frame thread",
               calls.stream().filter(c -> c.equals("FunctionLibrary.setBannerVisible(false)@" + FRAME_THREAD))
                   .count() >= 2, true);
        for (String call : calls) {
            if (call.startsWith("FunctionLibrary.doEventByName(native_thread)@")) continue;
            expect("host call on the frame thread", call.endsWith("@" + FRAME_THREAD), true);
        }
        expect("the native thread's call arrived",
               calls.stream().anyMatch(c -> c.startsWith("FunctionLibrary.doEventByName(native_thread)@")),
               true);

        if (failures > 0) {
            System.out.println("PhoneTest: " + failures + " FAILED");
            System.exit(1);
        }
        System.out.println("PhoneTest: all passed (" + total + " reports, language " + expectedLanguage + ")");
    }
}
