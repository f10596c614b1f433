// How much SongManager adds to the bare cost of its files.
//
// The catalogue (read, Base64-decode, parse, one SongModel per entry) beside
// RapidJSON's DOM parse of the same decoded text. The largest and the median
// shipped song (by decoded size) loaded through SongManager (read, decode,
// parse, one SongNoteModel per token, timing, checks) beside the floor: the
// same file read through the same file layer, decoded by the same decoder
// and DOM-parsed in place with the parser flags the load itself must use,
// nothing made. Each song both warm (the process has loaded songs before)
// and cold: the first load in a fresh process, made by running this
// executable again with --cold (it reads the catalogue, as the splash does,
// then times one song load, floor or bound and prints the microseconds and
// the page faults taken meanwhile).
//
// A load and a floor are timed in turn, so both see the same machine load,
// and the figures are medians (a shared machine preempts now and then):
// load_us and floor_us side by side, and their ratio.
//
// Beside them, the bound: the floor plus the objects the song model is made
// of (one chapter, period and note object for each in the file, found by
// walking the parsed document as the loader does, with each line's pieces
// counted), with no token read, looked up or timed. No loader that builds
// the model can take less; bound_ratio is its ratio to the floor.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "../BenchResources.h"
#include "app/Base64.h"
#include "engine/engine.h"
#include "songs/SongChapterModel.h"
#include "songs/SongJson.h"
#include "songs/SongManager.h"
#include "songs/SongNoteModel.h"
#include "songs/SongPeriodModel.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string g_self;        // this executable, for the cold runs
std::string g_dataFolder;  // an empty data folder of the run's own (no own songs)

// Once a process: the build's resources, and dataFolder for the player's data.
void useResources(const std::string& dataFolder) {
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(bench::resourceRoot());
    engine::FileUtils::getInstance()->setWritablePath(dataFolder);
    engine::UserDefault::setDataFolder(dataFolder);
}

std::string decoded(const std::string& path) {
    return ruskParseData(engine::FileUtils::getInstance()->getStringFromFile(path));
}

// The file read through the file layer, decoded into text and parsed in
// place into doc as the loader parses it; false unless it is a JSON object.
bool readAndParse(const std::string& file, std::string& text, rapidjson::Document& doc) {
    engine::Data data = engine::FileUtils::getInstance()->getDataFromFile(file);
    text = ruskParseData(reinterpret_cast<const char*>(data.getBytes()), size_t(data.getSize()));
    doc.ParseInsitu<songs::kSongParseFlags>(text.data());
    return !doc.HasParseError() && doc.IsObject();
}

// The floor of a song load: the file read, decoded and parsed, nothing made.
bool floorLoad(const std::string& file) {
    std::string text;
    rapidjson::Document doc;
    return readAndParse(file, text, doc);
}

// The pieces of a line that are not empty (each is a note): the bytes that
// are not commas and follow a comma or the line's start, 16 at a time.
int piecesOf(const rapidjson::Value& line) {
    if (!line.IsString()) {
        return 0;
    }
    const char* text = line.GetString();
    const size_t size = line.GetStringLength();
    int pieces = 0;
    uint32_t before = 1;  // bit 0: the byte before the block is a comma (or none)
    size_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= size; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        const auto commas = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(','))));
        const uint32_t starts = ~commas & ((commas << 1) | before) & 0xFFFFu;
        pieces += std::popcount(starts);
        before = commas >> 15;
    }
#endif
    for (; i < size; ++i) {
        const bool comma = text[i] == ',';
        pieces += int(!comma && before);
        before = comma;
    }
    return pieces;
}

// The notes of one line: `count` blank notes handed to the period in batches.
void addBlankNotes(SongPeriodModel* period, bool main, int count) {
    SongNoteModel* batch[64];
    while (count > 0) {
        const int n = std::min(count, 64);
        for (int i = 0; i < n; ++i) {
            batch[i] = new SongNoteModel;
        }
        if (main) {
            period->addMainNotes(batch, n);
        } else {
            period->addSecondNotes(batch, n);
        }
        count -= n;
    }
}

// The bound of a song load: the floor, then the model's objects for the
// song's chapters, periods and pieces, blank. The chapters are handed back
// (for the caller to release, untimed); false when the file does not parse.
bool boundLoad(const std::string& file, std::vector<SongChapterModel*>& chapters) {
    std::string text;
    rapidjson::Document doc;
    if (!readAndParse(file, text, doc)) {
        return false;
    }
    const rapidjson::Value& root = doc;
    auto list = root.FindMember("chapters");
    if (list == root.MemberEnd() || !list->value.IsArray()) {
        return true;
    }
    for (const rapidjson::Value& chapterJson : list->value.GetArray()) {
        if (!chapterJson.IsObject()) {
            continue;
        }
        auto periods = chapterJson.FindMember("periods");
        if (periods == chapterJson.MemberEnd() || !periods->value.IsArray()) {
            continue;
        }
        auto* chapter = new SongChapterModel();
        chapters.push_back(chapter);
        chapter->reservePeriods(int(periods->value.Size()));
        for (const rapidjson::Value& periodJson : periods->value.GetArray()) {
            if (!periodJson.IsObject()) {
                continue;
            }
            auto* period = new SongPeriodModel();
            chapter->addPeriod(period);
            for (const auto& member : periodJson.GetObject()) {
                const std::string_view name(member.name.GetString(), member.name.GetStringLength());
                if (name == "main" || name == "second") {
                    addBlankNotes(period, name == "main", piecesOf(member.value));
                }
            }
        }
    }
    return true;
}

void releaseAll(std::vector<SongChapterModel*>& chapters) {
    for (SongChapterModel* chapter : chapters) {
        chapter->release();
    }
    chapters.clear();
}

bool songLoad(int id) {
    SongManager* songs = SongManager::getInstance();
    songs->loadSong(id);
    return songs->getSong() && songs->getSong()->getIsSongLoaded();
}

struct Song {
    int id = 0;
    std::string file;  // "song/<name>.json"
};

[[noreturn]] void refuse(const std::string& why) {
    std::fprintf(stderr, "bench_songs: refusing to run: %s\n", why.c_str());
    if (!g_dataFolder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(g_dataFolder, ec);
    }
    std::exit(2);
}

// The largest and the median song of the catalogue by decoded size; each
// must load, or there is nothing to measure.
std::pair<Song, Song> chooseSongs() {
    SongManager* songs = SongManager::getInstance();
    std::vector<std::pair<size_t, Song>> sized;
    for (int i = 0; i < songs->getSongCount(); ++i) {
        Song song{songs->getSongAt(i)->getID(), "song/" + songs->getSongAt(i)->getFileName()};
        sized.emplace_back(decoded(song.file).size(), song);
    }
    if (sized.empty()) {
        refuse("the catalogue lists no songs");
    }
    std::sort(sized.begin(), sized.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::pair<Song, Song> chosen{sized.back().second, sized[sized.size() / 2].second};
    for (const Song& song : {chosen.first, chosen.second}) {
        if (!floorLoad(song.file) || !songLoad(song.id)) {
            refuse(song.file + " (song " + std::to_string(song.id) + ") does not load");
        }
    }
    SongManager::destroyInstance();
    return chosen;
}

long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

struct ColdResult {
    double seconds = -1.0;  // < 0: the run failed
    double faults = 0.0;    // minor page faults while it was timed
};

// One cold run: this executable started afresh times `what` ("load",
// "floor" or "bound") of a song and prints the microseconds and the page faults.
ColdResult coldRun(const char* what, const Song& song) {
    int out[2];
    if (pipe(out) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string id = std::to_string(song.id);
    const char* argv[] = {g_self.c_str(),       "--cold", what, id.c_str(), song.file.c_str(),
                          g_dataFolder.c_str(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, g_self.c_str(), &actions, nullptr,
                                    const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[64];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, n);
    }
    close(out[0]);
    if (spawned != 0) {
        return {};
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return {};
    }
    ColdResult result;
    char* rest = nullptr;
    result.seconds = std::strtod(text.c_str(), &rest) / 1e6;
    result.faults = std::strtod(rest, nullptr);
    return result;
}

// The child's side of a cold run.
int coldChild(const std::string& what, int id, const std::string& file,
              const std::string& dataFolder) {
    useResources(dataFolder);
    SongManager* songs = SongManager::getInstance();  // the splash has read the catalogue
    songs->waitForOwnScan();
    std::vector<SongChapterModel*> bound;
    const long faults = minorFaults();
    const auto start = Clock::now();
    const bool ok = what == "load"    ? songLoad(id)
                    : what == "bound" ? boundLoad(file, bound)
                                      : floorLoad(file);
    const double micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    const long faulted = minorFaults() - faults;
    releaseAll(bound);
    if (!ok) {
        std::fprintf(stderr, "bench_songs: %s of song %d (%s) failed\n", what.c_str(), id,
                     file.c_str());
        return 1;
    }
    std::printf("%.3f %ld\n", micros, faulted);
    return 0;
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Load, floor and bound medians side by side; the iteration time is the load's.
void report(benchmark::State& state, const std::vector<double>& loads,
            const std::vector<double>& floors, const std::vector<double>& bounds) {
    const double load = median(loads);
    const double floor = median(floors);
    const double bound = median(bounds);
    state.counters["load_us"] = load * 1e6;
    state.counters["floor_us"] = floor * 1e6;
    state.counters["ratio"] = floor > 0 ? load / floor : 0.0;
    state.counters["bound_us"] = bound * 1e6;
    state.counters["bound_ratio"] = floor > 0 ? bound / floor : 0.0;
}

void BM_CatalogueLoad(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        SongManager::destroyInstance();
        state.ResumeTiming();
        benchmark::DoNotOptimize(SongManager::getInstance()->getSongCount());
    }
}
BENCHMARK(BM_CatalogueLoad)->Unit(benchmark::kMicrosecond);

void BM_CatalogueBareParse(benchmark::State& state) {
    std::string text = decoded("data/song_list.data");
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse(text.c_str(), text.size());
        benchmark::DoNotOptimize(doc.IsObject());
    }
}
BENCHMARK(BM_CatalogueBareParse)->Unit(benchmark::kMicrosecond);

// Warm: a fresh manager (the catalogue read untimed), then one load and one
// floor of the same song, timed in turn.
void songWarm(benchmark::State& state, const Song& song) {
    state.SetLabel(song.file);
    std::vector<double> loads;
    std::vector<double> floors;
    std::vector<double> bounds;
    std::vector<SongChapterModel*> bound;
    for (auto _ : state) {
        SongManager::destroyInstance();
        SongManager::getInstance()->waitForOwnScan();
        bool ok[3] = {false, false, false};
        double seconds[3] = {0.0, 0.0, 0.0};  // load, floor, bound
        // Whichever goes later finds the file's bytes in the caches: the
        // order turns every iteration.
        for (int turn = 0; turn < 3; ++turn) {
            const int what = int((turn + loads.size()) % 3);
            const auto start = Clock::now();
            ok[what] = what == 0   ? songLoad(song.id)
                       : what == 1 ? floorLoad(song.file)
                                   : boundLoad(song.file, bound);
            seconds[what] = std::chrono::duration<double>(Clock::now() - start).count();
            releaseAll(bound);
        }
        if (!ok[0] || !ok[1] || !ok[2]) {
            state.SkipWithError("the song no longer loads");
            return;
        }
        state.SetIterationTime(seconds[0]);
        loads.push_back(seconds[0]);
        floors.push_back(seconds[1]);
        bounds.push_back(seconds[2]);
    }
    report(state, loads, floors, bounds);
}

// Cold: a fresh process for each load and each floor, in turn; beside the
// times, the page faults each took (memory touched for the first time).
void songCold(benchmark::State& state, const Song& song) {
    state.SetLabel(song.file);
    std::vector<double> loads;
    std::vector<double> floors;
    std::vector<double> bounds;
    std::vector<double> loadFaults;
    std::vector<double> floorFaults;
    for (auto _ : state) {
        const ColdResult load = coldRun("load", song);
        const ColdResult floor = coldRun("floor", song);
        const ColdResult bound = coldRun("bound", song);
        if (load.seconds < 0 || floor.seconds < 0 || bound.seconds < 0) {
            state.SkipWithError("a cold run failed (see its message above)");
            return;
        }
        state.SetIterationTime(load.seconds);
        loads.push_back(load.seconds);
        floors.push_back(floor.seconds);
        bounds.push_back(bound.seconds);
        loadFaults.push_back(load.faults);
        floorFaults.push_back(floor.faults);
    }
    report(state, loads, floors, bounds);
    state.counters["load_faults"] = median(loadFaults);
    state.counters["floor_faults"] = median(floorFaults);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::strcmp(argv[1], "--cold") == 0) {
        return coldChild(argv[2], std::atoi(argv[3]), argv[4], argv[5]);
    }
    bench::requireResources("bench_songs", {"data/song_list.data"});
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    g_self = n > 0 ? std::string(self, size_t(n)) : std::string(argv[0]);
    char folder[] = "/tmp/bench_songs.XXXXXX";
    if (!mkdtemp(folder)) {
        refuse("no scratch data folder in /tmp");
    }
    g_dataFolder = folder;
    useResources(g_dataFolder);

    const auto [largest, median] = chooseSongs();
    for (const auto& [name, song] : {std::pair{"Largest", largest}, std::pair{"Median", median}}) {
        const std::string base = std::string("BM_") + name + "Song";
        benchmark::RegisterBenchmark((base + "Warm").c_str(), songWarm, song)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((base + "Cold").c_str(), songCold, song)
            ->UseManualTime()
            ->Iterations(41)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SongManager::destroyInstance();
    std::error_code ec;
    std::filesystem::remove_all(g_dataFolder, ec);
    return 0;
}
