// The MIDI converter shared by the game and midi2song: which voice is the
// melody, chords, drums, tempo changes as chapters, the grid, thinning of
// passages too fast to tap, and the files that give no song.
#include <gtest/gtest.h>

#include "MidiBytes.h"
#include "songs/midi/MidiFile.h"
#include "songs/midi/MidiSongConverter.h"

namespace {

using miditest::Track;

struct Converted {
    bool ok = false;
    midi::SongSource source;
    std::string error;
    midi::ReadProblem readProblem = midi::ReadProblem::None;
    midi::ConvertProblem convertProblem = midi::ConvertProblem::None;
};

Converted convert(const std::string& bytes, midi::ConvertOptions options = {}) {
    Converted out;
    midi::MidiSong song;
    out.ok = midi::readMidi(bytes, song, out.error, &out.readProblem) &&
             midi::convertMidi(song, options, out.source, out.error, &out.convertProblem);
    return out;
}

// Tokens that sound (not rests) in a line.
size_t soundingTokens(const std::string& line) {
    size_t count = 0;
    for (size_t at = 0; at < line.size(); at = line.find(',', at) + 1) {
        if (line.compare(at, 2, "O[") != 0) {
            ++count;
        }
        if (line.find(',', at) == std::string::npos) {
            break;
        }
    }
    return line.empty() ? 0 : count;
}

// Every main (or second) token of the song, in order.
std::string allOf(const midi::SongSource& source, bool main) {
    std::string out;
    for (const auto& chapter : source.chapters) {
        for (const auto& period : chapter.periods) {
            const std::string& line = main ? period.main : period.second;
            if (!line.empty()) {
                out += (out.empty() ? "" : ",") + line;
            }
        }
    }
    return out;
}

TEST(MidiConverter, TheMostTrebleVoiceIsTheMelodyAndTheRestTheSecondLine) {
    // Format 1: the bass track comes first and has more notes; the melody
    // track has fewer, but they are the treble ones.
    Track bass, melody;
    for (int i = 0; i < 8; ++i) {
        bass.note(uint32_t(i) * 240, 240, 36 + (i % 2) * 7);
    }
    melody.note(0, 960, 76).note(960, 960, 79);
    Converted c = convert(miditest::file(1, {bass, melody}));
    ASSERT_TRUE(c.ok) << c.error;
    EXPECT_EQ(allOf(c.source, true), "e2[J],g2[J]");
    EXPECT_EQ(allOf(c.source, false), "C-0[L],G-0[L],C-0[L],G-0[L],C-0[L],G-0[L],C-0[L],G-0[L]");

    // Format 0: voices are channels; drums (channel 10) play high notes but
    // are never the melody and are left out altogether.
    Track one;
    one.note(0, 960, 76, 0).note(960, 960, 79, 0).note(0, 1920, 48, 3);
    for (int i = 0; i < 16; ++i) {
        one.note(uint32_t(i) * 120, 60, 81, midi::kDrumChannel);
    }
    c = convert(miditest::file(0, {one}));
    ASSERT_TRUE(c.ok) << c.error;
    EXPECT_EQ(allOf(c.source, true), "e2[J],g2[J]");
    EXPECT_EQ(allOf(c.source, false), "c[I]");
}

TEST(MidiConverter, BothHandsOnOneChannelSplitAtMiddleC) {
    // A piano piece on one channel: right-hand quarters with a chord, and a
    // left hand of half notes and an eighth between the right hand's notes.
    Track piano;
    piano.note(0, 480, 72).chord(480, 480, {76, 79}).note(960, 960, 74);
    piano.note(0, 960, 48).note(960, 480, 43).note(1680, 240, 55);
    Converted c = convert(miditest::file(0, {piano}));
    ASSERT_TRUE(c.ok) << c.error;
    EXPECT_EQ(allOf(c.source, true), "c2[K],(g2&e2)[K],d2[J]");
    EXPECT_EQ(allOf(c.source, false), "c[J],G-0[K],O[L],g[L]");

    // Alone and all low, a voice is still the melody.
    Track low;
    low.note(0, 480, 48).note(480, 480, 43);
    c = convert(miditest::file(0, {low}));
    ASSERT_TRUE(c.ok) << c.error;
    EXPECT_EQ(soundingTokens(allOf(c.source, true)), 2u);
}

TEST(MidiConverter, ChordsStayChordsAndOnsetsLandOnTheGrid) {
    Track melody;
    melody.chord(0, 480, {60, 64, 67});
    melody.note(482, 470, 72);  // a little late and short: still the second beat
    Converted c = convert(miditest::file(0, {melody}));
    ASSERT_TRUE(c.ok) << c.error;
    EXPECT_EQ(allOf(c.source, true), "(g1&e1&c1)[K],c2[K]");
}

TEST(MidiConverter, TempoChangesStartChaptersAtTheNearestBar) {
    Track conductor, melody;
    // 120, then 90 from a little before bar 3, then 90 again (no new chapter).
    conductor.tempo(0, 120).tempo(3 * 1920 - 30, 90).tempo(4 * 1920, 90);
    for (int i = 0; i < 24; ++i) {
        melody.note(uint32_t(i) * 480, 480, 72);
    }
    Converted c = convert(miditest::file(1, {conductor, melody}));
    ASSERT_TRUE(c.ok) << c.error;
    ASSERT_EQ(c.source.chapters.size(), 2u);
    EXPECT_EQ(c.source.chapters[0].bpm, 120);
    EXPECT_EQ(c.source.chapters[1].bpm, 90);
    // Three bars at 120 (two periods, the second one bar long), three at 90.
    EXPECT_EQ(c.source.chapters[0].periods.size(), 2u);
    EXPECT_EQ(c.source.chapters[0].periods[1].main, "c2[K],c2[K],c2[K],c2[K]");
    EXPECT_EQ(c.source.chapters[1].periods.size(), 2u);
}

TEST(MidiConverter, TapsTooCloseTogetherMoveToTheSecondLine) {
    // 32nd notes: at 120 every other one is kept as a tile (a 16th apart);
    // at 60 all of them are (an eighth of a second apart).
    const struct {
        int bpm;
        size_t mainNotes;
    } cases[] = {{120, 8}, {60, 16}, {240, 4}};
    for (const auto& [bpm, mainNotes] : cases) {
        Track conductor, melody;
        conductor.tempo(0, bpm);
        for (int i = 0; i < 16; ++i) {
            melody.note(uint32_t(i) * 60, 60, 72 + i % 5);
        }
        Converted c = convert(miditest::file(1, {conductor, melody}));
        ASSERT_TRUE(c.ok) << c.error;
        const std::string main = allOf(c.source, true);
        const std::string second = allOf(c.source, false);
        EXPECT_EQ(soundingTokens(main), mainNotes) << bpm << ": " << main;
        // Nothing is lost: the notes not tapped sound in the second line.
        EXPECT_EQ(soundingTokens(second), 16 - mainNotes) << bpm << ": " << second;
    }
}

TEST(MidiConverter, LongNotesAreCutAtThePeriodAndCrownsFollowTheLength) {
    Track melody;
    melody.note(0, 480, 72).note(480, 1920 * 6, 74);  // held for six bars
    Converted c = convert(miditest::file(0, {melody}));
    ASSERT_TRUE(c.ok) << c.error;
    EXPECT_EQ(c.source.chapters[0].periods[0].main, "c2[K],d2[IJK]");
    // Tiles of two cells and more are held: 1 + their cells (2 and 14 here).
    EXPECT_EQ(c.source.cleanScore, 18);
    EXPECT_EQ(c.source.crowns, (std::array<int, 3>{6, 12, 18}));
}

TEST(MidiConverter, FilesThatGiveNoSongSayWhy) {
    const std::string tune = miditest::tuneFormat1();
    Track drums;
    drums.note(0, 240, 36, midi::kDrumChannel).note(480, 240, 38, midi::kDrumChannel);
    Track fast, melody;
    fast.tempo(0, 3000);
    melody.note(0, 480, 72);
    Track far;
    far.note(0, 480, 72).note(480u * 4 * 2100, 480, 74);
    const struct {
        std::string bytes;
        midi::ReadProblem read;
        midi::ConvertProblem convert;
        const char* message;
    } cases[] = {
        {"just some text", midi::ReadProblem::NotMidi, {}, "not a MIDI file"},
        {tune.substr(0, tune.size() - 9), midi::ReadProblem::Damaged, {}, "is cut short"},
        {"MThd" + miditest::be(6, 4) + miditest::be(0, 2) + miditest::be(1, 2) +
             miditest::be(480, 2) + "MTrk" + miditest::be(3, 4) + std::string("\x00\x90\x3C", 3),
         midi::ReadProblem::Damaged,
         {},
         "ends inside an event"},
        {"MThd" + miditest::be(6, 4) + miditest::be(2, 2) + miditest::be(1, 2) +
             miditest::be(480, 2),
         midi::ReadProblem::Unsupported,
         {},
         "MIDI format 2 is not supported"},
        {"MThd" + miditest::be(6, 4) + miditest::be(7, 2) + miditest::be(1, 2) +
             miditest::be(480, 2),
         midi::ReadProblem::Damaged,
         {},
         "names format 7"},
        {"MThd" + miditest::be(6, 4) + miditest::be(0, 2) + miditest::be(1, 2) +
             miditest::be(0xE728, 2),
         midi::ReadProblem::Unsupported,
         {},
         "SMPTE time division"},
        {"MThd" + miditest::be(6, 4) + miditest::be(0, 2) + miditest::be(1, 2) + miditest::be(0, 2),
         midi::ReadProblem::Damaged,
         {},
         "0 ticks per beat"},
        {miditest::file(1, {Track{}}), {}, midi::ConvertProblem::NoNotes, "has no notes"},
        {miditest::file(0, {drums}), {}, midi::ConvertProblem::NoNotes, "apart from drums"},
        {miditest::file(1, {fast, melody}), {}, midi::ConvertProblem::Unplayable, "3000 beats"},
        {miditest::file(0, {far}), {}, midi::ConvertProblem::Unplayable, "longer than 2000 bars"},
    };
    for (const auto& test : cases) {
        Converted c = convert(test.bytes);
        EXPECT_FALSE(c.ok) << test.message;
        EXPECT_EQ(c.readProblem, test.read) << test.message;
        EXPECT_EQ(c.convertProblem, test.convert) << test.message;
        EXPECT_NE(c.error.find(test.message), std::string::npos) << c.error;
    }
}

}  // namespace
