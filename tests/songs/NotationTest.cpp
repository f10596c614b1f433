// Token grammar and key table of the note notation.
#include <gtest/gtest.h>

#include <set>

#include "songs/SlotPool.h"
#include "songs/SongNotation.h"
#include "songs/SongNoteModel.h"
#include "songs/SongTestSupport.h"

namespace {

// One token and the parse expected from it; a chord's length is its number of names, while a glide
// of several names has length 1.
struct TokenCase {
    const char* token;
    std::vector<std::string> names;
    int length;
    int beats;
    bool gliding;
};

TEST(Notation, TokensParseAsTheGameReadsThem) {
    // The duration letters double from O = 1 up to G = 256 and are added together: [KL] is 16 + 8
    // = 24, and all nine give 511. An unknown letter such as X adds nothing.
    const TokenCase cases[] = {
        {"e1[L]", {"e1"}, 1, 8, false},
        {"(c&#d)[KL]", {"c", "#d"}, 2, 24, false},
        {"O[M]", {"mute"}, 1, 4, false},
        {"c1~d1~e1[L]", {"c1", "d1", "e1"}, 1, 8, true},
        {"[L]", {}, 0, 8, false},
        {"c1[LX]", {"c1"}, 1, 8, false},
        {"<x>c1[L]", {"c1"}, 1, 8, false},
        {"c1<x>[L]", {}, 0, 8, false},
        {"(c1&e1&g1)[K]", {"c1", "e1", "g1"}, 3, 16, false},
        {"A-1[GHIJKLMNO]", {"A-1"}, 1, 511, false},
        {"(c&)[L]", {"c", ""}, 2, 8, false},  // an empty name is still appended
        {"c1[L]d1", {"c1"}, 1, 8, false},     // a name pending at the end is dropped
        {"mute[L]", {"mute"}, 1, 8, false},
        {"", {}, 0, 0, false},
    };
    for (const TokenCase& c : cases) {
        songs::ParsedToken parsed = songs::parseToken(c.token);
        EXPECT_EQ(parsed.names, c.names) << c.token;
        EXPECT_EQ(parsed.length, c.length) << c.token;
        EXPECT_EQ(parsed.beats, c.beats) << c.token;
        EXPECT_EQ(parsed.gliding, c.gliding) << c.token;
    }
}

TEST(Notation, DurationSumsStopAtTheirCeilingInsteadOfOverflowing) {
    const std::string manyG(8388608 + 10, 'G');  // 2^23 G letters reach 2^31 units
    EXPECT_EQ(songs::durationOfLetters(manyG), songs::kMaxDurationUnits);
    EXPECT_EQ(songs::parseToken("c1[" + manyG + "]").beats, songs::kMaxDurationUnits);
    EXPECT_EQ(SongNoteModel::getDurationByChar(manyG), songs::kMaxDurationUnits);
    EXPECT_EQ(songs::durationOfLetters(std::string(1000, 'O')), 1000);  // below it: exact
}

// Notes share the parse of earlier notes with the same text: tokens that
// differ only late, only in length, or past their first 16 bytes must still
// each get their own, before and after the shared store has grown.
TEST(Notation, NotesOfLookAlikeTokensKeepTheirOwnParse) {
    std::vector<std::string> tokens = {
        "",
        "a",
        "[L]",
        "d[L]",
        "c1[L]",
        "c1[K]",
        "c1[LL]",
        "(c1&e1)[L]",
        "(c1&e1)[K]",
        "(c1&e1&g1)[KL]",
        "(c1&e1&g1&b1)[L]",
        "(c1&e1&g1&b1)[K]",
        "(c1&e1&g1&b1&d2)[L]",
        "(c1&e1&g1&b1&d2)[K]",
        "(c1&e1&g1&b1&d2&f2)[L]",
        "c1~d1~e1~f1~g1~a1[L]",
    };
    const char* const keys[] = {"c", "#d", "e1", "f2", "#g-1", "A-0", "b3"};
    for (int i = 0; i < 300; ++i) {
        tokens.push_back("(" + std::string(keys[i % 7]) + "&" + keys[i / 7 % 7] + ")[" +
                         std::string("GHIJKLMNO").substr(i / 49 % 9, 1 + i % 3) + "]");
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (const std::string& token : tokens) {
            SongNoteModel* note = SongNoteModel::parse(token);
            songs::ParsedToken expected = songs::parseToken(token);
            EXPECT_EQ(note->getNoteStr(), token);
            EXPECT_EQ(songtest::namesOf(note), expected.names) << token;
            EXPECT_EQ(note->getNoteBeats(), expected.beats) << token;
            EXPECT_EQ(note->getLength(), float(expected.length)) << token;
            EXPECT_EQ(note->getIsGliding(), expected.gliding) << token;
            note->release();
        }
    }
}

// Past the cache's few thousand distinct texts a token is parsed for its
// note alone; the note and its copies still read it, and the parse goes with
// the last of them.
TEST(Notation, TokensBeyondTheCacheStillParse) {
    std::vector<SongNoteModel*> notes;
    for (int i = 0; i < 5000; ++i) {
        const std::string token = "(c1&e" + std::to_string(i) + ")[L]";
        SongNoteModel* note = SongNoteModel::parse(token);
        SongNoteModel* copy = SongNoteModel::parse("c1[L]");
        copy->copyFrom(*note);
        note->release();  // the copy keeps the parse
        EXPECT_EQ(copy->getNoteStr(), token);
        EXPECT_EQ(songtest::namesOf(copy),
                  (std::vector<std::string>{"c1", "e" + std::to_string(i)}));
        EXPECT_EQ(copy->getNoteBeats(), 8);
        notes.push_back(copy);
    }
    for (SongNoteModel* note : notes) {
        note->release();
    }
}

// The room made ready as the catalogue loads is filled in order: tokens
// cached into it, and more beyond it, each keep their own parse.
TEST(Notation, TokensCachedIntoReservedRoomKeepTheirParse) {
    SongNoteModel::reserveMemory();
    SongNoteModel::reserveMemory();  // a second call changes nothing
    std::vector<std::pair<std::string, SongNoteModel*>> notes;
    for (int i = 0; i < 300; ++i) {
        const std::string token = "(e1&g" + std::to_string(i) + ")[K]";
        notes.emplace_back(token, SongNoteModel::parse(token));
    }
    for (auto& [token, note] : notes) {
        EXPECT_EQ(note->getNoteStr(), token);
        EXPECT_EQ(songtest::namesOf(note), songs::parseToken(token).names) << token;
        SongNoteModel* again = SongNoteModel::parse(token);
        EXPECT_EQ(again->getNoteStr(), token);
        EXPECT_EQ(again->getNoteBeats(), 16);
        again->release();
        note->release();
    }
}

TEST(SlotPool, AReservedFirstBlockIsCutInOrderThenTheNextBlockFollows) {
    songs::SlotPool<16, 8, 4> pool;
    pool.reserveTouched(10);
    auto* first = static_cast<char*>(pool.take());
    for (int i = 1; i < 10; ++i) {
        EXPECT_EQ(static_cast<char*>(pool.take()), first + ptrdiff_t(16) * i);
    }
    char* next = static_cast<char*>(pool.take());
    EXPECT_TRUE(next < first || next >= first + 160);
    pool.give(first);
    EXPECT_EQ(pool.take(), first);
    pool.reserveTouched(100);  // a block exists: nothing changes
    EXPECT_EQ(static_cast<char*>(pool.take()), next + 16);
}

TEST(Notation, KeyTableHasItsFixedOrder) {
    const std::pair<const char*, int> cases[] = {
        {"A-2", 0},    {"#A-2", 2},  {"C-1", 3}, {"#D-1", 14}, {"C-0", 15},
        {"B-0", 26},   {"c", 27},    {"f", 30},  {"#f", 36},   {"#a", 38},
        {"c1", 39},    {"#a1", 50},  {"c2", 51}, {"#a4", 86},  {"c5", 87},
        {"empty", 88}, {"mute", 89}, {"X9", -1}, {"C", -1},    {" c1", -1},
    };
    for (const auto& [name, index] : cases) {
        EXPECT_EQ(songs::findKeyIndex(name), index) << name;
    }
    std::set<std::string_view> unique(songs::keyTable().begin(), songs::keyTable().end());
    EXPECT_EQ(unique.size(), size_t(songs::kKeyCount));
}

TEST(Notation, EveryPianoKeyHasOneNameAndPitch) {
    std::set<int> pitches;
    for (std::string_view name : songs::keyTable()) {
        int midi = songs::midiNoteOfKey(name);
        // The table also holds rest names, which have no pitch and must stay out of the set.
        if (songs::isRestName(name)) {
            EXPECT_EQ(midi, -1);
            continue;
        }
        // Going from name to pitch and back must return the same name, so two keys cannot share a
        // pitch.
        EXPECT_EQ(songs::keyOfMidiNote(midi), name);
        pitches.insert(midi);
    }
    // 88 distinct pitches between 21 and 108 leave no gap, since 108 - 21 + 1 = 88.
    EXPECT_EQ(pitches.size(), 88u);
    EXPECT_EQ(*pitches.begin(), 21);
    EXPECT_EQ(*pitches.rbegin(), 108);
    EXPECT_EQ(songs::midiNoteOfKey("c1"), 60);
    EXPECT_EQ(songs::midiNoteOfKey("#F-1"), 30);
    // One below the lowest key yields an empty name.
    EXPECT_EQ(songs::keyOfMidiNote(20), "");
}

}  // namespace
