// The desktop host toolkit: every host method the core calls, registered
// under the phone's class paths, method names and signatures on an
// in-process transport. Notes go to the low-latency note player, ads to the
// simulated networks (drawn by AdOverlay), analytics to analytics.jsonl,
// alerts to toasts, web pages to the user's browser. Every call is logged.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "hosts/desktop/AdSimulator.h"
#include "hosts/desktop/Analytics.h"
#include "hosts/desktop/NotePlayer.h"
#include "platform/InProcessHostTransport.h"

class DesktopToolkit {
public:
    struct Setup {
        std::string resources;     // resource root; samples are under music/
        std::string dataDir;       // analytics.jsonl goes here
        std::string storePageUrl;  // opened by "doRate"
        bool openBrowser = true;   // false: web pages are only logged (headless runs)
        bool logCalls = true;      // one stderr line per host call
        NotePlayer::Config notes;
        AdSimulator::Config ads;
    };
    struct Toast {
        std::string text;
        float remaining;  // seconds left on screen
    };

    DesktopToolkit() = default;
    ~DesktopToolkit();
    DesktopToolkit(const DesktopToolkit&) = delete;
    DesktopToolkit& operator=(const DesktopToolkit&) = delete;

    // Opens the note player (silently continuing without sound when the
    // device cannot be opened), registers every host method and installs
    // the transport for CJavaHelper.
    void start(const Setup& setup);
    // Uninstalls the transport and closes the note player.
    void stop();
    // Advances ads and toasts; called once per frame on the main thread.
    void update(float dt);
    // Window minimised / restored: notes pause and resume with the music.
    void onBackground();
    void onForeground();

    // Shows a toast for a few seconds (alerts, message boxes).
    void showToast(const std::string& text);

    InProcessHostTransport& transport() { return m_transport; }
    AdSimulator* ads() { return m_ads.get(); }
    NotePlayer& notePlayer() { return m_notes; }
    const std::deque<Toast>& toasts() const { return m_toasts; }

private:
    void registerFunctionLibrary();
    void registerRewardedAds();
    void registerNotePlayer();
    void log(const std::string& line) const;

    Setup m_setup;
    InProcessHostTransport m_transport;
    NotePlayer m_notes;
    std::unique_ptr<AdSimulator> m_ads;
    std::unique_ptr<Analytics> m_analytics;
    std::deque<Toast> m_toasts;  // oldest first; at most a few
    bool m_started = false;
};
