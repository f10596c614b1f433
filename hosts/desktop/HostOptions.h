// Command-line options of the desktop host (corvelle --help lists them).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the simulated viewer does with a rewarded video, and how the host
// reports it: watched to its end, closed early, never reported, reported
// watched twice, reported watched only some seconds after the video closed,
// or clicked halfway and then watched.
enum class AdOutcome { Watch, Cancel, Never, Twice, Late, Click };

struct HostOptions {
    std::string dataDir;    // player data folder; empty = the engine's default
    std::string resources;  // packaged resource tree
    int windowWidth = 360;  // window frame size in pixels
    int windowHeight = 640;
    bool windowSizeGiven = false;  // --window was passed
    bool headless = false;         // offscreen renderer, silent audio
    int frames = -1;               // frames to run before quitting; -1 = until closed
    std::string screenshot;        // PNG written after the last frame; empty = none
    std::optional<uint32_t> seed;  // seed of the shared random engine
    std::string lang;              // device language override ("de", "zh-TW"); empty = environment
    std::optional<bool> adsAvailable;  // rewarded videos ready; unset = the settings file's value
    std::optional<bool> adsMethods;    // false: the host lacks the rewarded-video methods
    std::optional<AdOutcome> adsOutcome;  // what the viewer does with a video; unset = settings
    bool help = false;                    // --help: print usage and exit
    int songId = 0;                       // --song: start a run of this song; 0 = none
    bool autoplay = false;                // --autoplay: the built-in player plays runs
    int missAfterRows = -1;               // --miss-after: the player misses after N rows
    std::string theme;                    // --theme: colour theme name; empty = the stored one
    std::string keys;        // --keys: four lane key names ("D,F,J,K"); empty = the settings file's
    std::string replay;      // --replay: a replay file to play back; empty = none
    std::string shots;       // --shots: folder for a frame of each first-launch step; empty = none
    std::string importFile;  // --import: a MIDI file copied into "songs/"; empty = none
};

// Parses argv. Returns an error message for an unknown option or a bad
// value (and leaves `out` partly filled), or "" on success.
std::string parseHostOptions(int argc, const char* const* argv, HostOptions& out);
// The --help text.
std::string hostUsage();
// "watch" / "cancel" / "never" / "twice" / "late" / "click" -> outcome;
// nullopt for anything else.
std::optional<AdOutcome> parseAdOutcome(const std::string& text);
