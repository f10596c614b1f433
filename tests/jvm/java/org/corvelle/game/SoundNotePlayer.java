// Test double of the host's note player.
package org.corvelle.game;

import org.corvelle.jvmtest.HostLog;

public final class SoundNotePlayer {
    private SoundNotePlayer() {}

    public static void startPreload() { HostLog.add("SoundNotePlayer.startPreload()"); }
    public static void playSound(String path) { HostLog.add("SoundNotePlayer.playSound(" + path + ")"); }

    public static native void onPreloadCompleted();
}
