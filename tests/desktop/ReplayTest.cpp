// The replay file format: what is written reads back the same (run-length
// frames included), and damaged, truncated, newer, oversized or foreign files
// are refused with a message saying why, leaving the reader's replay as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "hosts/desktop/Replay.h"
#include "hosts/desktop/ReplayRecorder.h"

namespace fs = std::filesystem;

namespace {

// Builds a replay that touches each part of the format: an event-free pair at both ends, an odd
// time step, and touch, key and host events. The seed lies above the signed 32-bit limit of
// 2147483647, so reading it as an int would fail.
Replay sample() {
    Replay r;
    r.songId = 9;
    r.songDigest = Replay::digest("a song file");
    r.seed = 4000000000u;
    r.theme = "pink";
    r.playedBefore = true;
    r.notesPreloaded = true;
    r.speed = 426.666656f;
    Replay::Event down;
    down.id = 1002;
    down.x = 450.5f;
    // The sum has no short decimal form, so it comes back equal only if enough digits are written.
    down.y = 0.1f + 160;
    Replay::Event up = down;
    up.phase = 2;
    Replay::Event back;
    back.kind = Replay::Event::Kind::Key;
    back.key = 6;
    back.pressed = true;
    Replay::Event report;
    report.kind = Replay::Event::Kind::Host;
    report.report = "onRewardedAdViewed";
    // The two leading frames share one "x2" line and so do the two trailing ones. The third has
    // the same time step but carries a touch, so it gets a line of its own.
    r.frames = {{1 / 60.0f, {}},
                {1 / 60.0f, {}},
                {1 / 60.0f, {down}},
                {0.0171f, {}},
                {1 / 60.0f, {up, back, report}},
                {1 / 60.0f, {}},
                {1 / 60.0f, {}}};
    r.result = Replay::Result{57, 1, 57, 58, "over"};
    return r;
}

// A scratch folder of the test's own, removed when it ends.
struct Scratch {
    // The test's name and the process ID keep folders apart when tests run side by side.
    // current_test_info() is null outside a running test, so a Scratch must be made inside a test
    // body.
    Scratch()
        : dir(fs::temp_directory_path() /
              ("corvelle-replay-test-" + std::to_string(getpid()) + "-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))) {
        fs::create_directories(dir);
    }
    ~Scratch() {
        std::error_code ec;
        // The error_code form does not throw on a file system error, which would end the program
        // if it left a destructor.
        fs::remove_all(dir, ec);
    }
    std::string file(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned.
        std::ofstream((dir / name).string(), std::ios::binary) << text;
        return (dir / name).string();
    }
    fs::path dir;
};

}  // namespace

TEST(Replay, WhatIsWrittenReadsBackTheSame) {
    const Replay r = sample();
    const std::string text = r.toText();
    // Event-free frames with one time step share a line.
    EXPECT_NE(text.find("dt 0.0166666675 x2\n"), std::string::npos) << text;
    Replay back;
    // An empty string means success; otherwise parse() returns the reason.
    ASSERT_EQ(Replay::parse(text, back), "");
    // Equal text alone would miss a field that toText() leaves out, so values are also compared
    // one by one below.
    EXPECT_EQ(back.toText(), text);
    EXPECT_EQ(back.seed, 4000000000u);
    EXPECT_EQ(back.speed, r.speed);  // floats round-trip exactly
    // The "x2" lines are expanded again: 2 + 1 + 1 + 1 + 2 frames.
    ASSERT_EQ(back.frames.size(), 7u);
    EXPECT_EQ(back.frames[3].dt, 0.0171f);
    ASSERT_EQ(back.frames[2].events.size(), 1u);
    EXPECT_EQ(back.frames[2].events[0].y, r.frames[2].events[0].y);
    EXPECT_EQ(back.frames[4].events[1].key, 6);
    EXPECT_EQ(back.frames[4].events[2].report, "onRewardedAdViewed");
    EXPECT_TRUE(back.notesPreloaded);
    ASSERT_TRUE(back.result.has_value());
    EXPECT_TRUE(*back.result == *r.result);

    Scratch scratch;
    // The file already exists, so save() also has to replace one.
    const std::string path = scratch.file("run.txt", "");
    ASSERT_TRUE(r.save(path));
    Replay loaded;
    EXPECT_EQ(Replay::load(path, loaded), "");
    EXPECT_EQ(loaded.toText(), text);
}

TEST(Replay, BadFilesAreRefusedWithTheReason) {
    const std::string good = sample().toText();
    auto without = [&](const std::string& piece) {
        std::string t = good;
        // A piece that is not found gives npos, and erase() then throws. A case that no longer
        // matches the format therefore stops the test instead of parsing an undamaged file;
        // replaced() works the same way.
        t.erase(t.find(piece), piece.size());
        return t;
    };
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", "", "empty file"},
        {"another file", "hello\n", "not a replay"},
        {"a newer format", replaced("corvelle-replay 1", "corvelle-replay 2"),
         "made by a newer Corvelle (format 2"},
        {"cut in the header", good.substr(0, good.find("speed")), "truncated: the header ends"},
        {"cut in the frames", good.substr(0, good.find("touch ended")), "truncated: 4 of 7 frames"},
        {"no end mark", without("end\n"), "truncated"},
        {"a damaged touch", replaced("touch began 1002", "touch began x1002"),
         "line 11: bad touch"},
        {"a damaged time step", replaced("dt 0.0171", "dt -1"), "bad time step"},
        {"more frames than announced", replaced("frames 7", "frames 5"), "more frames than"},
        {"a bad song digest", replaced("song 9 ", "song 9 zz"), "line 2: bad \"song\" line"},
        {"a song ID past an int", replaced("song 9 ", "song 2147483648 "),
         "line 2: bad \"song\" line"},
        {"fields out of order", replaced("seed", "sead"), "line 3: expected \"seed\""},
        {"a view too small", replaced("view 360 640", "view 3 640"), "line 7: bad \"view\" line"},
        {"text after the end", good + "dt 1\n", "text after \"end\""},
        {"an unknown line", replaced("result", "resalt"), "unknown line \"resalt\""},
        {"a bad host report", replaced("host onRewardedAdViewed", "host on-Viewed"),
         "bad host report"},
    };
    for (const Case& c : cases) {
        Replay out = sample();
        // The case texts do not use 77, so a parser that filled in the replay before failing would
        // show up here.
        out.songId = 77;
        const std::string reason = Replay::parse(c.text, out);
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": \"" << reason << "\"";
        EXPECT_EQ(out.songId, 77) << c.what << ": the refused file changed the replay";
    }
}

TEST(Replay, MissingAndOversizedFilesAreRefusedUnread) {
    Replay out;
    EXPECT_EQ(Replay::load("/nonexistent/run.txt", out), "no such file");
    Scratch scratch;
    const std::string path = scratch.file("big.txt", "");
    // Resizing grows the file without writing its content, to one byte past the limit.
    fs::resize_file(path, Replay::kMaxFileBytes + 1);
    EXPECT_EQ(Replay::load(path, out), "too large for a replay");
    // A folder is refused with the same message as a missing file.
    EXPECT_EQ(Replay::load(fs::path(path).parent_path().string(), out), "no such file");
}

// The replays folder keeps the newest files by time, whatever their names
// say, and nothing else in it is touched.
TEST(Replay, OnlyTheNewestReplaysAreKept) {
    Scratch scratch;
    const auto now = fs::file_time_type::clock::now();
    // Three more than the 50 that are kept.
    for (int i = 0; i < 53; ++i) {
        // Names sort opposite to age: replay-00 is the newest.
        char name[32];
        std::snprintf(name, sizeof name, "replay-%02d.txt", i);
        fs::last_write_time(scratch.file(name, "x"), now - std::chrono::minutes(i));
    }
    // Each name nearly fits the replay pattern or misses it outright, and at 48 hours all are
    // older than the oldest replay at 52 minutes. Pruning by age alone would take them first.
    const std::string others[] = {"notes.txt", "replay-99.bin", "old-replay-98.txt"};
    for (const std::string& other : others) {
        fs::last_write_time(scratch.file(other, "mine"), now - std::chrono::hours(48));
    }

    ReplayRecorder::prune(scratch.dir.string(), ReplayRecorder::kKept);
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(scratch.dir)) {
        left.insert(entry.path().filename().string());
    }
    EXPECT_EQ(left.size(), 50u + 3u);
    for (const char* gone : {"replay-50.txt", "replay-51.txt", "replay-52.txt"}) {
        EXPECT_EQ(left.count(gone), 0u) << gone;
    }
    // The oldest replay still within the 50, numbers 00 to 49, which checks the limit from the
    // other side.
    EXPECT_EQ(left.count("replay-49.txt"), 1u);
    for (const std::string& other : others) {
        EXPECT_EQ(left.count(other), 1u) << other;
    }

    // A folder with fewer, or none at all, is left as it is.
    ReplayRecorder::prune(scratch.dir.string(), ReplayRecorder::kKept);
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.dir), fs::directory_iterator{}), 53);
    // There is nothing to compare here: the call passes by returning without an exception.
    ReplayRecorder::prune((scratch.dir / "missing").string(), ReplayRecorder::kKept);
}
