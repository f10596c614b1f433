// midi2song: a small MIDI file written here becomes the expected song
// source; damaged files are refused with a message.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "MidiBytes.h"

namespace fs = std::filesystem;

namespace {

using miditest::be;
using miditest::varLen;

// The length field includes the four bytes of the end-of-track event appended here, so empty
// events give a track of length 4. The literal contains zero bytes and therefore needs its
// explicit size.
std::string track(const std::string& events) {
    return "MTrk" + be(uint32_t(events.size() + 4), 4) + events +
           std::string("\x00\xFF\x2F\x00", 4);
}

// wait is the gap since the previous event, so a value above 0 puts silence before the note.
// note(0, 60, 480) gives 00 90 3C 64 83 60 3C 00, where 83 60 is 480 as a variable-length number.
std::string note(uint32_t wait, int pitch, uint32_t length) {
    return varLen(wait) + std::string{char(0x90), char(pitch), char(100)} + varLen(length) +
           std::string{char(pitch), char(0)};  // running status, velocity 0 = off
}

// Tempo 100, 4/4; melody C D (quarters) E F (eighths), a quarter of silence,
// G A (halves); a bass track with a whole C and a whole C+G chord.
std::string smallPiece() {
    // A tempo event stores microseconds per quarter: 60000000 / 100 = 600000. In the time
    // signature the second number is a power of two, so 4 and 2 mean 4/4.
    std::string tempo = std::string("\x00\xFF\x51\x03", 4) + be(600000, 3) +
                        std::string("\x00\xFF\x58\x04\x04\x02\x18\x08", 8);
    // The ticks add up to 3840, two bars of 1920, the same as the bass below, so both voices end
    // together.
    std::string melody = note(0, 60, 480) + note(0, 62, 480) + note(0, 64, 240) + note(0, 65, 240) +
                         note(480, 67, 960) + note(0, 69, 960);
    // The second chord note starts at delta 0 under running status. The brace form keeps the zero
    // bytes that a plain literal would end at.
    std::string bass = note(0, 48, 1920) + varLen(0) + std::string{char(0x90), 48, 90} +
                       std::string{0, 55, 90} + varLen(1920) + std::string{char(0x80), 48, 0} +
                       std::string{0, char(0x80), 55, 0};
    return "MThd" + be(6, 4) + be(1, 2) + be(3, 2) + be(480, 2) + track(tempo) + track(melody) +
           track(bass);
}

// Merges stderr into the pipe so that refusal messages reach output, which is replaced on each
// call. The return value is the exit code taken out of the status from pclose.
int runTool(const std::string& command, std::string& output) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    char buffer[512];
    output.clear();
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) {
        output.append(buffer, n);
    }
    return WEXITSTATUS(pclose(pipe));
}

class Midi2song : public ::testing::Test {
protected:
    void SetUp() override {
        // The process ID keeps test programs running at the same time out of each other's folders.
        m_dir = fs::temp_directory_path() / ("midi2song_" + std::to_string(getpid()));
        fs::create_directories(m_dir / "song");
    }
    void TearDown() override { fs::remove_all(m_dir); }
    int convert(const std::string& bytes, std::string& output) {
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the tool starts. Each call overwrites the previous input.
        std::ofstream(m_dir / "in.mid", std::ios::binary) << bytes;
        return runTool(std::string(MIDI2SONG_EXE) + " " + (m_dir / "in.mid").string() + " " +
                           (m_dir / "song/piece.json").string(),
                       output);
    }
    fs::path m_dir;
};

TEST_F(Midi2song, ConvertsMelodyBassAndTempo) {
    std::string output;
    ASSERT_EQ(convert(smallPiece(), output), 0) << output;
    std::ifstream in(m_dir / "song/piece.json");
    // The extra parentheses keep this from being read as a function declaration.
    std::string json((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(json.find("\"bpm\": 100"), std::string::npos) << json;
    EXPECT_NE(json.find("\"baseBeats\": 16"), std::string::npos) << json;
    // At 480 ticks a quarter is K, 240 gives L and 960 gives J; the gap of 480 before the G
    // becomes the rest O[K].
    EXPECT_NE(json.find("\"main\": \"c1[K],d1[K],e1[L],f1[L],O[K],g1[J],a1[J]\""),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"second\": \"c[I],(g&c)[I]\""), std::string::npos) << json;

    // The converted source is accepted by the song compiler.
    std::ofstream(m_dir / "list.json")
        << R"({"song_list":[{"index":1,"id":1,"name":"piece.json","lock_type":0,"unlock_val":0,)"
           R"("difficult":1,"crowns":[1,2,3],"nameEN":"a","nameCN":"a","nameTW":"a","nameFR":"a",)"
           R"("nameIT":"a","nameDE":"a","nameES":"a","nameNL":"a","nameRU":"a","nameKR":"a",)"
           R"("nameJP":"a","nameHU":"a","namePT":"a","nameAR":"a","nameNO":"a","namePL":"a",)"
           R"("nameVN":"a","nameTH":"a"}]})";
    EXPECT_EQ(runTool(std::string(SONGC_EXE) + " --check --list " + (m_dir / "list.json").string() +
                          " --songs " + (m_dir / "song").string(),
                      output),
              0)
        << output;
}

TEST_F(Midi2song, RefusesDamagedFiles) {
    std::string piece = smallPiece();
    // Cutting 10 bytes leaves the last track shorter than its header states. The last case has a
    // correct length of 3, but its note-on lacks the velocity byte.
    const std::pair<std::string, const char*> cases[] = {
        {"RIFF....", "not a MIDI file"},
        {piece.substr(0, piece.size() - 10), "is cut short"},
        {"MThd" + be(6, 4) + be(2, 2) + be(1, 2) + be(480, 2), "MIDI format 2 is not supported"},
        {"MThd" + be(6, 4) + be(0, 2) + be(1, 2) + be(480, 2) + track(""), "the file has no notes"},
        {"MThd" + be(6, 4) + be(0, 2) + be(1, 2) + be(480, 2) + "MTrk" + be(3, 4) +
             std::string("\x00\x90\x3C", 3),
         "ends inside an event"},
    };
    for (const auto& [bytes, message] : cases) {
        std::string output;
        EXPECT_EQ(convert(bytes, output), 1) << message;
        EXPECT_NE(output.find(message), std::string::npos) << output;
    }
}

}  // namespace
