// Parsing of the desktop host's command line.
#include "hosts/desktop/HostOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <utility>

namespace {

// A whole-string decimal number in [lo, hi], or nullopt.
std::optional<long long> parseNumber(const std::string& text, long long lo, long long hi) {
    // Without this test an empty text would pass as 0: strtoll would leave end on the terminator
    // and set no error.
    if (text.empty()) {
        return std::nullopt;
    }
    // strtoll sets errno on overflow but does not clear it on success, so an old error would make
    // a good number fail.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // Text left after the digits is refused, so "12x" is no number. An overflowing value is caught
    // through errno, since strtoll then returns the nearest limit, which could lie inside the
    // range.
    if (errno != 0 || *end != '\0' || value < lo || value > hi) {
        return std::nullopt;
    }
    return value;
}

using Setter = std::function<std::string(const std::string& value, HostOptions& out)>;

// Every option that takes a value, and how it is stored.
const std::map<std::string, Setter>& valueOptions() {
    // Built on the first call and shared afterwards, so iterators into it stay valid for the
    // parser. A setter returns an empty string on success or the message to show, which
    // parseHostOptions passes on unchanged.
    static const std::map<std::string, Setter> options = {
        {"--data-dir",
         [](const std::string& v, HostOptions& o) {
             // An empty value is accepted here, as it means the same as leaving the option out:
             // the engine's default folder.
             o.dataDir = v;
             return std::string();
         }},
        {"--resources",
         [](const std::string& v, HostOptions& o) {
             o.resources = v;
             return std::string();
         }},
        {"--window",
         [](const std::string& v, HostOptions& o) {
             // Splits at the first x of either case: "360x640" gives 360 and 640. In "360x640x2"
             // the second part is "640x2", which parseNumber refuses.
             const size_t x = v.find_first_of("xX");
             if (x == std::string::npos) {
                 return std::string("--window wants WxH, e.g. 360x640");
             }
             auto w = parseNumber(v.substr(0, x), 64, 16384);
             auto h = parseNumber(v.substr(x + 1), 64, 16384);
             if (!w || !h) {
                 return std::string("--window wants WxH with sizes from 64 to 16384");
             }
             // The fields are written after both numbers have passed, so a bad height does not
             // leave a new width behind.
             o.windowWidth = static_cast<int>(*w);
             o.windowHeight = static_cast<int>(*h);
             o.windowSizeGiven = true;
             return std::string();
         }},
        {"--frames",
         [](const std::string& v, HostOptions& o) {
             // 0 is a valid count and differs from the default of -1, which means running until
             // the window is closed. The upper limit keeps the cast to int exact.
             auto n = parseNumber(v, 0, 100000000);
             if (!n) {
                 return std::string("--frames wants a whole number of frames >= 0");
             }
             o.frames = static_cast<int>(*n);
             return std::string();
         }},
        {"--screenshot",
         [](const std::string& v, HostOptions& o) {
             o.screenshot = v;
             return std::string();
         }},
        {"--shots",
         [](const std::string& v, HostOptions& o) {
             // An empty string in this field means "no frames", so "--shots=" would otherwise be
             // dropped without a word. The same reason holds for --replay, --theme and --import.
             if (v.empty()) {
                 return std::string("--shots wants a folder");
             }
             o.shots = v;
             return std::string();
         }},
        {"--seed",
         [](const std::string& v, HostOptions& o) {
             // The upper limit is the largest uint32_t, so the cast below loses nothing.
             auto n = parseNumber(v, 0, 0xFFFFFFFFLL);
             if (!n) {
                 return std::string("--seed wants a number from 0 to 4294967295");
             }
             o.seed = static_cast<uint32_t>(*n);
             return std::string();
         }},
        {"--lang",
         [](const std::string& v, HostOptions& o) {
             // Checks the length and not whether the language exists; a code may have up to 16
             // characters.
             if (v.empty() || v.size() > 16) {
                 return std::string("--lang wants a language code such as en or zh-TW");
             }
             o.lang = v;
             return std::string();
         }},
        {"--ads",
         [](const std::string& v, HostOptions& o) {
             // Three words feed two fields: the first two say whether a video is ready, while
             // "missing" says the host has no such methods and leaves adsAvailable as it was.
             if (v == "available") {
                 o.adsAvailable = true;
             } else if (v == "unavailable") {
                 o.adsAvailable = false;
             } else if (v == "missing") {
                 o.adsMethods = false;
             } else {
                 return std::string("--ads wants available, unavailable or missing");
             }
             return std::string();
         }},
        {"--keys",
         [](const std::string& v, HostOptions& o) {
             o.keys = v;  // checked against the scancode names at start
             return std::string();
         }},
        {"--replay",
         [](const std::string& v, HostOptions& o) {
             if (v.empty()) {
                 return std::string("--replay wants a replay file");
             }
             o.replay = v;
             return std::string();
         }},
        {"--ads-outcome",
         [](const std::string& v, HostOptions& o) {
             // The parser's nullopt goes straight into the field, where it also means "not given",
             // so one test serves for the error.
             o.adsOutcome = parseAdOutcome(v);
             return o.adsOutcome
                        ? std::string()
                        : std::string(
                              "--ads-outcome wants watch, cancel, never, twice, late or click");
         }},
        {"--song",
         [](const std::string& v, HostOptions& o) {
             // Up to the own songs' IDs (the player's MIDI files), which use
             // the top of the int range.
             auto n = parseNumber(v, 1, std::numeric_limits<int>::max());
             // 0 is refused because songId uses it for "no song".
             if (!n) {
                 return std::string("--song wants a song ID, a whole number from 1");
             }
             o.songId = static_cast<int>(*n);
             return std::string();
         }},
        {"--miss-after",
         [](const std::string& v, HostOptions& o) {
             // 0 is allowed and counts as given; the check at the end of parseHostOptions tells it
             // from the default of -1.
             auto n = parseNumber(v, 0, 100000000);
             if (!n) {
                 return std::string("--miss-after wants a whole number of rows >= 0");
             }
             o.missAfterRows = static_cast<int>(*n);
             return std::string();
         }},
        {"--theme",
         [](const std::string& v, HostOptions& o) {
             if (v.empty()) {
                 return std::string("--theme wants a theme name such as black");
             }
             o.theme = v;
             return std::string();
         }},
        {"--import",
         [](const std::string& v, HostOptions& o) {
             if (v.empty()) {
                 return std::string("--import wants a MIDI file, e.g. piece.mid");
             }
             o.importFile = v;
             return std::string();
         }},
    };
    return options;
}

}  // namespace

std::optional<AdOutcome> parseAdOutcome(const std::string& text) {
    static const std::pair<const char*, AdOutcome> kOutcomes[] = {
        {"watch", AdOutcome::Watch}, {"cancel", AdOutcome::Cancel}, {"never", AdOutcome::Never},
        {"twice", AdOutcome::Twice}, {"late", AdOutcome::Late},     {"click", AdOutcome::Click}};
    // The comparison is exact, so "Watch" or "watch " gives nullopt.
    for (const auto& [name, outcome] : kOutcomes) {
        if (text == name) {
            return outcome;
        }
    }
    return std::nullopt;
}

// Options are applied from left to right as they are read, so an error leaves the earlier ones
// stored in out. The first error ends the parsing.
std::string parseHostOptions(int argc, const char* const* argv, HostOptions& out) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Help does not stop the loop, so a bad option after it is still reported as an error. The
        // caller has to look at both the result and out.help.
        if (arg == "--help" || arg == "-h") {
            out.help = true;
            continue;
        }
        if (arg == "--headless") {
            out.headless = true;
            continue;
        }
        if (arg == "--autoplay") {
            out.autoplay = true;
            continue;
        }
        std::string value;
        bool inlineValue = false;
        const size_t eq = arg.find('=');
        // Both "--song 5" and "--song=5" work. The split is at the first equals sign, so
        // "--data-dir=/a=b" keeps "/a=b" as its value. The plain flags were compared before this,
        // so "--headless=1" ends as an unknown option.
        if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            // Needed because the value itself may be empty: "--lang=" has been given a value, and
            // the next argument must not be taken for it.
            inlineValue = true;
        }
        auto it = valueOptions().find(arg);
        if (it == valueOptions().end()) {
            return "unknown option " + arg + " (see --help)";
        }
        if (!inlineValue) {
            if (i + 1 >= argc) {
                return arg + " needs a value (see --help)";
            }
            // The next argument is taken whatever it looks like, and moving i past it keeps the
            // loop from reading it as an option.
            value = argv[++i];
        }
        std::string error = it->second(value, out);
        if (!error.empty()) {
            return error;
        }
    }
    // Checked after the loop so that the order does not matter: "--miss-after 5 --autoplay" is as
    // good as the reverse.
    if (out.missAfterRows >= 0 && !out.autoplay) {
        return "--miss-after is for the built-in player: add --autoplay";
    }
    if (!out.shots.empty() && !out.autoplay) {
        return "--shots is for the built-in player's first-launch walk: add --autoplay";
    }
    return "";
}

// This text is kept by hand: an option added to valueOptions or to the parser's flags does not
// appear here by itself, and the defaults named here, such as 360x640, repeat those in
// HostOptions.
std::string hostUsage() {
    return "usage: corvelle [options]\n"
           "  --data-dir DIR        player data folder (settings store, analytics.jsonl)\n"
           "  --resources DIR       packaged resource tree (default: the build's res tree,\n"
           "                        or $CORVELLE_RESOURCES)\n"
           "  --window WxH          window size in pixels (default 360x640)\n"
           "  --headless            offscreen renderer and silent audio, no display needed\n"
           "  --frames N            run N frames, then quit\n"
           "  --screenshot FILE     write the last frame as PNG\n"
           "  --seed N              seed of the game's random numbers\n"
           "  --lang CODE           device language (en, de, zh-TW, ...)\n"
           "  --ads available|unavailable|missing\n"
           "                        whether rewarded videos are ready to show (missing: the\n"
           "                        host lacks the rewarded-video methods altogether)\n"
           "  --ads-outcome watch|cancel|never|twice|late|click\n"
           "                        what the simulated viewer does with a rewarded video and\n"
           "                        how it is reported: watched, closed early, no report,\n"
           "                        reported watched twice, reported late, clicked then watched\n"
           "  --song ID             a run of the song with that ID, once the game has loaded\n"
           "  --autoplay            a built-in player plays every run perfectly\n"
           "  --miss-after N        with --autoplay: the player misses after N rows\n"
           "  --shots DIR           with --autoplay: a PNG of each step of the first-launch\n"
           "                        walk (consent, first song, gift, ...) in DIR; a headless\n"
           "                        walk ends at the home scene\n"
           "  --theme NAME          colour theme: black, pink, yellow, violet, blue, cyan,\n"
           "                        green (kept as the player's choice)\n"
           "  --keys A,B,C,D        the four lane keys, by SDL scancode name (default D,F,J,K;\n"
           "                        else the settings file's [keys])\n"
           "  --replay FILE         play a recorded run back (replays/ in the data folder)\n"
           "                        and print its score, crowns, tiles and tap margins\n"
           "  --import FILE.mid     copy a MIDI file into the songs folder of the data folder:\n"
           "                        it is one of your own songs in the song list from now on\n"
           "  --help                this text\n";
}
