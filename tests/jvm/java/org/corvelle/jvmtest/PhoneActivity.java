// The native half of a phone activity built on SDL, as SDL's own activity
// has it: run the program's entry by name from the library it loaded, and
// feed SDL the touches, keys and quit that the phone's views report. Backed
// by libphone_activity_test, which links the same SDL as the core.
package org.corvelle.jvmtest;

public final class PhoneActivity {
    private PhoneActivity() {}

    // Finger actions, as SDL's activity reports them.
    public static final int FINGER_DOWN = 0;
    public static final int FINGER_UP = 1;
    // SDL's scancode and key code of the phone's back key.
    public static final int SCANCODE_AC_BACK = 270;
    public static final int KEYCODE_AC_BACK = 270 | (1 << 30);

    // Opens library, looks function ("SDL_main") up and runs it with
    // arguments (after the library path as argv[0]); returns its status, or
    // -1 when the library or the function cannot be found.
    public static native int nativeRunMain(String library, String function, String[] arguments);
    // One finger event at x, y normalised to the window (0..1); false when
    // SDL's event queue is not running.
    public static native boolean pushFinger(int action, long fingerId, float x, float y);
    // One key press or release (no repeat).
    public static native boolean pushKey(boolean down, int scancode, int keycode);
    // The activity is closing.
    public static native boolean pushQuit();
}
