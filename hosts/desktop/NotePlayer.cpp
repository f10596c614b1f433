// SDL2_mixer note player with reserved channels and background preloading.
#include "hosts/desktop/NotePlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <mpg123.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/platform/FileUtils.h"

namespace fs = std::filesystem;

namespace {

// Whether a file starts as an MP3 does: an ID3 tag or an MPEG audio frame.
// Other files (WAV under an .mp3 name included) go to SDL_mixer's loader.
bool looksLikeMp3(const std::string& file) {
    unsigned char head[3] = {};
    SDL_RWops* in = SDL_RWFromFile(file.c_str(), "rb");
    if (in == nullptr) {
        return false;
    }
    const size_t got = SDL_RWread(in, head, 1, sizeof head);
    SDL_RWclose(in);
    if (got < 3) {
        return false;
    }
    if (head[0] == 'I' && head[1] == 'D' && head[2] == '3') {
        return true;
    }
    return head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
}

// Decodes an MP3 file into a sample in the device's format without
// SDL_mixer's loader, which holds the audio device's lock for the whole
// decode: decoders on several threads would take turns, and the mixing
// thread would wait behind each of them. Null when the file is no MP3 that
// decodes to sound.
Mix_Chunk* decodeMp3(const std::string& file, int frequency, Uint16 format, int channels) {
    static std::once_flag initialised;
    std::call_once(initialised, [] { mpg123_init(); });
    int error = MPG123_OK;
    mpg123_handle* decoder = mpg123_new(nullptr, &error);
    if (decoder == nullptr) {
        return nullptr;
    }
    mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Any rate and channel count the file has, always as signed 16-bit.
    mpg123_format_none(decoder);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i) {
        mpg123_format(decoder, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    long rate = 0;
    int fileChannels = 0, encoding = 0;
    bool ok = mpg123_open(decoder, file.c_str()) == MPG123_OK &&
              mpg123_getformat(decoder, &rate, &fileChannels, &encoding) == MPG123_OK && rate > 0 &&
              fileChannels > 0;
    SDL_AudioCVT cvt;
    ok = ok && SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(fileChannels),
                                 static_cast<int>(rate), format, static_cast<Uint8>(channels),
                                 frequency) >= 0;
    // Decoded straight into the buffer the conversion works in, sized from
    // the file's length: a few decoders at once must not each hold growing
    // copies (the heap keeps what threads free).
    Uint8* samples = nullptr;
    size_t capacity = 0, used = 0;
    // A note is a few seconds long; a file claiming or giving more than a
    // minute is refused rather than held.
    const size_t most = ok ? size_t(rate) * size_t(fileChannels) * 2 * 60 : 0;
    if (ok) {
        const off_t frames = mpg123_length(decoder);
        capacity = frames > 0 ? size_t(frames) * size_t(fileChannels) * 2 + 4096 : 1 << 20;
        capacity = std::min(capacity, most);
        samples = static_cast<Uint8*>(SDL_malloc(capacity * size_t(cvt.len_mult)));
        ok = samples != nullptr;
    }
    while (ok) {
        if (used == capacity) {
            if (capacity >= most) {
                ok = false;
                break;
            }
            capacity = std::min(capacity * 2, most);
            auto* grown =
                static_cast<Uint8*>(SDL_realloc(samples, capacity * size_t(cvt.len_mult)));
            if (grown == nullptr) {
                ok = false;
                break;
            }
            samples = grown;
        }
        size_t done = 0;
        const int status = mpg123_read(decoder, samples + used, capacity - used, &done);
        used += done;
        if (status == MPG123_NEW_FORMAT) {
            ok = false;  // a change of format mid-file: not ours
        }
        if (status != MPG123_OK) {
            break;  // MPG123_DONE, or damage: keep what decoded
        }
    }
    mpg123_close(decoder);
    mpg123_delete(decoder);
    if (!ok || used == 0) {
        SDL_free(samples);
        return nullptr;
    }
    cvt.len = static_cast<int>(used);
    cvt.buf = samples;
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        SDL_free(samples);
        return nullptr;
    }
    const Uint32 length = static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len);
    if (auto* fitted = static_cast<Uint8*>(SDL_realloc(samples, length))) {
        samples = fitted;
    }
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(samples, length);
    if (chunk == nullptr) {
        SDL_free(samples);
        return nullptr;
    }
    chunk->allocated = 1;  // Mix_FreeChunk frees the samples with SDL_free
    return chunk;
}

}  // namespace

NotePlayer::~NotePlayer() {
    close();
}

bool NotePlayer::open(const Config& config) {
    if (m_open) {
        return true;
    }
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
    m_deviceFrequency = frequency;
    m_deviceFormat = format;
    m_deviceChannels = channels;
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
    if (m_preloadThread.joinable()) {
        m_preloadThread.join();
    }
    m_stopPreload = false;
    if (!m_open) {
        return;
    }
    for (int ch = 0; ch < m_config.noteChannels; ++ch) {
        Mix_HaltChannel(ch);
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto& [path, chunk] : m_chunks) {
            Mix_FreeChunk(chunk);
        }
        m_chunks.clear();
    }
    Mix_ReserveChannels(0);
    if (m_ownsDevice) {
        Mix_CloseAudio();
    }
    m_ownsDevice = false;
    m_open = false;
}

void NotePlayer::startPreload(std::function<void(int loadedCount)> onDone) {
    if (m_preloadThread.joinable()) {
        m_preloadThread.join();
    }
    std::vector<std::string> paths;
    std::error_code ec;
    const fs::path dir = fs::path(m_config.samplesDir) / "music";
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".mp3") {
            paths.push_back("music/" + entry.path().filename().string());
        }
    }
    std::sort(paths.begin(), paths.end());
    int threads = m_config.preloadThreads;
    if (threads <= 0) {
        threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    }
    m_preloadThread =
        std::thread([this, threads, paths = std::move(paths), onDone = std::move(onDone)] {
            // Decoding is the cost (88 samples); the decoders share one list.
            std::atomic<size_t> next{0};
            std::atomic<int> loaded{0};
            auto decode = [&] {
                for (size_t i = next++; i < paths.size() && !m_stopPreload; i = next++) {
                    if (loadSample(paths[i])) {
                        ++loaded;
                    }
                }
            };
            std::vector<std::thread> helpers;
            for (int t = 1; t < threads; ++t) {
                helpers.emplace_back(decode);
            }
            decode();
            for (auto& helper : helpers) {
                helper.join();
            }
        // The decoders' threads freed their working memory into heaps of
        // their own; give it back rather than carry it through the game.
#if defined(__GLIBC__)
            malloc_trim(0);
#endif
            if (m_stopPreload) {
                return;
            }
            if (onDone) {
                onDone(loaded);
            }
        });
}

void NotePlayer::waitForPreload() {
    if (m_preloadThread.joinable()) {
        m_preloadThread.join();
    }
}

bool NotePlayer::loadSample(const std::string& path) {
    if (findChunk(path) != nullptr) {
        return true;
    }
    // The game names a sample inside the samples' folder; nothing outside it is opened.
    if (!engine::FileUtils::isNameInsideFolder(path)) {
        return false;
    }
    const std::string full = (fs::path(m_config.samplesDir) / path).string();
    Mix_Chunk* chunk = nullptr;
    if (looksLikeMp3(full)) {
        chunk = decodeMp3(full, m_deviceFrequency, m_deviceFormat, m_deviceChannels);
    }
    if (chunk == nullptr) {
        // WAV, or what mpg123 refuses. SDL_mixer's loader is not made to be
        // called from several threads at once (a preload of three WAV files
        // now and then came back with two), so the decoders take turns here.
        static std::mutex mixerLoader;
        std::lock_guard<std::mutex> lock(mixerLoader);
        chunk = engine::decodeChunk(SDL_RWFromFile(full.c_str(), "rb"));
    }
    if (chunk == nullptr) {
        return false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    auto [it, inserted] = m_chunks.emplace(path, chunk);
    if (!inserted) {
        Mix_FreeChunk(chunk);  // another thread won the race
    }
    return true;
}

bool NotePlayer::loadSampleFromMemory(const std::string& path, const void* bytes, int size) {
    Mix_Chunk* chunk = engine::decodeChunk(SDL_RWFromConstMem(bytes, size));
    if (chunk == nullptr) {
        return false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_chunks.find(path);
    if (it != m_chunks.end()) {
        Mix_FreeChunk(it->second);
    }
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
    if (!m_open) {
        return false;
    }
    Mix_Chunk* chunk = findChunk(path);
    if (chunk == nullptr) {
        if (!loadSample(path)) {
            return false;
        }
        chunk = findChunk(path);
    }
    return Mix_PlayChannel(pickChannel(), chunk, 0) >= 0;
}

void NotePlayer::pauseAll() {
    for (int ch = 0; ch < m_config.noteChannels; ++ch) {
        Mix_Pause(ch);
    }
}

void NotePlayer::resumeAll() {
    for (int ch = 0; ch < m_config.noteChannels; ++ch) {
        Mix_Resume(ch);
    }
}
