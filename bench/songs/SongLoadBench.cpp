// How much SongManager adds to the bare cost of its files.
//
// The catalogue (read, Base64-decode, parse, one SongModel per entry) beside
// RapidJSON's DOM parse of the same decoded text. The largest and the median
// shipped song (by decoded size) loaded through SongManager (read, decode,
// parse, split, one SongNoteModel per token, timing) beside the floor: the
// same file read, decoded and DOM-parsed. Each song both warm (the process
// has loaded songs before) and cold: the first load in a fresh process, made
// by running this executable again with --cold (it loads the catalogue, as
// the splash does, then times one song load or one floor and prints the
// microseconds). Compare load and floor of the same song and temperature.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../BenchResources.h"
#include "app/Base64.h"
#include "engine/engine.h"
#include "songs/SongManager.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

void useResources() {
    static bool done = false;
    if (done) {
        return;
    }
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(bench::resourceRoot());
    done = true;
}

std::string decoded(const std::string& path) {
    useResources();
    return ruskParseData(engine::FileUtils::getInstance()->getStringFromFile(path));
}

// The floor of a song load: the file read, decoded and parsed, nothing made.
bool floorLoad(const std::string& file) {
    engine::Data data = engine::FileUtils::getInstance()->getDataFromFile(file);
    std::string text =
        ruskParseData(reinterpret_cast<const char*>(data.getBytes()), size_t(data.getSize()));
    rapidjson::Document doc;
    doc.ParseInsitu(text.data());
    return doc.IsObject();
}

struct Song {
    int id = 0;
    std::string file;  // "song/<name>.json"
};

// The largest and the median song of the catalogue by decoded size.
std::pair<Song, Song> chooseSongs() {
    useResources();
    SongManager* songs = SongManager::getInstance();
    std::vector<std::pair<size_t, Song>> sized;
    for (int i = 0; i < songs->getSongCount(); ++i) {
        Song song{songs->getSongAt(i)->getID(), "song/" + songs->getSongAt(i)->getFileName()};
        sized.emplace_back(decoded(song.file).size(), song);
    }
    if (sized.empty()) {
        std::fprintf(stderr, "bench_songs: refusing to run: the catalogue lists no songs\n");
        std::exit(2);
    }
    std::sort(sized.begin(), sized.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return {sized.back().second, sized[sized.size() / 2].second};
}

std::string g_self;  // this executable, for the cold runs

// One cold run: this executable started afresh times `what` ("load" or
// "floor") of a song and prints the microseconds; seconds, or < 0 on failure.
double coldRun(const char* what, const Song& song) {
    int out[2];
    if (pipe(out) != 0) {
        return -1.0;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string id = std::to_string(song.id);
    const char* argv[] = {g_self.c_str(), "--cold", what, id.c_str(), song.file.c_str(), nullptr};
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
        return -1.0;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1.0;
    }
    return std::strtod(text.c_str(), nullptr) / 1e6;
}

// The child's side of a cold run.
int coldChild(const std::string& what, int id, const std::string& file) {
    useResources();
    SongManager* songs = SongManager::getInstance();  // the splash has read the catalogue
    const auto start = Clock::now();
    bool ok = false;
    if (what == "load") {
        songs->loadSong(id);
        ok = songs->getSong() && songs->getSong()->getIsSongLoaded();
    } else {
        ok = floorLoad(file);
    }
    const double micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    if (!ok) {
        std::fprintf(stderr, "bench_songs: %s of song %d (%s) failed\n", what.c_str(), id,
                     file.c_str());
        return 1;
    }
    std::printf("%.3f\n", micros);
    return 0;
}

void BM_CatalogueLoad(benchmark::State& state) {
    useResources();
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

void songLoadWarm(benchmark::State& state, const Song& song) {
    state.SetLabel(song.file);
    for (auto _ : state) {
        state.PauseTiming();
        SongManager::destroyInstance();
        SongManager* songs = SongManager::getInstance();
        state.ResumeTiming();
        songs->loadSong(song.id);
        benchmark::DoNotOptimize(songs->getSong()->getIsSongLoaded());
    }
}

void songFloorWarm(benchmark::State& state, const Song& song) {
    state.SetLabel(song.file);
    for (auto _ : state) {
        benchmark::DoNotOptimize(floorLoad(song.file));
    }
}

void songCold(benchmark::State& state, const char* what, const Song& song) {
    state.SetLabel(song.file);
    std::vector<double> runs;
    for (auto _ : state) {
        const double seconds = coldRun(what, song);
        if (seconds < 0) {
            state.SkipWithError("the cold run failed (see its message above)");
            return;
        }
        state.SetIterationTime(seconds);
        runs.push_back(seconds);
    }
    // Process start-ups on a shared machine have outliers: the median beside the mean.
    std::sort(runs.begin(), runs.end());
    if (!runs.empty()) {
        state.counters["median_us"] = runs[runs.size() / 2] * 1e6;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--cold") == 0) {
        return coldChild(argv[2], std::atoi(argv[3]), argv[4]);
    }
    bench::requireResources("bench_songs", {"data/song_list.data"});
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    g_self = n > 0 ? std::string(self, size_t(n)) : std::string(argv[0]);

    const auto [largest, median] = chooseSongs();
    for (const auto& [name, song] : {std::pair{"Largest", largest}, std::pair{"Median", median}}) {
        const std::string base = std::string("BM_") + name + "Song";
        benchmark::RegisterBenchmark((base + "LoadWarm").c_str(), songLoadWarm, song)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((base + "FloorWarm").c_str(), songFloorWarm, song)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((base + "LoadCold").c_str(), songCold, "load", song)
            ->UseManualTime()
            ->Iterations(30)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((base + "FloorCold").c_str(), songCold, "floor", song)
            ->UseManualTime()
            ->Iterations(30)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
