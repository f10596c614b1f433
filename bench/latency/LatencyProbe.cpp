// Latency probe of the desktop note player: from a touch injected into the
// engine's view to the first mixed audio frame of the note it starts. The
// touch takes the game's real path: view -> event dispatcher -> a touch
// listener that sounds the note the way the song manager does (the host
// call "playSound" through CJavaHelper) -> the desktop toolkit's handler ->
// the note player -> SDL2_mixer. The first mixed frame is seen by a mixer
// effect on the note channels, which runs when the sample is first mixed.
// Measured with the game's small buffer (256 frames at 48 kHz) beside the
// common naive set-up (4096 frames). On a machine without a sound card run
// it with SDL_AUDIODRIVER=dummy: SDL's dummy driver still runs the mixing
// callback at the device's pace. Not included: the frame loop's wait for
// the next frame (the touch is handled at once) and the device play-out of
// the mixed buffer on real hardware. Reports p50_ms and p99_ms counters.
#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "hosts/desktop/DesktopToolkit.h"
#include "platform/CJavaHelper.h"
#include "platform/HostClasses.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* const kNote = "music/c3.mp3";

std::atomic<bool> g_armed{false};   // a touch is waiting for its first mixed frame
std::atomic<int64_t> g_heardAt{0};  // steady-clock ticks of that frame; 0 = not yet
std::atomic<int> g_mixes{0};        // mixing callbacks so far

// Mixer effect on every note channel: the first call after a touch is the
// first time its sample is mixed.
void onChannelMixed(int, void*, int, void*) {
    if (g_armed.exchange(false)) g_heardAt = Clock::now().time_since_epoch().count();
}

void onPostMix(void*, Uint8*, int) {
    ++g_mixes;
}

// Waits until `count` more mixing callbacks have run.
void waitMixes(int count) {
    const int target = g_mixes + count;
    while (g_mixes < target) std::this_thread::sleep_for(std::chrono::microseconds(100));
}

void BM_TouchToFirstMixedFrame(benchmark::State& state) {
    const int bufferFrames = static_cast<int>(state.range(0));
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setOpenGLView(engine::GLView::create(720, 1280));
    director->getOpenGLView()->setDesignResolutionSize(720, 1280,
                                                       engine::ResolutionPolicy::SHOW_ALL);

    DesktopToolkit toolkit;
    DesktopToolkit::Setup setup;
    setup.resources = CORVELLE_RES_DIR;
    setup.dataDir = "/tmp";
    setup.openBrowser = false;
    setup.logCalls = false;
    setup.notes.bufferFrames = bufferFrames;
    toolkit.start(setup);
    if (!toolkit.notePlayer().isOpen() || !toolkit.notePlayer().loadSample(kNote)) {
        state.SkipWithError("no audio device or no packaged sample (build the content target)");
        toolkit.stop();
        return;
    }

    // A tile-like touch target that sounds its note on touch.
    engine::Scene* scene = engine::Scene::create();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) {
        g_armed = true;
        CJavaHelper::getInstance()->callStaticVoidStringFunction(kHostSoundNotePlayer, "playSound",
                                                                 kNote);
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    director->runWithScene(scene);
    director->mainLoop(1.0f / 60);

    Mix_SetPostMix(onPostMix, nullptr);

    std::mt19937 rng(7);
    const int64_t cycleUs = int64_t{bufferFrames} * 1000000 / 48000;  // one device buffer
    std::vector<double> ms;
    intptr_t id = 0;
    for (auto _ : state) {
        Mix_HaltChannel(-1);
        // Halting drops a channel's effects: put the probe back on each.
        for (int ch = 0; ch < toolkit.notePlayer().noteChannels(); ++ch)
            Mix_RegisterEffect(ch, onChannelMixed, nullptr, nullptr);
        waitMixes(2);
        // Touch at a random point of the device's cycle, as a player would.
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % (cycleUs + 1)));
        g_heardAt = 0;
        const float x = 360, y = 640;
        const auto start = Clock::now();
        director->getOpenGLView()->handleTouchesBegin(1, &id, &x, &y);
        const auto giveUp = start + std::chrono::seconds(2);
        while (g_heardAt == 0 && Clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        if (g_heardAt == 0) {
            state.SkipWithError("the note was never mixed");
            break;
        }
        const double seconds = std::chrono::duration<double>(
                                   Clock::time_point(Clock::duration(g_heardAt.load())) - start)
                                   .count();
        director->getOpenGLView()->handleTouchesEnd(1, &id, &x, &y);
        ++id;
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1000.0);
    }
    Mix_SetPostMix(nullptr, nullptr);
    Mix_UnregisterAllEffects(MIX_CHANNEL_POST);
    for (int ch = 0; ch < toolkit.notePlayer().noteChannels(); ++ch) Mix_UnregisterAllEffects(ch);
    std::sort(ms.begin(), ms.end());
    auto percentile = [&](double p) {
        return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, static_cast<size_t>(p * ms.size()))];
    };
    state.counters["p50_ms"] = percentile(0.50);
    state.counters["p99_ms"] = percentile(0.99);
    state.SetLabel(std::string("driver=") +
                   (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?"));
    toolkit.stop();
    director->reset();
}

BENCHMARK(BM_TouchToFirstMixedFrame)
    ->Arg(256)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TouchToFirstMixedFrame)
    ->Arg(4096)
    ->Iterations(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bench_latency: SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SDL_Quit();
    return 0;
}
