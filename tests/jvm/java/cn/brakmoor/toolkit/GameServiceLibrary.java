// Test double of the host's game-service library: only its callbacks matter.
package cn.brakmoor.toolkit;

public final class GameServiceLibrary {
    private GameServiceLibrary() {}

    public static native void onFinish();
    public static native void onUnFinished();
    public static native void onGameServiceConnected();
}
