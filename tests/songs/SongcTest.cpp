// The song compiler: sound sources compile to Base64 files; each broken
// source of the table is rejected with its exact message and nothing is written.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Runs the songc executable as a child process over a scratch folder and checks its exit status,
// its printed text and the files it leaves. The string builders nest: kTitles goes into entry(),
// entries go into list(), and song() makes the song file that an entry names. Their default output
// is sound, and the rejection tests break one thing in it or put a whole broken text in its place.
// A test has to write the list and the song files before it calls run(), because songc reads them
// from disk.
const char* const kTitles =
    R"("nameEN":"Ode","nameCN":"颂","nameTW":"頌","nameFR":"Ode","nameIT":"Ode","nameDE":"Ode",)"
    R"("nameES":"Oda","nameNL":"Ode","nameRU":"Ода","nameKR":"송가","nameJP":"歌","nameHU":"Óda",)"
    R"("namePT":"Ode","nameAR":"نشيد","nameNO":"Ode","namePL":"Oda","nameVN":"Ca","nameTH":"เพลง")";

// extra goes straight after the last title, which has no comma behind it, so non-empty text has to
// bring its own leading comma, as in ,"new":1. id and index are separate parameters so that a test
// can repeat one while the other stays unique.
std::string entry(const std::string& extra, int id = 1, int index = 1,
                  const std::string& name = "ode.json") {
    return "{\"index\":" + std::to_string(index) + ",\"id\":" + std::to_string(id) +
           ",\"name\":\"" + name +
           "\",\"lock_type\":0,\"unlock_val\":0,\"difficult\":1.0,\"crowns\":[10,20,30]," +
           kTitles + extra + "}";
}

std::string list(const std::string& entries) {
    return "{\"song_list\":[" + entries + "]}";
}

// The argument becomes the third period of the second chapter, behind a sound chapter and two
// sound periods. Places in the messages count from 1, so a fault in it is reported under "chapter
// 2: period 3"; a compiler that mixed up the counters or counted from 0 would print something
// else.
std::string song(const std::string& secondChapterPeriods) {
    return R"({"chapters":[{"bpm":90,"baseBeats":16,"periods":[{"main":"e1[L],d1[L]","second":"c[K]"}]},)"
           R"({"bpm":100,"baseBeats":16,"periods":[{"main":"c1[L]","second":""},{"main":"c1[L]","second":""},)" +
           secondChapterPeriods + "]}]}";
}

class Songc : public ::testing::Test {
protected:
    // The folder name can repeat from one run to the next, so leftovers are removed first. Only
    // song is created here: out has to come from songc itself, which lets a test take a missing
    // out as proof that nothing was written.
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("songc_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "song");
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // The path is relative to the scratch folder and its parent must exist, since ofstream creates
    // no folders. The stream is a temporary, so the text is flushed and closed when the statement
    // ends, before run() starts the compiler.
    void write(const fs::path& path, const std::string& text) {
        std::ofstream(m_dir / path, std::ios::binary) << text;
    }

    // Runs songc over the fixture; returns its exit status and fills output.
    int run(std::string& output) {
        // 2>&1 joins the error stream to the output, so the tests find a message whichever stream
        // songc prints it to.
        std::string command = std::string(SONGC_EXE) + " --list " +
                              (m_dir / "song_list.json").string() + " --songs " +
                              (m_dir / "song").string() + " --out " + (m_dir / "out").string() +
                              " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        char buffer[512];
        output.clear();
        // fread returns 0 at the end of the stream, which ends the loop. Reading to the end before
        // pclose also keeps the child from blocking on a full pipe while the test waits for it.
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) {
            output.append(buffer, n);
        }
        // pclose waits for the child and returns a wait status, not the exit code; WEXITSTATUS
        // takes the code out of it.
        int status = pclose(pipe);
        return WEXITSTATUS(status);
    }

    fs::path m_dir;
};

TEST_F(Songc, SoundSourcesCompileToBase64) {
    write("song_list.json", list(entry("")));
    write("song/ode.json", song(R"({"main":"c1[L]","second":""})"));
    std::string output;
    // An assertion, not an expectation: without a successful run the files read below would not be
    // there. The output is shown because it holds the reason for a failure.
    ASSERT_EQ(run(output), 0) << output;
    std::ifstream in(m_dir / "out/song/ode.json");
    std::string encoded((std::istreambuf_iterator<char>(in)), {});
    // Base64 turns 3 bytes into 4 characters. The opening {"chapters": is 12 bytes, so it fills
    // exactly 16 characters and the comparison does not depend on the byte that follows.
    EXPECT_EQ(encoded.substr(0, 16), "eyJjaGFwdGVycyI6");  // {"chapters":
    EXPECT_TRUE(fs::exists(m_dir / "out/data/song_list.data"));
}

struct BrokenSong {
    const char* periods;  // the third period of chapter 2
    const char* message;
};

TEST_F(Songc, BrokenSongsAreRejectedWithTheirPlace) {
    // A token is the text between two commas, quoted in the message as written. Spaces are not
    // trimmed: in "c1[L], d1[L]" the second key is ' d1' with its blank, and so is unknown. Empty
    // pieces are not reported as tokens, so ",," gives "no main note" and not "no key name". A
    // fault in the second line is marked "second token", and leaving the member out differs from
    // giving it an empty text, which is sound.
    const BrokenSong cases[] = {
        {R"({"main":"X9[L]","second":""})",
         "song/ode.json: chapter 2: period 3: token 'X9[L]': unknown key 'X9'"},
        {R"({"main":"c1[L],d1","second":""})",
         "song/ode.json: chapter 2: period 3: token 'd1': no duration in brackets"},
        {R"({"main":"c1[LP]","second":""})",
         "song/ode.json: chapter 2: period 3: token 'c1[LP]': duration letter 'P' is not one of G "
         "H I J K L M N O"},
        {R"({"main":"c1[L","second":""})",
         "song/ode.json: chapter 2: period 3: token 'c1[L': unclosed '['"},
        {R"({"main":"[L]","second":""})",
         "song/ode.json: chapter 2: period 3: token '[L]': no key name"},
        {R"({"main":"c1~d1~[L]","second":""})",
         "song/ode.json: chapter 2: period 3: token 'c1~d1~[L]': no key closed before the "
         "duration"},
        {R"({"main":"(c1&)[L]","second":""})",
         "song/ode.json: chapter 2: period 3: token '(c1&)[L]': empty key name"},
        {R"({"main":"c1[L]e1","second":""})",
         "song/ode.json: chapter 2: period 3: token 'c1[L]e1': text after the duration"},
        {R"({"main":"c1[]","second":""})",
         "song/ode.json: chapter 2: period 3: token 'c1[]': duration is 0 units"},
        {R"({"main":"c1[L], d1[L]","second":""})",
         "song/ode.json: chapter 2: period 3: token ' d1[L]': unknown key ' d1'"},
        {R"({"main":"c1[L]","second":"q[L]"})",
         "song/ode.json: chapter 2: period 3: second token 'q[L]': unknown key 'q'"},
        {R"({"main":",,","second":""})", "song/ode.json: chapter 2: period 3: no main note"},
        {R"({"main":3,"second":""})", "song/ode.json: chapter 2: period 3: main is not a string"},
        {R"({"main":"c1[L]"})", "song/ode.json: chapter 2: period 3: second is not a string"},
    };
    write("song_list.json", list(entry("")));
    for (const BrokenSong& c : cases) {
        // The same file is overwritten for each row, while the sound list stays in place, so the
        // song is the one broken input.
        write("song/ode.json", song(c.periods));
        std::string output;
        EXPECT_EQ(run(output), 1) << c.periods;
        // The added newline makes the message end its line, so extra words after the expected text
        // would fail the row.
        EXPECT_NE(output.find(std::string(c.message) + "\n"), std::string::npos)
            << "expected: " << c.message << "\ngot: " << output;
        // The rows share one folder, so an out folder left by one row would also fail the rows
        // after it.
        EXPECT_FALSE(fs::exists(m_dir / "out")) << c.periods;
    }
}

TEST_F(Songc, BrokenChaptersAndFilesAreRejected) {
    // These faults lie above the level of a token, so the place gets shorter: chapter, then file.
    // In the last row the text {"chapters":[ is 13 characters long, at offsets 0 to 12, so offset
    // 13 is the point where the input ends.
    const std::pair<std::string, const char*> cases[] = {
        {R"({"chapters":[{"bpm":0,"baseBeats":16,"periods":[{"main":"c1[L]","second":""}]}]})",
         "song/ode.json: chapter 1: bpm must be an integer above 0"},
        {R"({"chapters":[{"bpm":90,"baseBeats":0,"periods":[{"main":"c1[L]","second":""}]}]})",
         "song/ode.json: chapter 1: baseBeats must be a number above 0"},
        {R"({"chapters":[{"bpm":90,"baseBeats":16,"periods":[]}]})",
         "song/ode.json: chapter 1: periods must be a non-empty array"},
        {R"({"chapters":[]})", "song/ode.json: chapters must be a non-empty array"},
        {R"([1,2])", "song/ode.json: the root is not an object"},
        {R"({"chapters":[)", "song/ode.json: not valid JSON at offset 13: Invalid value."},
    };
    write("song_list.json", list(entry("")));
    for (const auto& [text, message] : cases) {
        write("song/ode.json", text);
        std::string output;
        EXPECT_EQ(run(output), 1) << text;
        EXPECT_NE(output.find(std::string(message) + "\n"), std::string::npos)
            << "expected: " << message << "\ngot: " << output;
    }
    std::string tooMany;
    // 401 notes is the smallest number above the limit of 400. The text ends in a comma, and the
    // expected count of 401 shows that the empty piece behind it is not counted as a note.
    for (int i = 0; i < 401; ++i) {
        tooMany += "c1[L],";
    }
    write("song/ode.json", song(R"({"main":")" + tooMany + R"(","second":""})"));
    std::string output;
    EXPECT_EQ(run(output), 1);
    EXPECT_NE(output.find("song/ode.json: chapter 2: period 3: main has 401 notes, more than 400"),
              std::string::npos)
        << output;
}

TEST_F(Songc, BrokenListsAreRejected) {
    // Both song files are sound and present, so the entries naming two.json can fail only for what
    // the list says.
    write("song/ode.json", song(R"({"main":"c1[L]","second":""})"));
    write("song/two.json", song(R"({"main":"c1[L]","second":""})"));
    // The first two rows repeat the id and the index in turn, with the other value unique. In the
    // fourth row the single song is a trial song, which is enough to make every song one.
    const std::pair<std::string, const char*> cases[] = {
        {list(entry("") + "," + entry("", 1, 2, "two.json")),
         "song_list.json: entry 2: id 1 is used twice"},
        {list(entry("") + "," + entry("", 2, 1, "two.json")),
         "song_list.json: entry 2: index 1 is used twice"},
        {list(entry(R"(,"new":1)")), "song_list.json: entry 1: 'new' must be true or false"},
        {list(entry(R"(,"trial":true)")), "song_list.json: every song is a trial song"},
        {list(entry("", 1, 1, "gone.json")),
         "song_list.json: id 1: song file 'song/gone.json' not found in"},
        {R"({"song_list":{}})",
         "song_list.json: the root must be an object with a \"song_list\" array"},
    };
    for (const auto& [text, message] : cases) {
        write("song_list.json", text);
        std::string output;
        EXPECT_EQ(run(output), 1) << text;
        // No newline is added here, unlike in the song tests: the message for gone.json goes on
        // after "not found in", so only its fixed beginning can be compared.
        EXPECT_NE(output.find(message), std::string::npos)
            << "expected: " << message << "\ngot: " << output;
    }
    // Members with a wrong value, each replacing the sound one.
    const std::pair<std::pair<std::string, std::string>, const char*> members[] = {
        {{"\"crowns\":[10,20,30]", "\"crowns\":[10,30,20]"},
         "song_list.json: entry 1: 'crowns' must be three rising integer scores"},
        {{"\"crowns\":[10,20,30]", "\"crowns\":[10,20]"},
         "song_list.json: entry 1: 'crowns' must be three rising integer scores"},
        {{"\"lock_type\":0", "\"lock_type\":4"},
         "song_list.json: entry 1: 'lock_type' must be 0, 1, 2 or 3"},
        {{"\"id\":1", "\"id\":\"1\""}, "song_list.json: entry 1: 'id' must be an integer"},
        {{"\"nameTH\":\"เพลง\"", "\"nameTH\":\"\""},
         "song_list.json: entry 1: 'nameTH' title is missing"},
        {{"\"difficult\":1.0", "\"difficult\":\"hard\""},
         "song_list.json: entry 1: 'difficult' must be a number of 0 or more"},
    };
    for (const auto& [swap, message] : members) {
        std::string text = list(entry(""));
        // Only the first match is replaced. If entry() changed and the text were no longer found,
        // replace would get npos and throw std::out_of_range, so a row cannot pass by testing an
        // unchanged list.
        text.replace(text.find(swap.first), swap.first.size(), swap.second);
        write("song_list.json", text);
        std::string output;
        EXPECT_EQ(run(output), 1) << swap.second;
        EXPECT_NE(output.find(message), std::string::npos)
            << "expected: " << message << "\ngot: " << output;
    }
}

}  // namespace
