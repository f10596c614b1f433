// The pack of pre-decoded note samples: its reader against damaged and
// foreign files, the note player's fallback to decoding the MP3s, and that
// a note sounds the same PCM from the pack as decoded.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/testing/LogCapture.h"
#include "hosts/desktop/NotePlayer.h"
#include "hosts/desktop/NotePlayerPack.h"

namespace fs = std::filesystem;
using notepack::PackFormat;
using notepack::PackIndex;
using notepack::PackSource;

namespace {

// Writes the low `width` bytes of v, lowest first, so 0x8034 with width 2 becomes 34 80. Bytes are
// overwritten in place and nothing grows: at + width must lie within the vector. v is 64 bits wide
// so that the shift by 56 for the last byte of an 8-byte field is defined.
void putLe(std::vector<uint8_t>& bytes, size_t at, uint64_t v, int width) {
    for (int i = 0; i < width; ++i) {
        bytes[at + size_t(i)] = static_cast<uint8_t>(v >> (8 * i));
    }
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces any earlier content. The stream is a temporary that is closed at the end of the
// statement, so the bytes can be read back as soon as this returns.
void writeFile(const fs::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A pack of two short keys in the device format.
std::vector<uint8_t> smallPack() {
    // The two samples are filled with different bytes, 1 and 2, so a test can tell whose data an
    // offset leads to. Both lengths are whole frames of 4 bytes (16-bit stereo): 4000 is 1000
    // frames and 800 is 200.
    std::vector<PackSource> sources(2);
    sources[0].name = "c1.mp3";
    sources[0].sourceSize = 100;
    sources[0].sourceHash = 7;
    sources[0].pcm.assign(4000, 1);
    sources[1].name = "#c1.mp3";
    sources[1].pcm.assign(800, 2);
    std::vector<uint8_t> bytes;
    std::string error;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(notepack::buildPack(PackFormat{}, sources, bytes, error)) << error;
    return bytes;
}

// Where the index entries start, in the order the sources were given. The tests patch fields
// relative to these: the name in the first 32 bytes, the sample's offset at +48 and its length at
// +56, both 8 bytes wide.
constexpr size_t kEntry0 = notepack::kPackHeaderBytes;
constexpr size_t kEntry1 = notepack::kPackHeaderBytes + notepack::kPackEntryBytes;

}  // namespace

TEST(NotePackReader, ReadsWhatTheWriterWrote) {
    const std::vector<uint8_t> bytes = smallPack();
    PackIndex index;
    std::string error;
    ASSERT_TRUE(notepack::readPackIndex(bytes.data(), bytes.size(), index, error)) << error;
    EXPECT_EQ(index.format, PackFormat{});
    ASSERT_EQ(index.entries.size(), 2u);
    const notepack::PackEntry* sharp = index.find("#c1.mp3");
    ASSERT_NE(sharp, nullptr);
    EXPECT_EQ(sharp->length, 800u);
    EXPECT_EQ(sharp->offset % notepack::kPackAlignment, 0u);  // a note's pages are its own
    // The fill byte of the second source: the offset leads to its own PCM and not to that of
    // c1.mp3.
    EXPECT_EQ(bytes[sharp->offset], 2);
    EXPECT_EQ(index.find("c1.mp3")->sourceSize, 100u);
    EXPECT_EQ(index.find("c1.mp3")->sourceHash, 7u);
    // A name that is not in the pack gives null, which callers must check before use.
    EXPECT_EQ(index.find("d1.mp3"), nullptr);
}

TEST(NotePackReader, RefusesDamagedTruncatedAndForeignFiles) {
    using Bytes = std::vector<uint8_t>;
    struct Case {
        const char* what;
        // Spoils a valid pack in place.
        std::function<void(Bytes&)> damage;
        const char* reason;  // a fragment of the error
    };
    // Each case starts from a good pack and breaks as little as possible, so the expected fragment
    // shows which check refused it. The header fields patched are the version at 8, the rate at
    // 12, the sample format at 16, the channels at 18, the entry count at 20 and the file size at
    // 24. Lengths meant to fail on range stay whole frames: 1 << 20 is a multiple of 4, while 3998
    // is 999 frames and 2 bytes over.
    const Case cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }, "shorter than its header"},
        {"shorter than a header", [](Bytes& b) { b.resize(31); }, "shorter than its header"},
        {"a WAV file", [](Bytes& b) { std::memcpy(b.data(), "RIFF\x24\0\0\0WAVE", 12); },
         "not a sample pack"},
        {"a newer version", [](Bytes& b) { putLe(b, 8, 2, 4); }, "version 2"},
        {"cut short", [](Bytes& b) { b.resize(b.size() - 100); }, "truncated"},
        {"grown", [](Bytes& b) { b.resize(b.size() + 4096); }, "truncated"},
        {"no channels", [](Bytes& b) { putLe(b, 18, 0, 2); }, "unknown sample format"},
        {"a 52-bit format", [](Bytes& b) { putLe(b, 16, 0x8034, 2); }, "unknown sample format"},
        {"a rate of 1 Hz", [](Bytes& b) { putLe(b, 12, 1, 4); }, "unknown sample format"},
        {"four billion samples", [](Bytes& b) { putLe(b, 20, 0xFFFFFFFF, 4); }, "claims"},
        {"an index past the end",
         [](Bytes& b) {
             putLe(b, 20, 1000, 4);
             b.resize(9000);
             // The stored size must agree with the new 9000 bytes, or the file would be refused as
             // truncated before the index is looked at. An entry takes at least 64 bytes, so 1000
             // of them need 64000 or more.
             putLe(b, 24, b.size(), 8);
         },
         "runs past the end"},
        {"a sample past the end", [](Bytes& b) { putLe(b, kEntry1 + 56, 1 << 20, 8); },
         "outside the file"},
        {"a sample beyond the file", [](Bytes& b) { putLe(b, kEntry0 + 48, 1ULL << 40, 8); },
         "outside the file"},
        {"offset and length that wrap around",
         [](Bytes& b) {
             // Added in 64 bits, this offset and the length 0x2000 wrap to 0x1000. That is 4096,
             // which lies inside the file, so a reader that only compared the sum with the file
             // size would accept the entry.
             putLe(b, kEntry0 + 48, 0xFFFFFFFFFFFFF000ULL, 8);
             putLe(b, kEntry0 + 56, 0x2000, 8);
         },
         "outside the file"},
        {"a sample over the index", [](Bytes& b) { putLe(b, kEntry0 + 48, 32, 8); },
         "outside the file"},
        {"an empty sample", [](Bytes& b) { putLe(b, kEntry0 + 56, 0, 8); }, "outside the file"},
        {"half a frame", [](Bytes& b) { putLe(b, kEntry0 + 56, 3998, 8); }, "outside the file"},
        {"a name without its end", [](Bytes& b) { std::memset(b.data() + kEntry0, 'a', 32); },
         "no plain file name"},
        {"a path for a name", [](Bytes& b) { std::memcpy(b.data() + kEntry0, "../c1.mp3", 10); },
         "no plain file name"},
        {"an empty name", [](Bytes& b) { b[kEntry0] = 0; }, "no plain file name"},
        {"a name twice", [](Bytes& b) { std::memcpy(b.data() + kEntry1, "c1.mp3\0", 8); },
         "listed twice"},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so damage never adds up.
        Bytes bytes = smallPack();
        c.damage(bytes);
        PackIndex index;
        std::string error;
        EXPECT_FALSE(notepack::readPackIndex(bytes.data(), bytes.size(), index, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        // A refused pack leaves no entries behind, not even the good ones read before the bad one,
        // so a caller cannot use half an index.
        EXPECT_TRUE(index.entries.empty()) << c.what;
    }
}

// The writer refuses what the reader would refuse, so a bad source fails when the pack is built
// and not when it is played.
TEST(NotePackWriter, RefusesSamplesItCannotPack) {
    struct Case {
        const char* what;
        std::string name;
        size_t bytes;
    };
    // A name of 32 bytes fills the name field and leaves no room for the zero that ends it. 402
    // bytes are 100 frames and 2 bytes over.
    const Case cases[] = {
        {"a name of 32 bytes", std::string(32, 'k'), 400},
        {"a path", "sub/c1.mp3", 400},
        {"no samples", "c1.mp3", 0},
        {"half a frame", "c1.mp3", 402},
    };
    for (const Case& c : cases) {
        std::vector<PackSource> sources(1);
        sources[0].name = c.name;
        sources[0].pcm.assign(c.bytes, 0);
        std::vector<uint8_t> out;
        std::string error;
        EXPECT_FALSE(notepack::buildPack(PackFormat{}, sources, out, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // A repeated name needs two sources, so it stands outside the table. Each sample is one whole
    // frame, which leaves the name as the only reason to refuse.
    std::vector<PackSource> twice(2);
    twice[0].name = twice[1].name = "c1.mp3";
    twice[0].pcm.assign(4, 0);
    twice[1].pcm.assign(4, 0);
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_FALSE(notepack::buildPack(PackFormat{}, twice, out, error));
}

namespace {

// Null when the variable is not set. Callers test for that before they make a path of it, since a
// path cannot be built from a null pointer.
const char* resources() {
    return std::getenv("CORVELLE_RESOURCES");
}

// Resident kilobytes of this process's mappings of `file`.
long residentKb(const fs::path& file) {
    // Linux lists each mapping here as a header line, with address range, permissions and path,
    // followed by lines such as "Rss: 12 kB". The Rss lines under headers that name the file are
    // added up. A file that is not mapped gives 0.
    std::ifstream maps("/proc/self/smaps");
    std::string line;
    bool inFile = false;
    long kb = 0;
    // The kernel prints the resolved path, so symbolic links in the temporary directory's path
    // must be resolved for the names to match. This throws when the file does not exist.
    const std::string name = fs::canonical(file).string();
    while (std::getline(maps, line)) {
        // A header line starts with a hexadecimal digit and has the hyphen of its address range
        // before the first space. Field lines such as "Rss:" fail this and belong to the last
        // header seen.
        if (line.find('-') < line.find(' ') && line.find(' ') != std::string::npos &&
            std::isxdigit(static_cast<unsigned char>(line[0]))) {
            // The path ends the header line. The length is compared first because the subtraction
            // would wrap on a line shorter than the name.
            inFile = line.size() >= name.size() &&
                     line.compare(line.size() - name.size(), name.size(), name) == 0;
        } else if (inFile && line.rfind("Rss:", 0) == 0) {
            kb += std::atol(line.c_str() + 4);
        }
    }
    return kb;
}

// A scratch resource root with a few shipped samples in music/ and, on
// request, their pack as the content tool writes it.
class NotePackPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be set before the audio device is opened, as SDL picks its driver then. The final 1
        // replaces a value already in the environment.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(resources() && fs::exists(fs::path(resources()) / "music/c3.mp3"))
            << "the packaged samples are missing: set CORVELLE_RESOURCES to a resource tree";
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process ID and test name together keep tests that run at the same time out of each
        // other's directory.
        m_dir = fs::temp_directory_path() /
                ("corvelle_pack_" + std::to_string(getpid()) + "_" + test->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "music");
        for (const char* key : kKeys) {
            fs::copy_file(fs::path(resources()) / "music" / key, m_dir / "music" / key);
        }
    }
    void TearDown() override {
        // The players are locals of the test bodies and are gone by now, so no one still uses the
        // files deleted next.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        fs::remove_all(m_dir);
    }

    // Writes music/notes.pack for the samples now in music/, as the build does.
    void writePack() {
        // The default format is the one preload() asks the device for. With any other the player
        // would not take its samples from the pack.
        const PackFormat format;
        std::vector<PackSource> sources;
        for (const char* key : kKeys) {
            const std::string file = (m_dir / "music" / key).string();
            PackSource source;
            source.name = key;
            // Size and hash of the MP3 go into the entry, and by them the player later notices a
            // sample whose MP3 has changed. A failed ASSERT here leaves only writePack(), and the
            // calling test goes on.
            ASSERT_TRUE(notepack::hashFile(file, source.sourceSize, source.sourceHash));
            notepack::PcmBuffer pcm =
                notepack::decodeMp3(file, format.frequency, format.format, format.channels);
            ASSERT_GT(pcm.length(), 0u) << key;
            source.pcm.assign(pcm.bytes(), pcm.bytes() + pcm.length());
            sources.push_back(std::move(source));
        }
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(notepack::buildPack(format, sources, bytes, error)) << error;
        writeFile(packFile(), bytes);
    }
    fs::path packFile() const { return m_dir / notepack::kPackPath; }

    // Preloads a player on the scratch root; returns the samples loaded.
    int preload(NotePlayer& player, int frequency = 48000) {
        // Ends with the preload finished, so tests can look at the counts and samples straight
        // away.
        NotePlayer::Config config;
        config.samplesDir = m_dir.string();
        config.frequency = frequency;
        EXPECT_TRUE(player.open(config)) << player.lastError();
        // Stays -1 if the callback never runs, which no real count can be.
        int loaded = -1;
        player.startPreload([&](int n) { loaded = n; });
        // The callback writes to a local by reference, so this function must not return before the
        // preload is over.
        player.waitForPreload();
        return loaded;
    }

    // The order matters: writePack() and decodedSamples() both follow it, so decoded[1] is
    // #c1.mp3, and so is the entry at kEntry1.
    static constexpr const char* kKeys[] = {"c3.mp3", "#c1.mp3", "A-0.mp3"};
    // The samples decoded one by one, as the fallback does, without a pack.
    static std::vector<std::vector<uint8_t>> decodedSamples(const fs::path& dir) {
        // One element for each of kKeys, at the same index. The MP3s are read on every call, so a
        // file replaced in between gives its new PCM.
        std::vector<std::vector<uint8_t>> out;
        const PackFormat format;  // the device's, as the note player opens it
        for (const char* key : kKeys) {
            notepack::PcmBuffer pcm = notepack::decodeMp3(
                (dir / "music" / key).string(), format.frequency, format.format, format.channels);
            out.emplace_back(pcm.bytes(), pcm.bytes() + pcm.length());
        }
        return out;
    }
    fs::path m_dir;
};

// Copies the PCM, so the result stays valid after the player is closed or has let the sample go. A
// sample the player does not have gives an empty vector.
std::vector<uint8_t> chunkBytes(NotePlayer& player, const std::string& path) {
    const Mix_Chunk* chunk = player.sampleFor(path);
    return chunk ? std::vector<uint8_t>(chunk->abuf, chunk->abuf + chunk->alen)
                 : std::vector<uint8_t>();
}

}  // namespace

// The build's own pack holds every shipped key, and each sounds the very
// PCM that decoding its MP3 gives.
TEST(NotePackShipped, EveryShippedKeyComesFromThePackAsItDecodes) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(resources() && fs::exists(fs::path(resources()) / notepack::kPackPath))
        << "the packaged sample pack is missing: build the content target and set "
           "CORVELLE_RESOURCES";
    NotePlayer packed;
    NotePlayer::Config config;
    config.samplesDir = resources();
    ASSERT_TRUE(packed.open(config)) << packed.lastError();
    int loaded = -1;
    packed.startPreload([&](int n) { loaded = n; });
    packed.waitForPreload();
    // The shipped set has 88 keys. The two counts together show that none of them had to fall back
    // to decoding.
    EXPECT_EQ(loaded, 88);
    EXPECT_EQ(packed.packedCount(), 88);

    NotePlayer decoding;
    // The same configuration except for the pack, so any difference in the bytes comes from the
    // pack.
    config.usePack = false;
    ASSERT_TRUE(decoding.open(config)) << decoding.lastError();
    for (const char* path : {"music/c3.mp3", "music/#c1.mp3", "music/A-0.mp3", "music/c5.mp3"}) {
        ASSERT_TRUE(decoding.loadSample(path)) << path;
        const std::vector<uint8_t> fromPack = chunkBytes(packed, path);
        // Without this a sample missing from both players would pass, as two empty vectors are
        // equal.
        ASSERT_FALSE(fromPack.empty()) << path;
        EXPECT_TRUE(fromPack == chunkBytes(decoding, path)) << path << " differs";
    }
    EXPECT_EQ(decoding.packedCount(), 0);
    decoding.close();
    packed.close();
    // This is a plain test without the fixture's TearDown, so it shuts the audio down itself.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST_F(NotePackPlayerTest, ASoundPackGivesEveryKeyAsDecodingWould) {
    writePack();
    NotePlayer player;
    // Must exist before the preload starts, as the line looked for below is logged during it.
    engine::testing::LogCapture log;
    EXPECT_EQ(preload(player), 3);
    EXPECT_EQ(player.packedCount(), 3);
    const auto decoded = decodedSamples(m_dir);
    EXPECT_TRUE(chunkBytes(player, "music/c3.mp3") == decoded[0]);
    EXPECT_TRUE(chunkBytes(player, "music/#c1.mp3") == decoded[1]);
    EXPECT_TRUE(chunkBytes(player, "music/A-0.mp3") == decoded[2]);
    EXPECT_TRUE(player.playSound("music/c3.mp3"));
    // Guards the wording of the log line, which gives samples loaded, samples wanted and samples
    // taken from the pack.
    EXPECT_TRUE(log.contains("3 of 3 samples ready, 3 of them from music/notes.pack"));
    player.close();
}

// Whatever is wrong with the pack, every key is still loaded, decoded from
// its MP3, and the log says why.
TEST_F(NotePackPlayerTest, WithoutASoundPackEveryKeyIsDecoded) {
    struct Case {
        const char* what;
        // Gets the path of a freshly written, valid pack and damages it on disk.
        std::function<void(const fs::path& pack)> spoil;
        const char* logged;
    };
    const Case cases[] = {
        {"missing", [](const fs::path& pack) { fs::remove(pack); }, "notes.pack is not there"},
        {"truncated",
         [](const fs::path& pack) { fs::resize_file(pack, fs::file_size(pack) - 5000); },
         "truncated or damaged"},
        {"empty", [](const fs::path& pack) { fs::resize_file(pack, 0); },
         "shorter than its header"},
        {"foreign",
         [](const fs::path& pack) { writeFile(pack, readFile(pack.parent_path() / "c3.mp3")); },
         "not a sample pack"},
        {"a sample out of range",
         [](const fs::path& pack) {
             std::vector<uint8_t> bytes = readFile(pack);
             // The length becomes that of the whole file. As the sample starts after the index,
             // its end falls outside.
             putLe(bytes, kEntry1 + 56, bytes.size(), 8);
             writeFile(pack, bytes);
         },
         "outside the file"},
        {"a folder", [](const fs::path& pack) { fs::remove(pack), fs::create_directory(pack); },
         "not a regular file"},
    };
    // Decoded once for all cases, as they change the pack and leave the MP3s alone.
    const auto decoded = decodedSamples(m_dir);
    for (const Case& c : cases) {
        // Removes a folder as well as a file. A folder left at this path would keep the next pack
        // from being written.
        fs::remove_all(packFile());
        writePack();
        c.spoil(packFile());
        NotePlayer player;
        engine::testing::LogCapture log;
        EXPECT_EQ(preload(player), 3) << c.what;
        // One bad entry is enough to drop the whole pack: the out-of-range case damages only
        // #c1.mp3, yet the other two keys are decoded as well.
        EXPECT_EQ(player.packedCount(), 0) << c.what;
        EXPECT_TRUE(log.contains(c.logged)) << c.what;
        EXPECT_TRUE(chunkBytes(player, "music/#c1.mp3") == decoded[1]) << c.what;
        player.close();
    }
}

// A key whose MP3 changed after the pack was made sounds the new MP3; the
// others still come from the pack.
TEST_F(NotePackPlayerTest, AKeyChangedSinceThePackWasMadeIsDecoded) {
    writePack();
    // Must come after writePack(), which would otherwise record the new file's size and hash. The
    // entry for c3.mp3 now describes an MP3 that is no longer there.
    fs::copy_file(m_dir / "music/A-0.mp3", m_dir / "music/c3.mp3",
                  fs::copy_options::overwrite_existing);
    NotePlayer player;
    engine::testing::LogCapture log;
    EXPECT_EQ(preload(player), 3);
    // #c1.mp3 and A-0.mp3. Unlike a damaged pack, a changed MP3 costs only its own entry.
    EXPECT_EQ(player.packedCount(), 2);
    EXPECT_TRUE(log.contains("does not match 1 of the MP3s"));
    // Index 2 is A-0.mp3, whose content c3.mp3 now has.
    EXPECT_TRUE(chunkBytes(player, "music/c3.mp3") == decodedSamples(m_dir)[2]);
    player.close();
}

TEST_F(NotePackPlayerTest, ADeviceInAnotherFormatGetsDecodedSamples) {
    writePack();
    NotePlayer player;
    engine::testing::LogCapture log;
    // The pack holds PCM for 48000 Hz, which would play too slowly and too low at 44100, so none
    // of it may be used. One second is 176400 bytes here against 192000 in the pack.
    EXPECT_EQ(preload(player, 44100), 3);
    EXPECT_EQ(player.packedCount(), 0);
    EXPECT_TRUE(log.contains("the device opened with 44100 Hz"));
    // Decoded for the device: 44.1 kHz stereo 16-bit, so fewer bytes than the pack's.
    const notepack::PcmBuffer at44 =
        notepack::decodeMp3((m_dir / "music/c3.mp3").string(), 44100, notepack::kFormatS16Sys, 2);
    EXPECT_TRUE(chunkBytes(player, "music/c3.mp3") ==
                std::vector<uint8_t>(at44.bytes(), at44.bytes() + at44.length()));
    player.close();
}

// Only the notes sounding stay resident: a stopped note's pages leave the
// process when the next note starts.
TEST_F(NotePackPlayerTest, AStoppedNotesPagesLeaveTheProcess) {
    writePack();
    NotePlayer player;
    ASSERT_EQ(preload(player), 3);
    // Needed for the limits below to mean anything: if the samples had been decoded, the pack
    // would hold no resident pages and the upper limits would pass by themselves.
    ASSERT_EQ(player.packedCount(), 3);
    EXPECT_LT(residentKb(packFile()), 100);  // nothing read yet but the index
    ASSERT_TRUE(player.playSound("music/c3.mp3"));
    const Mix_Chunk* c3 = player.sampleFor("music/c3.mp3");
    ASSERT_NE(c3, nullptr);
    long sum = 0;
    // A step of 512 bytes touches every page of 4096 bytes or more, which is enough to bring the
    // whole sample into memory.
    for (Uint32 i = 0; i < c3->alen; i += 512) {
        sum += c3->abuf[i];  // as the mixer reads it through
    }
    // Always true, as a sum of unsigned bytes cannot be negative. It uses the sum so that the
    // reads above are not optimised away.
    EXPECT_GE(sum, 0);
    const long whileSounding = residentKb(packFile());
    // The sample's size in KB with 8 KB of slack for rounding: a sample of 400000 bytes is 390 KB
    // and must show more than 382.
    EXPECT_GT(whileSounding, long(c3->alen / 1024) - 8);
    // -1 halts every channel. c3 has to be silent first, since the pages of a note still sounding
    // must stay.
    Mix_HaltChannel(-1);
    ASSERT_TRUE(player.playSound("music/A-0.mp3"));
    // What may remain is the index and whatever has been read of A-0.mp3 so far.
    EXPECT_LT(residentKb(packFile()), 200) << "while c3 sounded: " << whileSounding << " KB";
    // It sounds the same when played again.
    EXPECT_TRUE(player.playSound("music/c3.mp3"));
    // Dropped pages are read from the file again when touched, so the PCM must still equal the
    // decoded MP3 byte for byte.
    EXPECT_TRUE(chunkBytes(player, "music/c3.mp3") == decodedSamples(m_dir)[0]);
    player.close();
}
