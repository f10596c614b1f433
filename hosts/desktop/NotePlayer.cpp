// SDL2_mixer note player with reserved channels and background preloading.
#include "hosts/desktop/NotePlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>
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
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "hosts/desktop/NotePlayerPack.h"

namespace fs = std::filesystem;

namespace {

// Samples already in the device's format as a chunk, played where they lie:
// Mix_FreeChunk leaves the bytes alone unless the caller sets `allocated`
// (a pack's mapped samples stay 0).
Mix_Chunk* rawChunk(const uint8_t* pcm, uint64_t length) {
    return Mix_QuickLoad_RAW(const_cast<Uint8*>(pcm), static_cast<Uint32>(length));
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
        if (Mix_OpenAudioDevice(m_config.frequency, notepack::kFormatS16Sys, notepack::kChannels,
                                m_config.bufferFrames, nullptr,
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
    m_soundingChunks.reserve(static_cast<size_t>(m_config.noteChannels));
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
        m_packedNotes.clear();
    }
    // No chunk points into the pack any more.
    m_packReady = false;
    m_pack.close();
    m_packedCount = 0;
    m_staleCount = 0;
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
            openPack();
            // Samples the pack cannot serve are decoded; the workers share one list.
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
            if (m_packedCount < loaded) {
                malloc_trim(0);
            }
#endif
            if (m_stopPreload) {
                return;
            }
            reportPreload(loaded, static_cast<int>(paths.size()));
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
    const notepack::PackEntry* packed = nullptr;
    Mix_Chunk* chunk = chunkFromPack(path, full, packed);
    if (chunk == nullptr && notepack::looksLikeMp3(full)) {
        notepack::PcmBuffer pcm =
            notepack::decodeMp3(full, m_deviceFrequency, m_deviceFormat, m_deviceChannels);
        if (pcm.length() > 0) {
            chunk = rawChunk(pcm.bytes(), pcm.length());
        }
        if (chunk != nullptr) {
            pcm.release();
            chunk->allocated = 1;  // Mix_FreeChunk frees the samples with SDL_free
        }
    }
    if (chunk == nullptr) {
        chunk =
            engine::decodeChunk(SDL_RWFromFile(full.c_str(), "rb"));  // WAV, or what mpg123 refuses
    }
    if (chunk == nullptr) {
        return false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    auto [it, inserted] = m_chunks.emplace(path, chunk);
    if (!inserted) {
        Mix_FreeChunk(chunk);  // another thread won the race
    } else if (packed != nullptr) {
        m_packedNotes.push_back({chunk, packed, false});
    }
    return true;
}

void NotePlayer::openPack() {
    if (!m_config.usePack || m_packReady) {
        return;
    }
    const std::string path = (fs::path(m_config.samplesDir) / notepack::kPackPath).string();
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        ENGINE_LOG_INFO("notes", "%s is not there: the samples are decoded", notepack::kPackPath);
        return;
    }
    std::string error;
    if (!m_pack.open(path, error)) {
        ENGINE_LOG_WARN("notes", "%s %s: the samples are decoded instead (rebuild the content)",
                        notepack::kPackPath, error.c_str());
        return;
    }
    const notepack::PackFormat device{m_deviceFrequency, m_deviceFormat, m_deviceChannels};
    const notepack::PackFormat& packed = m_pack.index().format;
    if (!(packed == device)) {
        ENGINE_LOG_INFO("notes",
                        "%s holds %d Hz, format 0x%04x, %d channels; the device opened with %d Hz, "
                        "0x%04x, %d: the samples are decoded for it",
                        notepack::kPackPath, packed.frequency, unsigned(packed.format),
                        packed.channels, device.frequency, unsigned(device.format),
                        device.channels);
        m_pack.close();
        return;
    }
    {
        // Filled by the decoders; never grows past this, so playSound's
        // look over it allocates nothing.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_packedNotes.reserve(m_pack.index().entries.size());
    }
    m_packReady = true;
}

Mix_Chunk* NotePlayer::chunkFromPack(const std::string& path, const std::string& full,
                                     const notepack::PackEntry*& packed) {
    packed = nullptr;
    if (!m_packReady) {
        return nullptr;
    }
    const std::string folder = "music/";
    if (path.compare(0, folder.size(), folder) != 0) {
        return nullptr;
    }
    const notepack::PackEntry* entry = m_pack.index().find(path.substr(folder.size()));
    if (entry == nullptr) {
        return nullptr;
    }
    // A pack older than its MP3 (or made from another one) is not played:
    // the note is decoded from the MP3 as it is now.
    uint64_t size = 0, hash = 0;
    if (!notepack::hashFile(full, size, hash) || size != entry->sourceSize ||
        hash != entry->sourceHash) {
        ++m_staleCount;
        return nullptr;
    }
    Mix_Chunk* chunk = rawChunk(m_pack.pcm(*entry), entry->length);
    if (chunk != nullptr) {
        ++m_packedCount;
        packed = entry;
    }
    return chunk;
}

void NotePlayer::reportPreload(int loaded, int listed) const {
    if (m_staleCount > 0) {
        ENGINE_LOG_WARN("notes",
                        "%s does not match %d of the MP3s (changed since the content was built): "
                        "those were decoded",
                        notepack::kPackPath, m_staleCount.load());
    }
    ENGINE_LOG_INFO("notes", "%d of %d samples ready, %d of them from %s", loaded, listed,
                    m_packedCount.load(), notepack::kPackPath);
}

bool NotePlayer::loadSampleFromMemory(const std::string& path, const void* bytes, int size) {
    Mix_Chunk* chunk = engine::decodeChunk(SDL_RWFromConstMem(bytes, size));
    if (chunk == nullptr) {
        return false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_chunks.find(path);
    if (it != m_chunks.end()) {
        // A key that played from the pack no longer does.
        std::erase_if(m_packedNotes,
                      [&](const PackedNote& note) { return note.chunk == it->second; });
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
    // The search starts at m_nextChannel and wraps. With n = 16, a start of 14 and channels 14 and
    // 15 busy, it returns 0 and the next search starts at 1. Paused notes count as playing, so
    // they keep their channels.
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
    const bool playing = Mix_PlayChannel(pickChannel(), chunk, 0) >= 0;
    releaseSilentNotes(chunk);
    return playing;
}

void NotePlayer::releaseSilentNotes(const Mix_Chunk* started) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_soundingChunks.clear();
    for (int ch = 0; ch < m_config.noteChannels; ++ch) {
        if (Mix_Playing(ch) != 0) {
            m_soundingChunks.push_back(Mix_GetChunk(ch));
        }
    }
    for (PackedNote& note : m_packedNotes) {
        if (note.chunk == started) {
            note.mapped = true;
            continue;
        }
        if (!note.mapped || std::find(m_soundingChunks.begin(), m_soundingChunks.end(),
                                      note.chunk) != m_soundingChunks.end()) {
            continue;
        }
        // The pages go back to the page cache (the file is unchanged, so
        // nothing is lost); the next time the note sounds they are mapped
        // again as the mixer reads them.
        m_pack.releasePages(*note.entry);
        note.mapped = false;
    }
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
