// A recorded run: what a run needs to be played again frame for frame (the
// song and a digest of its file, the random seed the run's board was made
// with, the theme, whether the song had been completed before, the tile
// speed it started at, whether the note samples were loaded, every frame's
// time step, the touches and keys given to the game before each frame and
// the host reports that ran in it), and how it ended. Stored as a small
// versioned text file (the format is described in the README); reading
// refuses a damaged, truncated or newer file with a message that says why.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Replay {
public:
    static constexpr int kFormatVersion = 1;
    // Files larger than this are refused unread.
    static constexpr uintmax_t kMaxFileBytes = 64u << 20;

    struct Event {
        enum class Kind { Touch, Key, Host };
        Kind kind = Kind::Touch;
        int phase = 0;       // touch: 0 began, 1 moved, 2 ended, 3 cancelled
        long long id = 0;    // touch id
        float x = 0, y = 0;  // touch point, design points
        int key = 0;         // key code (6 back, 15 menu)
        bool pressed = false;
        std::string report;  // host: the report's method name ("onPreloadCompleted")
    };
    struct Frame {
        float dt = 0;  // seconds
        // Touches and keys given to the game before the frame, and host
        // reports that ran during it.
        std::vector<Event> events;
    };
    struct Result {
        int score = 0;
        int crowns = 0;
        int tiles = 0;      // black tiles played
        int rows = 0;       // index of the last row played
        std::string state;  // "over" (miss or wrong touch), "left" or "playing"
        bool operator==(const Result& o) const {
            return score == o.score && crowns == o.crowns && tiles == o.tiles && rows == o.rows &&
                   state == o.state;
        }
    };

    int songId = 0;
    std::string songDigest;  // FNV-1a 64 of the song file, 16 hex digits
    uint32_t seed = 0;
    std::string theme = "black";
    bool playedBefore = false;
    bool notesPreloaded = false;  // the host had loaded the note samples
    int viewWidth = 360;          // the view's frame in pixels (its shape sets the board's)
    int viewHeight = 640;
    float speed = 0;  // tile speed at the start, points per second
    std::vector<Frame> frames;
    std::optional<Result> result;

    // The file's text.
    std::string toText() const;
    // Reads text; returns "" or why it is refused ("line 7: ...").
    static std::string parse(const std::string& text, Replay& out);
    // Reads a file; returns "" or why it is refused.
    static std::string load(const std::string& path, Replay& out);
    // Writes the file through a temporary name; false when it cannot.
    bool save(const std::string& path) const;

    // FNV-1a 64 of bytes as 16 lower-case hex digits.
    static std::string digest(const std::string& bytes);
};
