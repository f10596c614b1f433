// SDL2_mixer note player with reserved channels and background preloading.
#include "hosts/desktop/NotePlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/platform/FileUtils.h"

namespace fs = std::filesystem;

NotePlayer::~NotePlayer() {
    close();
}

bool NotePlayer::open(const Config& config) {
    if (m_open) return true;
    m_config = config;
    m_config.noteChannels = std::max(16, config.noteChannels);
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        m_lastError = std::string("audio: ") + SDL_GetError();
        return false;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0) {
        Mix_Init(MIX_INIT_MP3);  // the samples are MP3; WAV needs no decoder library
        if (Mix_OpenAudioDevice(m_config.frequency, AUDIO_S16SYS, 2, m_config.bufferFrames, nullptr,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
            m_lastError = std::string("audio device: ") + Mix_GetError();
            return false;
        }
        m_ownsDevice = true;
        Mix_QuerySpec(&frequency, &format, &channels);
    }
    m_grantedFrequency = frequency;
    // Only a frequency change is allowed above, so a device we opened has
    // exactly the requested buffer; one opened by someone else is unknown (0).
    m_grantedBufferFrames = m_ownsDevice ? m_config.bufferFrames : 0;
    // Notes get the first channels to themselves; effects use the rest.
    const int total = Mix_AllocateChannels(-1);
    Mix_AllocateChannels(std::max(total, m_config.noteChannels + 16));
    Mix_ReserveChannels(m_config.noteChannels);
    m_open = true;
    return true;
}

void NotePlayer::close() {
    m_stopPreload = true;
    if (m_preloadThread.joinable()) m_preloadThread.join();
    m_stopPreload = false;
    if (!m_open) return;
    for (int ch = 0; ch < m_config.noteChannels; ++ch) Mix_HaltChannel(ch);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto& [path, chunk] : m_chunks) Mix_FreeChunk(chunk);
        m_chunks.clear();
    }
    Mix_ReserveChannels(0);
    if (m_ownsDevice) Mix_CloseAudio();
    m_ownsDevice = false;
    m_open = false;
}

void NotePlayer::startPreload(std::function<void(int loadedCount)> onDone) {
    if (m_preloadThread.joinable()) m_preloadThread.join();
    std::vector<std::string> paths;
    std::error_code ec;
    const fs::path dir = fs::path(m_config.samplesDir) / "music";
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".mp3")
            paths.push_back("music/" + entry.path().filename().string());
    }
    std::sort(paths.begin(), paths.end());
    int threads = m_config.preloadThreads;
    if (threads <= 0)
        threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    m_preloadThread =
        std::thread([this, threads, paths = std::move(paths), onDone = std::move(onDone)] {
            // Decoding is the cost (88 samples); the decoders share one list.
            std::atomic<size_t> next{0};
            std::atomic<int> loaded{0};
            auto decode = [&] {
                for (size_t i = next++; i < paths.size() && !m_stopPreload; i = next++) {
                    if (loadSample(paths[i])) ++loaded;
                }
            };
            std::vector<std::thread> helpers;
            for (int t = 1; t < threads; ++t) helpers.emplace_back(decode);
            decode();
            for (auto& helper : helpers) helper.join();
            if (m_stopPreload) return;
            if (onDone) onDone(loaded);
        });
}

void NotePlayer::waitForPreload() {
    if (m_preloadThread.joinable()) m_preloadThread.join();
}

bool NotePlayer::loadSample(const std::string& path) {
    if (findChunk(path) != nullptr) return true;
    // The game names a sample inside the samples' folder; nothing outside it is opened.
    if (!engine::FileUtils::isNameInsideFolder(path)) return false;
    const std::string full = (fs::path(m_config.samplesDir) / path).string();
    Mix_Chunk* chunk = Mix_LoadWAV(full.c_str());
    if (chunk == nullptr) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto [it, inserted] = m_chunks.emplace(path, chunk);
    if (!inserted) Mix_FreeChunk(chunk);  // another thread won the race
    return true;
}

bool NotePlayer::loadSampleFromMemory(const std::string& path, const void* bytes, int size) {
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes, size), 1);
    if (chunk == nullptr) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_chunks.find(path);
    if (it != m_chunks.end()) Mix_FreeChunk(it->second);
    m_chunks[path] = chunk;
    return true;
}

Mix_Chunk* NotePlayer::findChunk(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_chunks.find(path);
    return it == m_chunks.end() ? nullptr : it->second;
}

int NotePlayer::loadedCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_chunks.size());
}

int NotePlayer::pickChannel() {
    const int n = m_config.noteChannels;
    for (int i = 0; i < n; ++i) {
        const int ch = (m_nextChannel + i) % n;
        if (Mix_Playing(ch) == 0) {
            m_nextChannel = (ch + 1) % n;
            return ch;
        }
    }
    // All busy: the round-robin start is the note that began longest ago.
    const int ch = m_nextChannel;
    m_nextChannel = (ch + 1) % n;
    Mix_HaltChannel(ch);
    return ch;
}

bool NotePlayer::playSound(const std::string& path) {
    if (!m_open) return false;
    Mix_Chunk* chunk = findChunk(path);
    if (chunk == nullptr) {
        if (!loadSample(path)) return false;
        chunk = findChunk(path);
    }
    return Mix_PlayChannel(pickChannel(), chunk, 0) >= 0;
}

void NotePlayer::pauseAll() {
    for (int ch = 0; ch < m_config.noteChannels; ++ch) Mix_Pause(ch);
}

void NotePlayer::resumeAll() {
    for (int ch = 0; ch < m_config.noteChannels; ++ch) Mix_Resume(ch);
}
