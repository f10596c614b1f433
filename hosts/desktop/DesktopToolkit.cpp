// Handlers of the desktop host toolkit.
#include "hosts/desktop/DesktopToolkit.h"

#include <filesystem>

#include "engine/engine.h"
#include "engine/platform/MessageBox.h"
#include "hosts/desktop/Browser.h"
#include "platform/CJavaHelper.h"
#include "platform/HostCallbacks.h"
#include "platform/HostClasses.h"

namespace {

constexpr float kToastSeconds = 2.5f;  // how long an alert stays up
constexpr size_t kMaxToasts = 3;       // older toasts make room

const std::string& textArg(const HostArgs& args, size_t i) {
    static const std::string empty;
    // get_if gives null for an argument of another type, so a wrong type is treated like a missing
    // one and reads as empty text. The result refers into args or to the static string; it must
    // not be kept longer than args.
    const std::string* text = i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
    return text ? *text : empty;
}

bool boolArg(const HostArgs& args, size_t i) {
    const bool* flag = i < args.size() ? std::get_if<bool>(&args[i]) : nullptr;
    // A missing argument or one of another type reads as false, and intArg() below gives 0 in the
    // same cases.
    return flag != nullptr && *flag;
}

int intArg(const HostArgs& args, size_t i) {
    const int* n = i < args.size() ? std::get_if<int>(&args[i]) : nullptr;
    return n ? *n : 0;
}

}  // namespace

DesktopToolkit::~DesktopToolkit() {
    // An earlier explicit stop() makes this a no-op, since m_started is false by then.
    stop();
}

void DesktopToolkit::log(const std::string& line) const {
    if (m_setup.logCalls) {
        // The line is passed as an argument, not as the format, because it can hold text from the
        // game in which a percent sign would be read as a format directive.
        ENGINE_LOG_INFO("host", "%s", line.c_str());
    }
}

void DesktopToolkit::start(const Setup& setup) {
    m_setup = setup;
    NotePlayer::Config notes = setup.notes;
    // The samples are looked up in the resource folder, whatever folder the caller's note settings
    // name.
    notes.samplesDir = setup.resources;
    // A device that cannot be opened does not stop the start: the note handlers test isOpen() and
    // the game goes on without notes.
    if (!m_notes.open(notes)) {
        log("note player: " + m_notes.lastError() + " (notes stay silent)");
    }
    // The callbacks are matched to the fields of Reports by position, so their order counts. They
    // capture this, as the handlers registered below do, so the toolkit must stay at the same
    // address for as long as they can be called.
    m_ads = std::make_unique<AdSimulator>(setup.ads, AdSimulator::Reports{
                                                         [this] {
                                                             log("banner shown");
                                                             HostCallbacks::onBannerShow();
                                                         },
                                                         [this] {
                                                             log("interstitial closed");
                                                             HostCallbacks::onInterstitialClosed();
                                                         },
                                                         [this] {
                                                             log("rewarded video watched");
                                                             HostCallbacks::onRewardedAdViewed();
                                                         },
                                                         [this] {
                                                             log("rewarded video cancelled");
                                                             HostCallbacks::onRewardedAdCanceled();
                                                         },
                                                         [this] {
                                                             log("rewarded video clicked");
                                                             HostCallbacks::onRewardedAdClicked();
                                                         },
                                                     });
    m_analytics = std::make_unique<Analytics>(
        (std::filesystem::path(setup.dataDir) / "analytics.jsonl").string());
    registerFunctionLibrary();
    // With this setting off, the rewarded methods have no entry in the transport at all, which
    // imitates a host that lacks them; it differs from a host that has them but no video to show.
    if (setup.ads.rewardedMethods) {
        registerRewardedAds();
    } else {
        log("rewarded: the host has no rewarded-video methods");
    }
    registerNotePlayer();
    // SDL's message box over the window; headless runs (no box) get a toast.
    m_transport.setMessageBoxHandler([this](const std::string& message, const std::string& title) {
        log("message box: " + title + ": " + message);
        if (!engine::messageBox(message, title)) {
            // The toast has one line for both parts: title "Song" and message "Locked" become
            // "Song: Locked", and without a title the message stands alone.
            showToast(title.empty() ? message : title + ": " + message);
        }
    });
    // The transport is installed after all methods are registered, so the game cannot reach a
    // half-filled table.
    CJavaHelper::setTransport(&m_transport);
    m_started = true;
}

void DesktopToolkit::stop() {
    if (!m_started) {
        return;
    }
    // Only this toolkit's own transport is taken out; if another one has been installed since, it
    // stays in place.
    if (CJavaHelper::getTransport() == &m_transport) {
        CJavaHelper::setTransport(nullptr);
    }
    m_notes.close();
    m_started = false;
}

void DesktopToolkit::registerFunctionLibrary() {
    const std::string lib = kHostFunctionLibrary;
    auto reg = [&](const char* method, const char* signature, InProcessHostTransport::Handler h) {
        m_transport.registerMethod(lib, method, signature, std::move(h));
    };
    reg("alert", "(Ljava/lang/String;)V", [this](const HostArgs& a) {
        log("alert: " + textArg(a, 0));
        showToast(textArg(a, 0));
        return HostValue{};
    });
    reg("doRate", "()V", [this](const HostArgs&) {
        log("doRate: store page " + m_setup.storePageUrl);
        // The request is logged in any case; only a host allowed to open a browser goes on to
        // start one.
        if (m_setup.openBrowser) {
            const std::string error = openInBrowser(m_setup.storePageUrl);
            if (!error.empty()) {
                log("doRate: " + error);
            }
        }
        return HostValue{};
    });
    reg("doShowFullAd", "(Z)V", [this](const HostArgs& a) {
        log(std::string("doShowFullAd(") + (boolArg(a, 0) ? "true" : "false") + ")");
        // The flag is only logged; the interstitial is requested from the simulator in the same
        // way for true and false.
        m_ads->showInterstitial();
        return HostValue{};
    });
    reg("doRequestFullAd", "()V", [this](const HostArgs&) {
        log("doRequestFullAd");
        m_ads->requestInterstitial();
        return HostValue{};
    });
    reg("startLoadAds", "()V", [this](const HostArgs&) {
        log("banner: startLoadAds");
        m_ads->startLoadBanner();
        return HostValue{};
    });
    reg("setBannerIsTop", "(Z)V", [this](const HostArgs& a) {
        log(std::string("setBannerIsTop(") + (boolArg(a, 0) ? "true" : "false") + ")");
        m_ads->setBannerAtTop(boolArg(a, 0));
        return HostValue{};
    });
    reg("setBannerVisible", "(Z)V", [this](const HostArgs& a) {
        log(std::string("setBannerVisible(") + (boolArg(a, 0) ? "true" : "false") + ")");
        m_ads->setBannerVisible(boolArg(a, 0));
        return HostValue{};
    });
    reg("doEventByName", "(Ljava/lang/String;)V", [this](const HostArgs& a) {
        log("event " + textArg(a, 0));
        // An event without a number is recorded with nullopt, which keeps it apart from one whose
        // number is 0. A failed write is logged and the game is not told.
        if (!m_analytics->record(textArg(a, 0), std::nullopt, engine::Clock::now())) {
            log("analytics: cannot write " + m_analytics->path());
        }
        return HostValue{};
    });
    reg("doEventVaule", "(Ljava/lang/String;I)V", [this](const HostArgs& a) {
        log("event " + textArg(a, 0) + " = " + std::to_string(intArg(a, 1)));
        if (!m_analytics->record(textArg(a, 0), intArg(a, 1), engine::Clock::now())) {
            log("analytics: cannot write " + m_analytics->path());
        }
        return HostValue{};
    });
    reg("openWebUrl", "(Ljava/lang/String;)V", [this](const HostArgs& a) {
        const std::string& url = textArg(a, 0);
        log("openWebUrl " + url);
        // The address is tested before the browser setting is looked at, so a headless run logs a
        // refusal just as a windowed one does.
        if (!isOpenableWebUrl(url)) {
            log("openWebUrl: refused, not an http or https address");
        } else if (m_setup.openBrowser) {
            const std::string error = openInBrowser(url);
            if (!error.empty()) {
                log("openWebUrl: " + error);
            }
        }
        return HostValue{};
    });
}

void DesktopToolkit::registerRewardedAds() {
    const std::string lib = kHostRewardedAdsLibrary;
    m_transport.registerMethod(lib, "startLoadAds", "()V", [this](const HostArgs&) {
        log("rewarded: startLoadAds");
        m_ads->startLoadRewarded();
        return HostValue{};
    });
    m_transport.registerMethod(lib, "isRewardedAdLoaded", "()Z", [this](const HostArgs&) {
        const bool loaded = m_ads->isRewardedLoaded();
        log(std::string("rewarded: isRewardedAdLoaded -> ") + (loaded ? "true" : "false"));
        // The only handler here that returns a value: its signature promises a boolean, so the
        // result must be built from a bool.
        return HostValue(loaded);
    });
    m_transport.registerMethod(lib, "showReardedAd", "()V", [this](const HostArgs&) {
        log("rewarded: showReardedAd");
        m_ads->showRewarded();
        return HostValue{};
    });
}

void DesktopToolkit::registerNotePlayer() {
    const std::string lib = kHostSoundNotePlayer;
    m_transport.registerMethod(lib, "startPreload", "()V", [this](const HostArgs&) {
        log("notes: startPreload");
        if (!m_notes.isOpen()) {
            // Without a device there is nothing to load; the game may still go on.
            HostCallbacks::onPreloadCompleted();
            return HostValue{};
        }
        m_notes.startPreload([this](int loaded) {
            // The callback receives the number of samples loaded for the log alone; the game hears
            // of completion whatever that number is.
            log("notes: " + std::to_string(loaded) + " samples loaded");
            HostCallbacks::onPreloadCompleted();
        });
        return HostValue{};
    });
    m_transport.registerMethod(lib, "playSound", "(Ljava/lang/String;)V",
                               [this](const HostArgs& a) {
                                   // With no device open the call does nothing and logs nothing,
                                   // so a silent run does not fill the log with a line per note.
                                   if (m_notes.isOpen() && !m_notes.playSound(textArg(a, 0))) {
                                       log("notes: cannot play " + textArg(a, 0));
                                   }
                                   return HostValue{};
                               });
}

void DesktopToolkit::update(float dt) {
    // The simulator exists only after start(), so an earlier update just ages the toasts.
    if (m_ads) {
        m_ads->update(dt);
    }
    for (Toast& toast : m_toasts) {
        toast.remaining -= dt;
    }
    // Every toast starts with the same time and is added at the back, so the front one runs out
    // first and checking the front is enough. With steps of 0.5 s, a toast of 2.5 s goes at the
    // fifth update.
    while (!m_toasts.empty() && m_toasts.front().remaining <= 0) {
        m_toasts.pop_front();
    }
}

void DesktopToolkit::showToast(const std::string& text) {
    // Room is made before adding, so the list never exceeds three: a fourth alert pushes out the
    // oldest even if its time is not up.
    if (m_toasts.size() >= kMaxToasts) {
        m_toasts.pop_front();
    }
    m_toasts.push_back({text, kToastSeconds});
}

void DesktopToolkit::onBackground() {
    log("background");
    // Only the notes are paused here; the ad and toast timers move solely through update(), by the
    // time it is given.
    if (m_notes.isOpen()) {
        m_notes.pauseAll();
    }
}

void DesktopToolkit::onForeground() {
    log("foreground");
    if (m_notes.isOpen()) {
        m_notes.resumeAll();
    }
}
