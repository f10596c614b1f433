// The phone library's host around SDL_main. Before launching it takes the
// device's language and country from the JVM (java.util.Locale.getDefault())
// so the language manager starts in the player's language, points the
// settings store at the app's internal storage and reads the packaged tree
// that the activity unpacked there from its assets; the view is SDL's
// full-screen window, which SDL's activity owns.
#pragma once

#include "app/LaunchHost.h"

class JniHostTransport;

class PhoneHost : public LaunchHost {
public:
    // transport: the JNI transport the locale is asked through (not owned).
    explicit PhoneHost(JniHostTransport* transport) : m_transport(transport) {}

    int prepare(int argc, char** argv) override;
    engine::GLView* createView() override;
    int finish(int status) override;

private:
    JniHostTransport* m_transport;
};
