// Every host method the test's toolkit classes receive, in order, as text
// such as "FunctionLibrary.setBannerVisible(false)".
package org.corvelle.jvmtest;

import java.util.ArrayList;
import java.util.List;

public final class HostLog {
    private static final List<String> calls = new ArrayList<>();
    private static final List<String> threads = new ArrayList<>();  // caller of each call

    private HostLog() {}

    public static synchronized void add(String call) {
        calls.add(call);
        threads.add(Thread.currentThread().getName());
    }

    // Returns the calls received since the last take and forgets them.
    public static synchronized List<String> take() {
        List<String> out = new ArrayList<>(calls);
        calls.clear();
        threads.clear();
        return out;
    }

    // The same, each call followed by "@" and the name of the thread it came from.
    public static synchronized List<String> takeWithThreads() {
        List<String> out = new ArrayList<>();
        for (int i = 0; i < calls.size(); i++) out.add(calls.get(i) + "@" + threads.get(i));
        calls.clear();
        threads.clear();
        return out;
    }

    // Whether a call has been received (and not yet taken).
    public static synchronized boolean has(String call) { return calls.contains(call); }
}
