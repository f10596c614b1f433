// Cost of one frame of the tile field's update while a shipped song is
// played: the song, its bonus rows and the endless mode, with a player that
// takes every row as it reaches the bottom (outside the measured time).
// Frames in which rows leave and new ones are generated are included and
// also reported apart.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "../BenchResources.h"
#include "app/GameData.h"
#include "engine/engine.h"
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

    // Takes every tile of the rows near the bottom, as a player would.
    void play() {
        const float h = field->getCellHeight();
        for (auto* row : field->getRows()) {
            if (row->getPositionY() > 0.5f * h) {
                break;
            }
            for (int c = 0; c < BlockRow::kColumns; ++c) {
                if (auto* t = row->getBlock(c); t && !t->getIsPlayed()) {
                    t->TouchBeginImp(engine::Vec2(1.0f, 1.0f));
                }
            }
        }
        if (field->getIsGameOver() || !field->getIsStarted()) {
            restart();
        }
    }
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

}  // namespace

int main(int argc, char** argv) {
    bench::requireResources("bench_field",
                            {"img/block.plist", "data/song_list.data", "song/grace.json"});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
