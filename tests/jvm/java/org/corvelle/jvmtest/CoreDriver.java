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
}
