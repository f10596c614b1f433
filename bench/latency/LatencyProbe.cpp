// Touch-to-sound latency of the desktop game, two ways.
//
// BM_TouchThroughTheHostLoop: the whole path a player's touch takes. The
// desktop host's own frame loop (FrameLoop, the code SDL_main runs) drives
// a real window (SDL's dummy video driver will do) showing a real tile field
// playing a shipped song. A second thread pushes an SDL mouse press onto the
// next row's tile at a random moment; the loop dispatches it, the tile asks
// the field, sounds its note through the song manager, CJavaHelper and the
// desktop toolkit, and the note player starts the sample on SDL2_mixer. A
// mixer effect on the note channels timestamps the first mixing of that
// sample. Measured with the game's loop and 256-frame buffer, beside the
// once-per-frame loop (input read at the start of a frame, then the rest of
// the frame slept out) and beside the naive 4096-frame buffer.
//
// BM_TouchToFirstMixedFrame: the note player alone: a touch injected straight
// into the view's dispatch (no loop) to the first mixed frame.
//
// On a machine without a sound card run them with SDL_AUDIODRIVER=dummy:
// SDL's dummy driver still runs the mixing callback at the device's pace.
// Real hardware adds the play-out of the mixed buffer (one buffer: 5.3 ms at
// 256 frames, 85 ms at 4096, at 48 kHz), reported as device_playout_ms.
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

#include "../BenchResources.h"
#include "app/FrameLoop.h"
#include "app/GameData.h"
#include "app/LaunchHost.h"
#include "engine/engine.h"
#include "engine/platform/GLViewImpl.h"
#include "gameplay/BlocksLayer.h"
#include "hosts/desktop/DesktopToolkit.h"
#include "hosts/desktop/NotePlayer.h"
#include "platform/CJavaHelper.h"
#include "platform/HostClasses.h"
#include "platform/HostTransport.h"
#include "songs/SongManager.h"
#include "songs/SongModel.h"
#include "songs/SongNoteModel.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* const kNote = "music/c3.mp3";

// The desktop toolkit as the probes run it: the build's resources, no
// browser, no call log, the note player's buffer of bufferFrames frames.
DesktopToolkit::Setup toolkitSetup(int bufferFrames) {
    DesktopToolkit::Setup setup;
    setup.resources = bench::resourceRoot();
    setup.dataDir = "/tmp";
    setup.openBrowser = false;
    setup.logCalls = false;
    setup.notes.bufferFrames = bufferFrames;
    return setup;
}

// Steady-clock ticks now (what the g_...At stamps hold).
int64_t ticksNow() {
    return Clock::now().time_since_epoch().count();
}

// The value at fraction p (0 to 1) of sorted values; 0 without any.
double percentile(const std::vector<double>& sorted, double p) {
    return sorted.empty()
               ? 0.0
               : sorted[std::min(sorted.size() - 1, static_cast<size_t>(p * sorted.size()))];
}

std::atomic<bool> g_armed{false};   // a touch is waiting for its first mixed frame
std::atomic<int64_t> g_heardAt{0};  // steady-clock ticks of that frame; 0 = not yet
std::atomic<int> g_mixes{0};        // mixing callbacks so far

// Mixer effect on every note channel: the first call after a touch is the
// first time its sample is mixed.
void onChannelMixed(int, void*, int, void*) {
    if (g_armed.exchange(false)) {
        g_heardAt = ticksNow();
    }
}

void onPostMix(void*, Uint8*, int) {
    ++g_mixes;
}

// Waits until `count` more mixing callbacks have run.
void waitMixes(int count) {
    const int target = g_mixes + count;
    while (g_mixes < target) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

void BM_TouchToFirstMixedFrame(benchmark::State& state) {
    const int bufferFrames = static_cast<int>(state.range(0));
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setOpenGLView(engine::GLView::create(720, 1280));
    director->getOpenGLView()->setDesignResolutionSize(720, 1280,
                                                       engine::ResolutionPolicy::SHOW_ALL);

    DesktopToolkit toolkit;
    toolkit.start(toolkitSetup(bufferFrames));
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
        for (int ch = 0; ch < toolkit.notePlayer().noteChannels(); ++ch) {
            Mix_RegisterEffect(ch, onChannelMixed, nullptr, nullptr);
        }
        waitMixes(2);
        // Touch at a random point of the device's cycle, as a player would.
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % (cycleUs + 1)));
        g_heardAt = 0;
        const float x = 360, y = 640;
        const auto start = Clock::now();
        director->getOpenGLView()->handleTouchesBegin(1, &id, &x, &y);
        const auto giveUp = start + std::chrono::seconds(2);
        while (g_heardAt == 0 && Clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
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
    for (int ch = 0; ch < toolkit.notePlayer().noteChannels(); ++ch) {
        Mix_UnregisterAllEffects(ch);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["p50_ms"] = percentile(ms, 0.50);
    state.counters["p99_ms"] = percentile(ms, 0.99);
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

// ---- the samples ready -------------------------------------------------------

// From asking for the preload to its report: every packaged piano sample
// ready to play. range(0): 1 = from the build's pack of pre-decoded samples
// (mapped; each MP3 is still read once to check the pack against it), 0 =
// decoded from the MP3s (the fallback when the pack is missing, damaged or
// stale). range(1): decoders at once (0 = the player's default, one per core
// up to 8; 1 = one after another).
void BM_SamplePreload(benchmark::State& state) {
    const bool fromPack = state.range(0) != 0;
    if (fromPack) {
        bench::requireResources("bench_latency", {"music/notes.pack"});
    }
    for (auto _ : state) {
        NotePlayer player;
        NotePlayer::Config config;
        config.samplesDir = bench::resourceRoot();
        config.usePack = fromPack;
        config.preloadThreads = static_cast<int>(state.range(1));
        if (!player.open(config)) {
            state.SkipWithError("no audio device (try SDL_AUDIODRIVER=dummy)");
            return;
        }
        std::atomic<int> loaded{-1};
        const auto start = Clock::now();
        player.startPreload([&](int n) { loaded = n; });
        player.waitForPreload();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (fromPack && player.packedCount() != loaded) {
            state.SkipWithError("the pack did not give every sample: rebuild the content target");
            return;
        }
        state.SetIterationTime(seconds);
        state.counters["samples"] = loaded.load();
        state.counters["from_pack"] = player.packedCount();
        state.counters["ready_ms"] = seconds * 1000.0;
        player.close();
    }
}
BENCHMARK(BM_SamplePreload)
    ->ArgNames({"pack", "decoders"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// ---- through the host's frame loop ------------------------------------------

constexpr int kLoopSongId = 9;  // a free song with double rows and long tiles
constexpr int kMaxSamples = 8;  // note names a tile can sound at its touch

// The samples the touched tile may sound; the effect looks for them.
std::atomic<const Mix_Chunk*> g_expected[kMaxSamples];

void onNoteChannelMixed(int channel, void*, int, void*) {
    if (!g_armed.load()) {
        return;
    }
    const Mix_Chunk* playing = Mix_GetChunk(channel);
    for (auto& expected : g_expected) {
        if (playing != nullptr && expected.load() == playing) {
            if (g_armed.exchange(false)) {
                g_heardAt = ticksNow();
            }
            return;
        }
    }
}

// When the touched tile's note reached the host (the toolkit's "playSound"
// handler) and when that call returned (the note player had started it on
// the mixer); 0 = not yet. Stamped for the first note after each push.
std::atomic<int64_t> g_calledAt{0};
std::atomic<int64_t> g_returnedAt{0};

// The toolkit's transport with the note's host call timed on its way
// through: the game's calls reach the desktop toolkit unchanged.
class TimedTransport : public HostTransport {
public:
    explicit TimedTransport(HostTransport* inner) : m_inner(inner) {}
    HostTransport* inner() const { return m_inner; }
    bool callStatic(const std::string& classPath, const std::string& method,
                    const std::string& signature, const HostArgs& args,
                    HostValue* result) override {
        const bool first = method == "playSound" && g_armed.load() && g_calledAt.load() == 0;
        if (first) {
            g_calledAt = ticksNow();
        }
        const bool found = m_inner->callStatic(classPath, method, signature, args, result);
        if (first) {
            g_returnedAt = ticksNow();
        }
        return found;
    }
    void showMessageBox(const std::string& message, const std::string& title) override {
        m_inner->showMessageBox(message, title);
    }

private:
    HostTransport* m_inner;
};

// The scene the field plays in.
class LoopScene : public engine::Scene, public BlocksLayerHost {
public:
    static LoopScene* create() {
        auto* s = new LoopScene();
        s->init();
        s->autorelease();
        return s;
    }
    void pokeGold(const engine::Vec2&) override {}
    void pokeDiamond(const engine::Vec2&) override {}
    EGAME_MODE getGameMode() override { return GAME_MODE_SONG; }
};

// One measured touch, in ms from the push: to the note's host call, to that
// call's return, to the first mixing of the sample.
struct TouchTimes {
    double toCall = 0;
    double toReturn = 0;
    double toMix = 0;
};

// One touch handed from the loop (which knows where the tile is) to the
// pushing thread, and its outcome handed back.
struct TouchOrder {
    std::atomic<int> state{0};  // 0 idle, 1 ordered, 2 measured, 3 failed
    float x = 0, y = 0;         // window pixels
    TouchTimes times;
};

// The desktop host's hooks as the game has them (the toolkit hears every
// frame) plus the benchmark's: it keeps the field moving at a steady speed,
// orders a touch on the next row's tile once that row reaches the bottom,
// relives a missed run, and ends the loop after enough touches.
class LoopHost : public LaunchHost {
public:
    LoopHost(DesktopToolkit& toolkit, BlocksLayer* field, float speed, int touches)
        : m_toolkit(toolkit), m_field(field), m_speed(speed), m_wanted(touches) {}
    int prepare(int, char**) override { return -1; }
    void beforeFrame(float dt) override {
        m_toolkit.update(dt);
        if (m_field->getIsStarted()) {
            GameData::getInstance()->setBlockMoveSpeed(m_speed);
        }
    }
    bool afterFrame() override {
        const int state = order.state.load();
        if (state == 2) {
            samples.push_back(order.times);
            order.state = 0;
        } else if (state == 3) {
            failed = true;
            return false;
        }
        if (m_overReported && m_field->getIsGameOver()) {
            m_overReported = false;
            m_field->reliveGame();
            ++relives;
        }
        if (order.state.load() == 0) {
            orderNextTouch();
        }
        return static_cast<int>(samples.size()) < m_wanted && ++m_frames < 200000;
    }
    void gameOverReported() { m_overReported = true; }

    TouchOrder order;
    std::vector<TouchTimes> samples;
    int relives = 0;
    bool failed = false;

private:
    // The lowest unplayed tile of the row to play next (or the start or
    // marked tile), once it stands near the bottom of the screen.
    void orderNextTouch() {
        const float h = m_field->getCellHeight();
        BlockNode* target = nullptr;
        const bool waiting = !m_field->getIsStarted();  // the start or a marked tile waits
        if (waiting && m_field->getIsGameOver()) {
            return;
        }
        for (auto* row : m_field->getRows()) {
            const bool next = row == m_field->getNextBlockForPlay() ||
                              (waiting && row->getBlockType() == BLOCK_START);
            const float y = row->getPositionY();
            if (!next || y < -0.3f * h || y > (waiting ? 3.0f : 0.4f) * h) {
                continue;
            }
            for (int c = 0; c < BlockRow::kColumns && !target; ++c) {
                BlockNode* t = row->getBlock(c);
                if (t && !t->getIsPlayed() && (m_field->getIsStarted() || t->getIsStartBlock())) {
                    target = t;
                }
            }
            if (target) {
                break;
            }
        }
        if (!target) {
            return;
        }
        // The samples its touch may sound: its own names and its partner's.
        int n = 0;
        for (BlockNode* t : {target, target->getAssociateBlock()}) {
            if (!t || !t->getMainNote()) {
                continue;
            }
            for (std::string_view name : t->getMainNote()->getNames()) {
                if (n < kMaxSamples) {
                    g_expected[n++] =
                        m_toolkit.notePlayer().sampleFor("music/" + std::string(name) + ".mp3");
                }
            }
        }
        for (; n < kMaxSamples; ++n) {
            g_expected[n] = nullptr;
        }
        const bool start = target->getBlockType() == BLOCK_START;
        auto* row = target->getParent();
        const float up = std::max(0.2f * h, 0.25f * h - row->getPositionY());
        const engine::Vec2 design = m_field->convertToWorldSpace(engine::Vec2(
            row->getPositionX() + (target->getColIndex() + 0.5f) * m_field->getCellWidth(),
            row->getPositionY() + up));
        const engine::Vec2 frame =
            engine::Director::getInstance()->getOpenGLView()->convertDesignToFrame(design);
        order.x = frame.x;
        order.y = frame.y;
        order.state = start ? 4 : 1;  // the start tile sounds nothing: touched unmeasured
    }

    DesktopToolkit& m_toolkit;
    BlocksLayer* m_field;
    float m_speed;  // points per second
    int m_wanted;
    int m_frames = 0;
    bool m_overReported = false;
};

void pushMouse(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = 0;
    e.button.x = static_cast<int>(x);
    e.button.y = static_cast<int>(y);
    SDL_PushEvent(&e);
}

// Pushes the ordered touches at random moments and times each to its
// first mixed sample.
void pushTouches(LoopHost& host, DesktopToolkit& toolkit, int64_t frameUs, int64_t bufferUs,
                 const std::atomic<bool>& done) {
    std::mt19937 rng(11);
    while (!done) {
        const int state = host.order.state.load();
        if (state != 1 && state != 4) {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            continue;
        }
        const float x = host.order.x, y = host.order.y;
        if (state == 4) {  // the start tile
            pushMouse(SDL_MOUSEBUTTONDOWN, x, y);
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            pushMouse(SDL_MOUSEBUTTONUP, x, y);
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            host.order.state = 0;
            continue;
        }
        Mix_HaltChannel(-1);
        for (int ch = 0; ch < toolkit.notePlayer().noteChannels(); ++ch) {
            Mix_RegisterEffect(ch, onNoteChannelMixed, nullptr, nullptr);
        }
        waitMixes(2);
        // A random moment of the frame and of the device's cycle.
        std::this_thread::sleep_for(
            std::chrono::microseconds(rng() % (std::max(frameUs, bufferUs) + 1)));
        g_heardAt = 0;
        g_calledAt = 0;
        g_returnedAt = 0;
        g_armed = true;
        const auto start = Clock::now();
        pushMouse(SDL_MOUSEBUTTONDOWN, x, y);
        const auto giveUp = start + std::chrono::seconds(2);
        while (g_heardAt == 0 && Clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        pushMouse(SDL_MOUSEBUTTONUP, x, y);
        if (g_heardAt == 0) {
            g_armed = false;
            // A touch the field did not take (the row moved on): order again.
            host.order.state = 0;
            continue;
        }
        auto since = [&](int64_t ticks) {
            return 1000.0 *
                   std::chrono::duration<double>(Clock::time_point(Clock::duration(ticks)) - start)
                       .count();
        };
        host.order.times.toMix = since(g_heardAt.load());
        // A note heard without its call stamped (none in this game) counts
        // as called when it was heard.
        host.order.times.toCall =
            g_calledAt.load() != 0 ? since(g_calledAt.load()) : host.order.times.toMix;
        host.order.times.toReturn =
            g_returnedAt.load() != 0 ? since(g_returnedAt.load()) : host.order.times.toMix;
        host.order.state = 2;
    }
}

// range(0): 0 = the game's loop, 1 = the once-per-frame loop; range(1): buffer frames.
void BM_TouchThroughTheHostLoop(benchmark::State& state) {
    const auto policy =
        state.range(0) == 0 ? FrameLoop::InputPolicy::AtOnce : FrameLoop::InputPolicy::OncePerFrame;
    const int bufferFrames = static_cast<int>(state.range(1));
    const int touches = bufferFrames > 1024 ? 100 : 300;
    for (auto _ : state) {
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        auto* view = engine::GLViewImpl::createWithRect("latency", engine::Rect(0, 0, 360, 640));
        if (view == nullptr) {
            state.SkipWithError("no SDL window (try SDL_VIDEODRIVER=dummy)");
            return;
        }
        director->setOpenGLView(view);
        view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::SHOW_ALL);
        director->setAnimationInterval(1.0 / 60);

        DesktopToolkit toolkit;
        toolkit.start(toolkitSetup(bufferFrames));
        if (!toolkit.notePlayer().isOpen()) {
            state.SkipWithError("no audio device (try SDL_AUDIODRIVER=dummy)");
            return;
        }
        toolkit.notePlayer().startPreload(nullptr);
        toolkit.notePlayer().waitForPreload();

        auto* songs = SongManager::getInstance();
        songs->setIsNotesPreloaded(true);
        songs->loadSong(kLoopSongId);
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/block.plist");
        auto* scene = LoopScene::create();
        director->runWithScene(scene);
        director->mainLoop(1.0f / 60);
        auto* field = BlocksLayer::create(720, 1280, 4, 4);
        scene->addChild(field);
        director->mainLoop(1.0f / 60);

        // Rows reach the bottom a little slower than touches can be timed.
        const float speed = bufferFrames > 1024 ? 320.0f : 1600.0f;
        LoopHost host(toolkit, field, speed, touches);
        field->setGameOverCallback([&](BlocksLayer*) { host.gameOverReported(); });
        TimedTransport timed(CJavaHelper::getTransport());
        CJavaHelper::setTransport(&timed);
        Mix_SetPostMix(onPostMix, nullptr);
        std::atomic<bool> done{false};
        FrameLoop loop(host, policy);
        const int64_t frameUs = static_cast<int64_t>(loop.frameInterval() * 1e6);
        const int64_t bufferUs = int64_t{bufferFrames} * 1000000 / 48000;
        std::thread pusher(pushTouches, std::ref(host), std::ref(toolkit), frameUs, bufferUs,
                           std::cref(done));
        loop.run();
        done = true;
        pusher.join();
        Mix_SetPostMix(nullptr, nullptr);
        CJavaHelper::setTransport(timed.inner());
        for (int ch = 0; ch < toolkit.notePlayer().noteChannels(); ++ch) {
            Mix_UnregisterAllEffects(ch);
        }

        // Each stage's own distribution (their p99s do not add up).
        auto stage = [&](auto part) {
            std::vector<double> ms;
            for (const TouchTimes& t : host.samples) {
                ms.push_back(part(t));
            }
            std::sort(ms.begin(), ms.end());
            return ms;
        };
        const auto total = stage([](const TouchTimes& t) { return t.toMix; });
        const auto toCall = stage([](const TouchTimes& t) { return t.toCall; });
        const auto inCall = stage([](const TouchTimes& t) { return t.toReturn - t.toCall; });
        const auto toMix = stage([](const TouchTimes& t) { return t.toMix - t.toReturn; });
        state.counters["p50_ms"] = percentile(total, 0.50);
        state.counters["p99_ms"] = percentile(total, 0.99);
        state.counters["call_p50_ms"] = percentile(toCall, 0.50);  // push to the note's host call
        state.counters["call_p99_ms"] = percentile(toCall, 0.99);
        state.counters["play_p99_ms"] = percentile(inCall, 0.99);  // the call itself
        state.counters["mix_p50_ms"] = percentile(toMix, 0.50);    // its return to the first mixing
        state.counters["mix_p99_ms"] = percentile(toMix, 0.99);
        state.counters["max_ms"] = total.empty() ? 0.0 : total.back();
        state.counters["touches"] = static_cast<double>(total.size());
        state.counters["relives"] = host.relives;
        state.counters["frame_ms"] = loop.frameInterval() * 1000.0;
        state.counters["device_playout_ms"] = bufferUs / 1000.0;
        state.SetLabel(
            std::string(policy == FrameLoop::InputPolicy::AtOnce ? "game loop"
                                                                 : "once-per-frame loop") +
            ", driver=" + (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?"));
        if (host.failed || total.empty()) {
            state.SkipWithError("no touch was heard");
        }
        director->reset();
        toolkit.stop();
    }
}

BENCHMARK(BM_TouchThroughTheHostLoop)
    ->Args({0, 256})
    ->Args({1, 256})
    ->Args({0, 4096})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const std::string root = bench::requireResources(
        "bench_latency", {"music/c3.mp3", "data/song_list.data", "img/block.plist"});
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(root);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_EVENTS | SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bench_latency: SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SDL_Quit();
    return 0;
}
