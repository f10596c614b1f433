// Latency probe of the desktop note player: from a touch pushed into SDL's
// event queue to the first mixed audio frame that carries its sample, with
// the game's small buffer (256 frames at 48 kHz) beside the common naive
// set-up (4096 frames). The touch is polled at once and handled the way the
// host handles it (playSound on the note player); the frame loop's own wait
// for the next frame is not included. Runs on whatever SDL audio driver is
// active; on a machine without a sound card use SDL_AUDIODRIVER=dummy, which
// still runs the mixing callback at the device's pace. The mixed frame still
// has to play out of the device buffer (one more buffer of delay on real
// hardware). Reports p50_ms and p99_ms counters.
#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "hosts/desktop/NotePlayer.h"

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<bool> g_armed{false};   // a touch is waiting for its first mixed frame
std::atomic<int64_t> g_heardAt{0};  // steady-clock ns of that frame; 0 = not yet
std::atomic<int> g_callbacks{0};    // mixing callbacks so far

// Runs in the audio thread after every mix: notes the first audible buffer.
void postMix(void*, Uint8* stream, int len) {
    ++g_callbacks;
    if (!g_armed.load(std::memory_order_acquire)) return;
    const auto* samples = reinterpret_cast<const int16_t*>(stream);
    for (int i = 0; i < len / 2; ++i) {
        if (samples[i] != 0) {
            g_heardAt = Clock::now().time_since_epoch().count();
            g_armed = false;
            return;
        }
    }
}

// A short 16-bit mono WAV with sound from its first sample on.
std::vector<uint8_t> makeClick() {
    const int rate = 48000;
    const int n = rate / 10;
    std::vector<uint8_t> out;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back((v >> (8 * i)) & 0xFF);
    };
    auto put16 = [&](uint16_t v) { out.push_back(v & 0xFF), out.push_back(v >> 8); };
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    put32(36 + n * 2);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(16), put16(1), put16(1), put32(rate), put32(rate * 2), put16(2), put16(16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(n * 2);
    for (int i = 0; i < n; ++i)
        put16(static_cast<uint16_t>(
            static_cast<int16_t>(6000 * std::cos(6.2831853 * 440.0 * i / rate))));
    return out;
}

// Waits until `count` more mixing callbacks have run (the buffer is flushed).
void waitCallbacks(int count) {
    const int target = g_callbacks + count;
    while (g_callbacks < target) std::this_thread::sleep_for(std::chrono::microseconds(200));
}

void BM_TouchToFirstMixedFrame(benchmark::State& state) {
    const int bufferFrames = static_cast<int>(state.range(0));
    NotePlayer player;
    NotePlayer::Config config;
    config.bufferFrames = bufferFrames;
    config.samplesDir = CORVELLE_RES_DIR;
    if (!player.open(config)) {
        state.SkipWithError(player.lastError().c_str());
        return;
    }
    // A real piano sample when the content is built, else a synthetic tone.
    std::string sample = "music/c3.mp3";
    if (!player.loadSample(sample)) {
        sample = "probe.wav";
        const auto wav = makeClick();
        player.loadSampleFromMemory(sample, wav.data(), static_cast<int>(wav.size()));
    }
    Mix_SetPostMix(postMix, nullptr);
    SDL_EventState(SDL_FINGERDOWN, SDL_ENABLE);

    std::vector<double> ms;
    for (auto _ : state) {
        Mix_HaltChannel(-1);
        waitCallbacks(2);
        // Start at a random point of the device's cycle, like a real touch.
        std::this_thread::sleep_for(
            std::chrono::microseconds(rand() % (bufferFrames * 1000000 / 48000 + 1)));
        g_heardAt = 0;

        SDL_Event touch{};
        touch.type = SDL_FINGERDOWN;
        touch.tfinger.x = 0.5f;
        touch.tfinger.y = 0.5f;
        const auto start = Clock::now();
        SDL_PushEvent(&touch);
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_FINGERDOWN) {
                g_armed.store(true, std::memory_order_release);
                player.playSound(sample);
            }
        }
        while (g_heardAt == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
        const double seconds = std::chrono::duration<double>(
                                   Clock::time_point(Clock::duration(g_heardAt.load())) - start)
                                   .count();
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1000.0);
    }
    Mix_SetPostMix(nullptr, nullptr);
    std::sort(ms.begin(), ms.end());
    auto percentile = [&](double p) {
        return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, static_cast<size_t>(p * ms.size()))];
    };
    state.counters["p50_ms"] = percentile(0.50);
    state.counters["p99_ms"] = percentile(0.99);
    state.counters["buffer_frames"] = bufferFrames;
    state.SetLabel(std::string("driver=") +
                   (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?"));
    player.close();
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
