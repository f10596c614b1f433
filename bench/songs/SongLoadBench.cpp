// How much SongManager adds to parsing the song files: the whole catalogue
// (read, Base64-decode, parse, one SongModel per entry) and the largest song
// (read, decode, parse, split, one SongNoteModel per token, timing), each
// beside RapidJSON's own DOM parse of the same decoded text, the floor.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <string>

#include "../BenchResources.h"
#include "app/Base64.h"
#include "engine/engine.h"
#include "songs/SongManager.h"

namespace {

void useResources() {
    static bool done = false;
    if (done) return;
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(bench::resourceRoot());
    done = true;
}

std::string decoded(const std::string& path) {
    useResources();
    return ruskParseData(engine::FileUtils::getInstance()->getStringFromFile(path));
}

// The catalogue song with the most main-line tokens in its decoded file.
int largestSongId(std::string* file) {
    useResources();
    SongManager* songs = SongManager::getInstance();
    int best = 0;
    size_t bestSize = 0;
    for (int i = 0; i < songs->getSongCount(); ++i) {
        std::string text = decoded("song/" + songs->getSongAt(i)->getFileName());
        if (text.size() > bestSize) {
            bestSize = text.size();
            best = songs->getSongAt(i)->getID();
            *file = "song/" + songs->getSongAt(i)->getFileName();
        }
    }
    return best;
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

void BM_LargestSongLoad(benchmark::State& state) {
    std::string file;
    int id = largestSongId(&file);
    state.SetLabel(file);
    for (auto _ : state) {
        state.PauseTiming();
        SongManager::destroyInstance();
        SongManager* songs = SongManager::getInstance();
        state.ResumeTiming();
        songs->loadSong(id);
        benchmark::DoNotOptimize(songs->getSong()->getIsSongLoaded());
    }
}
BENCHMARK(BM_LargestSongLoad)->Unit(benchmark::kMicrosecond);

void BM_LargestSongBareParse(benchmark::State& state) {
    std::string file;
    largestSongId(&file);
    std::string text = decoded(file);
    state.SetLabel(file);
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse(text.c_str(), text.size());
        benchmark::DoNotOptimize(doc.IsObject());
    }
}
BENCHMARK(BM_LargestSongBareParse)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    bench::requireResources("bench_songs", {"data/song_list.data", "song/mountain.json"});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
