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
// then times one song load or one floor and prints the microseconds).
//
// A load and a floor are timed in turn, so both see the same machine load,
// and the figures are medians (a shared machine preempts now and then):
// load_us and floor_us side by side, and their ratio.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../BenchResources.h"
#include "app/Base64.h"
#include "engine/engine.h"
#include "songs/SongManager.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The parse the song loader makes (in place, without recursion).
constexpr unsigned kLoaderParseFlags = rapidjson::kParseIterativeFlag;

std::string g_self;        // this executable, for the cold runs
std::string g_dataFolder;  // an empty data folder of the run's own (no own songs)

void useResources(const std::string& dataFolder) {
    static bool done = false;
    if (done) {
        return;
    }
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(bench::resourceRoot());
    engine::FileUtils::getInstance()->setWritablePath(dataFolder);
    engine::UserDefault::setDataFolder(dataFolder);
    done = true;
}

std::string decoded(const std::string& path) {
    return ruskParseData(engine::FileUtils::getInstance()->getStringFromFile(path));
}

// The floor of a song load: the file read, decoded and parsed, nothing made.
bool floorLoad(const std::string& file) {
    engine::Data data = engine::FileUtils::getInstance()->getDataFromFile(file);
    std::string text =
        ruskParseData(reinterpret_cast<const char*>(data.getBytes()), size_t(data.getSize()));
    rapidjson::Document doc;
    doc.ParseInsitu<kLoaderParseFlags>(text.data());
    return !doc.HasParseError() && doc.IsObject();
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

// One cold run: this executable started afresh times `what` ("load" or
// "floor") of a song and prints the microseconds and the page faults.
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
    const long faults = minorFaults();
    const auto start = Clock::now();
    const bool ok = what == "load" ? songLoad(id) : floorLoad(file);
    const double micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    const long faulted = minorFaults() - faults;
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

// Load and floor medians side by side; the iteration time is the load's.
void report(benchmark::State& state, const std::vector<double>& loads,
            const std::vector<double>& floors) {
    const double load = median(loads);
    const double floor = median(floors);
    state.counters["load_us"] = load * 1e6;
    state.counters["floor_us"] = floor * 1e6;
    state.counters["ratio"] = floor > 0 ? load / floor : 0.0;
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
    for (auto _ : state) {
        SongManager::destroyInstance();
        SongManager::getInstance()->waitForOwnScan();
        bool loaded = false;
        bool parsed = false;
        double load = 0.0;
        double floor = 0.0;
        // Whichever goes second finds the file's bytes in the caches: the
        // order changes every iteration.
        for (int turn = 0; turn < 2; ++turn) {
            const bool loadNow = (turn == 0) == (loads.size() % 2 == 0);
            const auto start = Clock::now();
            if (loadNow) {
                loaded = songLoad(song.id);
            } else {
                parsed = floorLoad(song.file);
            }
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            (loadNow ? load : floor) = seconds;
        }
        if (!loaded || !parsed) {
            state.SkipWithError("the song no longer loads");
            return;
        }
        state.SetIterationTime(load);
        loads.push_back(load);
        floors.push_back(floor);
    }
    report(state, loads, floors);
}

// Cold: a fresh process for each load and each floor, in turn; beside the
// times, the page faults each took (memory touched for the first time).
void songCold(benchmark::State& state, const Song& song) {
    state.SetLabel(song.file);
    std::vector<double> loads;
    std::vector<double> floors;
    std::vector<double> loadFaults;
    std::vector<double> floorFaults;
    for (auto _ : state) {
        const ColdResult load = coldRun("load", song);
        const ColdResult floor = coldRun("floor", song);
        if (load.seconds < 0 || floor.seconds < 0) {
            state.SkipWithError("a cold run failed (see its message above)");
            return;
        }
        state.SetIterationTime(load.seconds);
        loads.push_back(load.seconds);
        floors.push_back(floor.seconds);
        loadFaults.push_back(load.faults);
        floorFaults.push_back(floor.faults);
    }
    report(state, loads, floors);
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
