// fuzz_seeds RESOURCES OUT: writes the seed corpus of every fuzz target into
// OUT/<target>/ from the shipped resource tree: the packaged files as they
// ship, the Base64 files also decoded (with the even first byte that tells
// the target to encode them again), note tokens cut from the songs, and the
// char-map pictures with their cell sizes.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Base64.h"
#include "gui/qelDataDecode.h"
#include "hosts/desktop/NotePlayerPack.h"
#include "hosts/desktop/Replay.h"
#include "services/records/SubmissionCheck.h"
#include "tests/songs/MidiBytes.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class Corpus {
public:
    Corpus(const fs::path& out, const std::string& target) : m_dir(out / target) {
        fs::create_directories(m_dir);
    }
    void add(const std::string& bytes) {
        if (bytes.empty() || !m_seen.insert(bytes).second) {
            return;
        }
        std::ofstream(m_dir / ("seed_" + std::to_string(m_count++)), std::ios::binary) << bytes;
    }
    int count() const { return m_count; }

private:
    fs::path m_dir;
    std::set<std::string> m_seen;
    int m_count = 0;
};

// A packaged file as the targets take it: "0" + decoded JSON, "1" + the bytes as shipped.
void addPackaged(Corpus& corpus, const std::string& shipped) {
    corpus.add("0" + ruskParseData(shipped));
    corpus.add("1" + shipped);
}

// The bytes a picture file holds once the packaging XOR is undone.
std::string unpacked(std::string bytes) {
    int size = static_cast<int>(bytes.size());
    qel_DataDecodeFun("seed", reinterpret_cast<unsigned char*>(bytes.data()), &size, 0x5A);
    bytes.resize(static_cast<size_t>(size));
    return bytes;
}

std::vector<fs::path> filesWithExtension(const fs::path& root, const std::string& extension) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::end(it);
         it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == extension)
            out.push_back(it->path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_seeds RESOURCES OUT\n");
        return 2;
    }
    const fs::path res = argv[1];
    const fs::path out = argv[2];
    if (!fs::is_regular_file(res / "data/song_list.data")) {
        std::fprintf(stderr, "fuzz_seeds: %s holds no packaged resource tree\n", argv[1]);
        return 1;
    }

    Corpus songList(out, "song_list");
    addPackaged(songList, readAll(res / "data/song_list.data"));
    Corpus songFile(out, "song_file");
    Corpus notation(out, "notation");
    for (const fs::path& song : filesWithExtension(res / "song", ".json")) {
        const std::string shipped = readAll(song);
        addPackaged(songFile, shipped);
        const std::string json = ruskParseData(shipped);
        // Tokens: the text between the quotes of "main"/"second", cut at ",".
        std::string token;
        for (char c : json) {
            if (c == ',' || c == '"') {
                if (token.find('[') != std::string::npos && notation.count() < 400) {
                    notation.add(token);
                }
                token.clear();
            } else {
                token += c;
            }
        }
    }
    Corpus languageList(out, "language_list");
    languageList.add(readAll(res / "data/language_support.json"));
    Corpus languageTable(out, "language_table");
    for (const fs::path& table : filesWithExtension(res / "language", ".xml")) {
        languageTable.add(readAll(table));
    }
    Corpus themeList(out, "theme_list");
    themeList.add(readAll(res / "data/theme_list.json"));
    Corpus medalList(out, "medal_list");
    medalList.add(readAll(res / "data/medal_list.json"));
    Corpus sheets(out, "sprite_sheet");
    Corpus particles(out, "particle");
    for (const fs::path& plist : filesWithExtension(res, ".plist")) {
        const std::string text = readAll(plist);
        (text.find("maxParticles") != std::string::npos ? particles : sheets).add(text);
    }
    Corpus pictures(out, "picture");
    for (const char* extension : {".png", ".jpg"}) {
        for (const fs::path& picture : filesWithExtension(res, extension)) {
            if (fs::file_size(picture) <= 64 * 1024) pictures.add(readAll(picture));
        }
    }
    // The char maps the game draws, with their cell sizes and first character.
    Corpus charMap(out, "char_map");
    const struct {
        const char* file;
        int width, height, start;
        const char* text;
    } maps[] = {
        {"img/number/game_score.png", 54, 68, '0', "1234567890"},
        {"img/number/game_long_tile_score.png", 51, 87, 47, "/0123"},
    };
    for (const auto& map : maps) {
        if (!fs::exists(res / map.file)) continue;
        std::string seed;
        seed += static_cast<char>(map.width & 0xFF);
        seed += static_cast<char>(map.width >> 8);
        seed += static_cast<char>(map.height & 0xFF);
        seed += static_cast<char>(map.height >> 8);
        seed += static_cast<char>(map.start);
        seed += static_cast<char>(std::char_traits<char>::length(map.text));
        seed += map.text;
        charMap.add(seed + unpacked(readAll(res / map.file)));
    }
    // MIDI files of the kinds players drop into songs/: format 1 with a
    // conductor track, format 0 with chords, drums and a tempo change.
    Corpus midi(out, "midi_file");
    midi.add(miditest::tuneFormat1());
    {
        miditest::Track t;
        t.tempo(0, 90).timeSignature(0, 3, 2).tempo(3 * 1440, 150);
        for (uint32_t bar = 0; bar < 6; ++bar) {
            t.note(bar * 1440, 480, 76 + int(bar % 3));
            t.chord(bar * 1440 + 480, 960, {72, 67}, 0);
            t.note(bar * 1440, 1440, 48, 1);
            t.note(bar * 1440, 120, 42, 9);
        }
        midi.add(miditest::file(0, {t}, 96));
    }
    Corpus settings(out, "settings_file");
    settings.add(readAll(res / "config/corvelle.ini"));

    // Record service requests as the game sends them, signed with the target's key.
    Corpus requests(out, "record_request");
    const std::string key = "fuzz-key-0123456789a";
    for (const auto& [type, record] :
         {std::pair<int, int64_t>{1, 120}, {18, 0}, {99999, 100000000}}) {
        const std::string base = "sn=Android_CorvelleLite&type=" + std::to_string(type);
        requests.add(base + "&record=" + std::to_string(record) +
                     "&sign=" + records::signSubmission("Android_CorvelleLite", type, record, key));
        requests.add(base);
    }
    requests.add("sn=Android_CorvelleLite&limit=10");
    requests.add("sn=Android%5FCorvelleLite&type=%31");

    // Recorded runs as the desktop host writes them: a short one of every
    // event kind, and one that ended.
    Corpus replays(out, "replay");
    Replay run;
    run.songId = 9;
    run.songDigest = Replay::digest(readAll(res / "song/grace.json"));
    run.seed = 12345;
    run.notesPreloaded = true;
    run.speed = 640;
    for (int i = 0; i < 6; ++i) {
        Replay::Frame frame;
        frame.dt = 1.0f / 60;
        Replay::Event event;
        event.kind = i == 0   ? Replay::Event::Kind::Host
                     : i == 3 ? Replay::Event::Kind::Key
                              : Replay::Event::Kind::Touch;
        event.report = "onPreloadCompleted";
        event.phase = i % 4;
        event.id = i;
        event.x = 90.5f * i;
        event.y = 320;
        event.key = 6;
        event.pressed = true;
        frame.events.push_back(event);
        run.frames.push_back(frame);
    }
    replays.add(run.toText());
    run.result = Replay::Result{120, 1, 30, 31, "over"};
    replays.add(run.toText());

    // A pack of pre-decoded note samples as the content build writes it, of
    // two short keys (the shipped one is 30 MB).
    Corpus packs(out, "note_pack");
    std::vector<notepack::PackSource> keys(2);
    keys[0].name = "c3.mp3";
    keys[0].pcm.assign(1200, 7);
    keys[1].name = "#c1.mp3";
    keys[1].pcm.assign(400, 9);
    std::vector<uint8_t> pack;
    std::string packError;
    if (notepack::buildPack(notepack::PackFormat{}, keys, pack, packError)) {
        packs.add(std::string(pack.begin(), pack.end()));
    }

    std::printf("fuzz_seeds: seed corpora written to %s\n", argv[2]);
    return 0;
}
