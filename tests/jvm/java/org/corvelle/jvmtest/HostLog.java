// Every host method the test's toolkit classes receive, in order, as text
// such as "FunctionLibrary.setBannerVisible(false)".
package org.corvelle.jvmtest;

import java.util.ArrayList;
import java.util.List;

public final class HostLog {
    private static final List<String> calls = new ArrayList<>();

    private HostLog() {}

    public static synchronized void add(String call) { calls.add(call); }

    // Returns the calls received since the last take and forgets them.
    public static synchronized List<String> take() {
        List<String> out = new ArrayList<>(calls);
        calls.clear();
        return out;
    }
}
