// Cost of one frame of the tile field while a shipped song is played: the
// song, its bonus rows and the endless mode, with a player that takes every
// row as it reaches the bottom (outside the measured time). BM_FieldUpdate
// times the field's update alone; BM_FieldFrame the whole frame (update,
// holds, actions, timers, and the visit that emits the triangles) and counts
// the heap allocations in it, and in the touches that sound the notes.
// Frames in which rows leave and new ones are generated are included and
// also reported apart.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "../../tests/gameplay/CountingAllocator.h"
#include "../../tests/gameplay/FingerPlayer.h"
#include "../BenchResources.h"
#include "app/GameData.h"
#include "engine/engine.h"
#include "engine/renderer/Renderer.h"
#include "engine/testing/TestApp.h"
#include "gameplay/BlocksLayer.h"
#include "songs/SongManager.h"

namespace {

constexpr int kSongId = 9;
constexpr float kDt = 1.0f / 60;

engine::testing::TestApp::Options appOptions() {
    engine::testing::TestApp::Options o;
    o.frameSize = engine::Size(360, 640);
    o.designSize = engine::Size(720, 1280);
    o.resourceRoot = bench::resourceRoot();  // checked by main()
    return o;
}

struct Bench {
    engine::testing::TestApp app{appOptions()};
    engine::Scene* scene = nullptr;
    BlocksLayer* field = nullptr;

    Bench() {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/block.plist");
        SongManager::getInstance()->setIsNotesPreloaded(true);
        restart();
    }

    // A fresh field on a fresh scene, started.
    void restart() {
        player.liftAll();
        ++restarts;
        SongManager::getInstance()->loadSong(kSongId);
        scene = engine::Scene::create();
        engine::Director::getInstance()->replaceScene(scene);
        app.step(1);
        field = BlocksLayer::create(720, 1280, 4, 4);
        scene->addChild(field);
        app.step(1);
        for (auto* row : field->getRows()) {
            for (int c = 0; c < BlockRow::kColumns; ++c) {
                if (auto* t = row->getBlock(c); t && t->getBlockType() == BLOCK_START) {
                    t->TouchBeginImp(engine::Vec2(1.0f, 1.0f));
                }
            }
        }
    }

    // Takes every tile of the rows near the bottom as a player would, with
    // a finger through the view: lifted a frame later, or once a long
    // tile's hold is complete. Counts the touches and their allocations.
    void play() {
        alloc_count::start();
        touches += player.step(*field);
        touchAllocations += alloc_count::stop();
        if (field->getIsGameOver() || !field->getIsStarted()) {
            restart();
        }
    }

    gameplay_test::FingerPlayer player{app};  // the field stands at the origin
    long touches = 0;
    long touchAllocations = 0;
    long restarts = -1;  // the first start is not a restart
};

Bench& bench() {
    static Bench b;
    return b;
}

// Every frame is timed; the counters split frames that only scroll from
// frames in which rows leave and new rows are generated.
void BM_FieldUpdate(benchmark::State& state) {
    Bench& b = bench();
    double quietSeconds = 0.0, changeSeconds = 0.0;
    long quietFrames = 0, changeFrames = 0;
    for (auto _ : state) {
        const size_t rows = b.field->getRows().size();
        const int counter = b.field->getRowCounter();
        const auto t0 = std::chrono::steady_clock::now();
        b.field->update(kDt);
        const auto t1 = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(seconds);
        if (b.field->getRows().size() != rows || b.field->getRowCounter() != counter) {
            changeSeconds += seconds;
            ++changeFrames;
        } else {
            quietSeconds += seconds;
            ++quietFrames;
        }
        b.play();
        engine::AutoreleasePool::getInstance()->clear();
    }
    state.counters["scroll_only_us"] = quietFrames ? 1e6 * quietSeconds / quietFrames : 0.0;
    state.counters["row_change_us"] = changeFrames ? 1e6 * changeSeconds / changeFrames : 0.0;
    state.counters["row_change_frames"] = static_cast<double>(changeFrames);
}
BENCHMARK(BM_FieldUpdate)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);

// Whole frames through the director, drawn by a renderer without pixels
// (emission and batching), with the allocations of each counted.
void BM_FieldFrame(benchmark::State& state) {
    Bench& b = bench();
    engine::Renderer walker;
    walker.setFit(360, 640, 720, 1280);
    b.app.setRenderer(&walker);
    double quietSeconds = 0.0, changeSeconds = 0.0;
    long quietFrames = 0, changeFrames = 0, quietAllocations = 0, changeAllocations = 0;
    b.touches = 0;
    b.touchAllocations = 0;
    const long restartsBefore = b.restarts;
    for (auto _ : state) {
        const size_t rows = b.field->getRows().size();
        const int counter = b.field->getRowCounter();
        alloc_count::start();
        const auto t0 = std::chrono::steady_clock::now();
        b.app.step(1, kDt);
        const auto t1 = std::chrono::steady_clock::now();
        const long allocations = alloc_count::stop();
        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(seconds);
        if (b.field->getRows().size() != rows || b.field->getRowCounter() != counter) {
            changeSeconds += seconds;
            changeAllocations += allocations;
            ++changeFrames;
        } else {
            quietSeconds += seconds;
            quietAllocations += allocations;
            ++quietFrames;
        }
        b.play();
    }
    b.app.setRenderer(nullptr);
    state.counters["scroll_only_us"] = quietFrames ? 1e6 * quietSeconds / quietFrames : 0.0;
    state.counters["row_change_us"] = changeFrames ? 1e6 * changeSeconds / changeFrames : 0.0;
    state.counters["row_change_frames"] = static_cast<double>(changeFrames);
    state.counters["allocs_per_scroll_frame"] =
        quietFrames ? static_cast<double>(quietAllocations) / quietFrames : 0.0;
    state.counters["allocs_per_row_change"] =
        changeFrames ? static_cast<double>(changeAllocations) / changeFrames : 0.0;
    state.counters["allocs_per_frame"] =
        static_cast<double>(quietAllocations + changeAllocations) / (quietFrames + changeFrames);
    state.counters["allocs_per_touch"] =
        b.touches ? static_cast<double>(b.touchAllocations) / b.touches : 0.0;
    state.counters["touches"] = static_cast<double>(b.touches);
    state.counters["restarts"] = static_cast<double>(b.restarts - restartsBefore);
}
BENCHMARK(BM_FieldFrame)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);

// A field made and put on the stage, as the game scene does when a run
// starts: its first rows and the rows and tiles kept for reuse are built.
void BM_FieldStart(benchmark::State& state) {
    Bench& b = bench();
    for (auto _ : state) {
        SongManager::getInstance()->loadSong(kSongId);
        const auto t0 = std::chrono::steady_clock::now();
        auto* field = BlocksLayer::create(720, 1280, 4, 4);
        b.scene->addChild(field);
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        field->removeFromParent();
        engine::AutoreleasePool::getInstance()->clear();
    }
}
BENCHMARK(BM_FieldStart)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    bench::requireResources("bench_field",
                            {"img/block.plist", "data/song_list.data", "song/grace.json"});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
