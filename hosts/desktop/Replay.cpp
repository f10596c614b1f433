// The replay text format: reading, writing and its refusals.
#include "hosts/desktop/Replay.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// First word of the file. toText() writes it and parse() compares it as one whitespace-separated
// word, so it must hold no space.
constexpr const char* kMagic = "corvelle-replay";
// Bounds both the header's frame count and one repeat count, because a single short line such as
// "dt 0.02 x2000000" expands into that many frames in memory.
constexpr size_t kMaxFrames = 2000000;  // over nine hours at 60 frames a second
constexpr size_t kMaxEventsPerFrame = 4096;
// The index is the number kept in Event::phase, which ReplayPlayer casts straight to the engine's
// touch code, so the order matters as much as the words.
constexpr const char* kPhases[] = {"began", "moved", "ended", "cancelled"};

// Nine significant digits bring back the identical float: 1/60 is written as 0.0166666675.
// ReplayPlayer depends on this when it compares the start speed with !=.
std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));  // round-trips a float
    return text;
}

// The words of one line.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string word;
    // Splits at any run of white space, so a carriage return at the end of a line vanishes and
    // files with CRLF line ends still parse.
    while (in >> word) {
        out.push_back(word);
    }
    return out;
}

// Accepts a word only when all of it is a decimal number within lo..hi, both included. On failure
// *out keeps its former value.
bool toInt(const std::string& text, long long lo, long long hi, long long* out) {
    // An empty text has to be refused here: strtoll would leave end on the terminator and the
    // check below would take it for a 0.
    if (text.empty()) {
        return false;
    }
    // strtoll sets errno on overflow but doesn't clear it on success, so a stale value would
    // refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // "12x" stops at the x and "abc" stops at its first letter, so neither leaves end on the
    // terminator.
    if (errno != 0 || *end != '\0' || v < lo || v > hi) {
        return false;
    }
    *out = v;
    return true;
}

bool toFloat(const std::string& text, float* out) {
    if (text.empty()) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    // strtof also reads "inf" and "nan" without an error, hence the separate test for a finite
    // value.
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) {
        return false;
    }
    *out = v;
    return true;
}

// Must mirror the key branch of parse(), which turns the two names back into 6 and 15 and reads
// other keys as numbers from 0 to 1000.
std::string keyName(int key) {
    if (key == 6) {
        return "back";
    }
    if (key == 15) {
        return "menu";
    }
    return std::to_string(key);
}

}  // namespace

std::string Replay::digest(const std::string& bytes) {
    uint64_t h = 1469598103934665603ull;
    // The bytes are taken as unsigned, since a negative char would be sign-extended and flip the
    // upper bits of h as well.
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // Sixteen digits and the terminator. The zero padding matters, because parse() refuses a song
    // digest that isn't exactly 16 characters long.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// Writes the header in the one order parse() accepts. For the text to be read back, theme must be
// a single word of 1 to 32 characters, songId at least 1 and songDigest 16 lower-case hex digits.
std::string Replay::toText() const {
    std::ostringstream out;
    out << kMagic << " " << kFormatVersion << "\n";
    out << "song " << songId << " " << songDigest << "\n";
    out << "seed " << seed << "\n";
    out << "theme " << theme << "\n";
    out << "played " << (playedBefore ? 1 : 0) << "\n";
    out << "preloaded " << (notesPreloaded ? 1 : 0) << "\n";
    out << "view " << viewWidth << " " << viewHeight << "\n";
    out << "speed " << number(speed) << "\n";
    // Counts frames, not "dt" lines; parse() compares it with the number it has after expanding
    // the repeats.
    out << "frames " << frames.size() << "\n";
    // Frames without events that share a time step are written as one line.
    for (size_t i = 0; i < frames.size();) {
        const Frame& f = frames[i];
        // Events go before their frame's "dt" line, as parse() collects events until a "dt" line
        // closes the frame.
        for (const Event& e : f.events) {
            if (e.kind == Event::Kind::Touch) {
                out << "touch " << kPhases[e.phase] << " " << e.id << " " << number(e.x) << " "
                    << number(e.y) << "\n";
            } else if (e.kind == Event::Kind::Key) {
                out << "key " << keyName(e.key) << " " << (e.pressed ? "down" : "up") << "\n";
            } else {
                out << "host " << e.report << "\n";
            }
        }
        size_t run = 1;
        // Only the first frame of a run may have events. Three frames of 0.5 s with a touch in the
        // first become a touch line and "dt 0.5 x3"; a touch in the second would end the run at
        // one, so that it stands before its own "dt" line.
        while (i + run < frames.size() && frames[i + run].events.empty() &&
               frames[i + run].dt == f.dt) {
            ++run;
        }
        out << "dt " << number(f.dt);
        if (run > 1) {
            out << " x" << run;
        }
        out << "\n";
        i += run;
    }
    if (result) {
        out << "result score " << result->score << " crowns " << result->crowns << " tiles "
            << result->tiles << " rows " << result->rows << " state " << result->state << "\n";
    }
    // Lets parse() tell a complete file from one cut off at a line break.
    out << "end\n";
    return out.str();
}

// Fills a local Replay and moves it to `out` only after the last check, so a refused text leaves
// `out` as it was.
std::string Replay::parse(const std::string& text, Replay& out) {
    Replay r;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    auto at = [&](const std::string& why) { return "line " + std::to_string(lineNo) + ": " + why; };

    // Header: the magic and version, then the fields in their order.
    if (!std::getline(in, line)) {
        return "empty file (not a replay)";
    }
    ++lineNo;
    std::vector<std::string> w = words(line);
    long long v = 0;
    if (w.size() != 2 || w[0] != kMagic) {
        return "not a replay (it does not start with \"corvelle-replay\")";
    }
    if (!toInt(w[1], 1, 1000000, &v)) {
        return at("bad format version \"" + w[1] + "\"");
    }
    // Tested before any field is read, so a newer format gets this message and not a complaint
    // about a line this version doesn't know. Equal or lower versions go on.
    if (v > kFormatVersion) {
        return "made by a newer Corvelle (format " + w[1] + "; this one reads up to " +
               std::to_string(kFormatVersion) + ")";
    }
    // Each field must appear once and in this order; toText() has to be changed along with this
    // list.
    const char* fields[] = {"song",      "seed", "theme", "played",
                            "preloaded", "view", "speed", "frames"};
    long long frameCount = 0;
    for (const char* field : fields) {
        if (!std::getline(in, line)) {
            return "truncated: the header ends before \"" + std::string(field) + "\"";
        }
        ++lineNo;
        w = words(line);
        if (w.empty() || w[0] != field) {
            return at("expected \"" + std::string(field) + "\"");
        }
        const std::string f = field;
        bool ok = false;
        if (f == "song") {
            // Only lower-case hex passes, as ReplayPlayer::prepare() compares digests as plain
            // strings. The id is stored even when the check fails, which has no effect because r
            // is dropped on the return below.
            ok = w.size() == 3 && toInt(w[1], 1, 0x7FFFFFFF, &v) && w[2].size() == 16 &&
                 w[2].find_first_not_of("0123456789abcdef") == std::string::npos;
            r.songId = static_cast<int>(v);
            if (ok) {
                r.songDigest = w[2];
            }
        } else if (f == "seed") {
            ok = w.size() == 2 && toInt(w[1], 0, 0xFFFFFFFFll, &v);
            r.seed = static_cast<uint32_t>(v);
        } else if (f == "theme") {
            ok = w.size() == 2 && w[1].size() <= 32;
            if (ok) {
                r.theme = w[1];
            }
        } else if (f == "played" || f == "preloaded") {
            ok = w.size() == 2 && (w[1] == "0" || w[1] == "1");
            (f == "played" ? r.playedBefore : r.notesPreloaded) = ok && w[1] == "1";
        } else if (f == "view") {
            long long h = 0;
            ok = w.size() == 3 && toInt(w[1], 64, 16384, &v) && toInt(w[2], 64, 16384, &h);
            r.viewWidth = static_cast<int>(v);
            r.viewHeight = static_cast<int>(h);
        } else if (f == "speed") {
            ok = w.size() == 2 && toFloat(w[1], &r.speed) && r.speed >= 0;
        } else {
            ok = w.size() == 2 && toInt(w[1], 0, static_cast<long long>(kMaxFrames), &frameCount);
        }
        if (!ok) {
            return at("bad \"" + f + "\" line");
        }
    }

    // Body: events and frames, then the result and the end mark.
    std::vector<Event> pending;
    // Memory set aside on the header's word alone stops at 1,048,576 frames; a longer recording
    // grows the vector as its frames are read.
    r.frames.reserve(static_cast<size_t>(std::min<long long>(frameCount, 1 << 20)));
    bool ended = false;
    while (std::getline(in, line)) {
        ++lineNo;
        w = words(line);
        // Comes before the "end" check, so a blank line is refused after the end mark too. The
        // newline that closes "end" itself yields no further line.
        if (w.empty()) {
            return at("empty line");
        }
        if (ended) {
            return at("text after \"end\"");
        }
        if (w[0] == "touch") {
            Event e;
            e.kind = Event::Kind::Touch;
            // Stays -1 when the word matches no phase, which the check below refuses.
            e.phase = -1;
            for (int p = 0; p < 4; ++p) {
                if (w.size() > 1 && w[1] == kPhases[p]) {
                    e.phase = p;
                }
            }
            if (w.size() != 5 || e.phase < 0 || !toInt(w[2], -(1ll << 40), 1ll << 40, &v) ||
                !toFloat(w[3], &e.x) || !toFloat(w[4], &e.y)) {
                return at("bad touch");
            }
            e.id = v;
            pending.push_back(e);
        } else if (w[0] == "key") {
            Event e;
            e.kind = Event::Kind::Key;
            if (w.size() != 3 || (w[2] != "down" && w[2] != "up")) {
                return at("bad key");
            }
            if (w[1] == "back") {
                e.key = 6;
            } else if (w[1] == "menu") {
                e.key = 15;
            } else if (toInt(w[1], 0, 1000, &v)) {
                e.key = static_cast<int>(v);
            } else {
                return at("bad key");
            }
            e.pressed = w[2] == "down";
            pending.push_back(e);
        } else if (w[0] == "host") {
            Event e;
            e.kind = Event::Kind::Host;
            // Checks only the shape of the name. Whether such a report exists comes out when
            // ReplayPlayer::dispatch() hands it on.
            if (w.size() != 2 || w[1].size() > 40 ||
                w[1].find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ") !=
                    std::string::npos) {
                return at("bad host report");
            }
            e.report = w[1];
            pending.push_back(e);
        } else if (w[0] == "dt") {
            Frame f;
            long long run = 1;
            if (w.size() < 2 || w.size() > 3 || !toFloat(w[1], &f.dt) || f.dt < 0 || f.dt > 10) {
                return at("bad time step");
            }
            // The count follows the x, so "x3" gives 3 and a lone "x" is refused. "x1" is accepted
            // although toText() doesn't write it.
            if (w.size() == 3 &&
                (w[2].size() < 2 || w[2][0] != 'x' ||
                 !toInt(w[2].substr(1), 1, static_cast<long long>(kMaxFrames), &run))) {
                return at("bad repeat count");
            }
            // Checked before the run is expanded: with 100 frames announced and 98 read, "x3"
            // would make 101 and is refused without adding one.
            if (static_cast<long long>(r.frames.size()) + run > frameCount) {
                return at("more frames than the header's " + std::to_string(frameCount));
            }
            if (pending.size() > kMaxEventsPerFrame) {
                return at("too many events before one frame");
            }
            f.events = std::move(pending);
            // A moved-from vector has no guaranteed content, so it is emptied before it collects
            // the next frame's events.
            pending.clear();
            r.frames.push_back(std::move(f));
            // Starts at 1 because the frame that carries the events is already in the list; the
            // repeats get the same time step and no events.
            for (long long k = 1; k < run; ++k) {
                r.frames.push_back(Frame{r.frames.back().dt, {}});
            }
        } else if (w[0] == "result") {
            Result res;
            long long n[4] = {};
            const char* names[] = {"score", "crowns", "tiles", "rows"};
            // Eleven words: "result", four name and number pairs, then "state" and its value. In
            // the loop below, k = 1 reads "crowns" from word 3 and its number from word 4.
            bool ok = w.size() == 11 && w[9] == "state" &&
                      (w[10] == "over" || w[10] == "left" || w[10] == "playing");
            for (int k = 0; ok && k < 4; ++k) {
                ok = w[1 + 2 * k] == names[k] && toInt(w[2 + 2 * k], -1, 1ll << 31, &n[k]);
            }
            if (!ok || r.result) {
                return at("bad result");
            }
            res.score = static_cast<int>(n[0]);
            res.crowns = static_cast<int>(n[1]);
            res.tiles = static_cast<int>(n[2]);
            res.rows = static_cast<int>(n[3]);
            res.state = w[10];
            r.result = res;
        } else if (w[0] == "end") {
            if (w.size() != 1) {
                return at("bad end");
            }
            ended = true;
        } else {
            return at("unknown line \"" + w[0] + "\"");
        }
    }
    // Also refuses events that no "dt" line follows, since they belong to no frame.
    if (!ended || !pending.empty() || static_cast<long long>(r.frames.size()) != frameCount) {
        return "truncated: " + std::to_string(r.frames.size()) + " of " +
               std::to_string(frameCount) + " frames and no end mark";
    }
    out = std::move(r);
    return "";
}

std::string Replay::load(const std::string& path, Replay& out) {
    std::error_code ec;
    // Turns away directories and devices as well as missing paths; with the error code overload a
    // failure doesn't throw.
    if (!std::filesystem::is_regular_file(path, ec)) {
        return "no such file";
    }
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        return "cannot read it";
    }
    // Compared before the file is opened, so an oversized one is never loaded. Exactly 64 MiB
    // still passes.
    if (size > kMaxFileBytes) {
        return "too large for a replay";
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return "cannot read it";
    }
    std::ostringstream text;
    // An empty file inserts nothing and leaves the text empty, which parse() reports as an empty
    // file.
    text << file.rdbuf();
    return parse(text.str(), out);
}

bool Replay::save(const std::string& path) const {
    // Sits beside the target, so the rename stays in one directory and an existing replay isn't
    // touched while the new text is being written.
    const std::string temporary = path + ".part";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file) {
            return false;
        }
        file << toText();
        // Pushes buffered bytes out so that a full disk shows in the check below, before the
        // rename. The enclosing block then closes the stream.
        file.flush();
        if (!file) {
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
    }
    return !ec;
}
