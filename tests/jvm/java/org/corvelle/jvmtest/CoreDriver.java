// Test-only natives that drive the core from the JVM: launch it on a
// headless view, step its frame loop and call its operations by name.
package org.corvelle.jvmtest;

public final class CoreDriver {
    private CoreDriver() {}

    // Points the settings store at dataDir and runs the launching sequence.
    public static native void launch(String dataDir);
    // Runs frames of the engine's main loop at 60 Hz (host reports are delivered here).
    public static native void step(int frames);
    // Runs one core operation ("event", "adsShow", ...); returns its answer or "".
    public static native String invoke(String op, String arg);
    // The same operations run on the engine's main thread while SDL_main's
    // frame loop runs; waits for the answer ("timeout" after 5 s).
    public static native String query(String op, String arg);
    // Stores, in the settings store SDL_main will open, what an earlier launch
    // leaves: consent given and the first song played. Call before SDL_main.
    public static native void returningPlayer();
    // One host call (doEventByName(event)) from a new native thread; answers
    // "detached" when that thread is no longer attached to the JVM after it.
    public static native String callFromNativeThread(String event);
}
