// SDL2_mixer playback: whole-file effect chunks, resampled copies for
// pitched plays, per-channel pan and gain, streamed music.
#include "engine/audio/SdlMixerAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// Plays effects and music through SDL2_mixer, opening the device when a preload or play first
// needs it; until then the other calls return early or only store a value. An effect goes from
// file bytes to a decoded chunk in m_chunks, then if pitched to a resampled copy in m_pitched,
// then onto a mixer channel whose m_channels entry records id, gain and chunk. Since the mixer may
// be shared, stopping or rescaling effects first checks that entry against what the channel really
// plays. Music is one track at a time.
constexpr int kFrequency = 44100;
constexpr int kChunkFrames = 1024;  // about 23 ms per buffer at 44.1 kHz
constexpr int kChannels = 32;       // overlapping effects

// Clamping first matters at both ends: 1.7 gives MIX_MAX_VOLUME, and a negative volume, which
// SDL_mixer takes as a query, becomes 0.
int toMixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    end();
}

// Later calls are answered from the flags. A failure lasts for the life of the object, while end()
// clears m_available, so the next play opens the device again.
bool SdlMixerAudioBackend::ensureOpen() {
    if (m_available) {
        return true;
    }
    if (m_failed) {
        return false;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // Mix_QuerySpec returns how often the device has been opened. Above 0 the existing format is
    // kept and m_opened stays false, so end() leaves the device to its other user.
    if (Mix_QuerySpec(&freq, &format, &channels) == 0) {
        if (!(SDL_WasInit(SDL_INIT_AUDIO)) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            ENGINE_LOG_ERROR("audio", "cannot start SDL audio: %s", SDL_GetError());
            m_failed = true;
            return false;
        }
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        if (Mix_OpenAudioDevice(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkFrames, nullptr,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
            ENGINE_LOG_ERROR("audio", "cannot open the audio device: %s", Mix_GetError());
            m_failed = true;
            return false;
        }
        m_opened = true;
    }
    // Another user of the device may have fewer channels; make room for ours.
    if (Mix_AllocateChannels(-1) < kChannels) {
        Mix_AllocateChannels(kChannels);
    }
    // The argument -1 only reads the channel count, so a shared mixer with 64 channels gets 64
    // entries here.
    m_channels.assign(static_cast<size_t>(Mix_AllocateChannels(-1)), Playing{});
    m_available = true;
    return true;
}

Mix_Chunk* decodeChunk(SDL_RWops* source) {
    if (!source) {
        return nullptr;
    }
    Mix_Chunk* chunk = nullptr;
    {
        // SDL_mixer's loader is not made to be called from several threads
        // at once (a preload of three WAV files now and then came back with
        // two): every caller, the note preload's decoders and the effects
        // alike, takes its turn here.
        static std::mutex loader;
        std::lock_guard<std::mutex> lock(loader);
        chunk = Mix_LoadWAV_RW(source, 0);  // decodes everything now
    }
    SDL_RWclose(source);
    return chunk;
}

// A failure is cached as null too, so a bad file is read and logged once, until unloadEffect or
// end() drops its entry.
Mix_Chunk* SdlMixerAudioBackend::chunkFor(const std::string& file) {
    auto it = m_chunks.find(file);
    if (it != m_chunks.end()) {
        return it->second;
    }
    Mix_Chunk* chunk = nullptr;
    Data data = FileUtils::getInstance()->getDataFromFile(file);
    if (data.isNull() || data.getSize() == 0) {
        ENGINE_LOG_WARN("audio", "sound %s is missing", file.c_str());
    } else {
        // The stream only borrows the bytes; data outlives the decoding, and the chunk then holds
        // its own samples.
        SDL_RWops* rw = SDL_RWFromConstMem(data.getBytes(), static_cast<int>(data.getSize()));
        chunk = decodeChunk(rw);
        if (!chunk) {
            ENGINE_LOG_WARN("audio", "%s cannot be decoded: %s", file.c_str(), Mix_GetError());
        }
    }
    m_chunks[file] = chunk;
    return chunk;
}

// Falls back to base whenever it cannot or need not resample, so the caller still has something to
// play. Pitch is rounded to whole percents: 1.004 plays base itself, while 1.5 and 1.502 share the
// copy under "file|150". The maps keep ownership of whatever is returned.
Mix_Chunk* SdlMixerAudioBackend::pitchedChunk(const std::string& file, Mix_Chunk* base,
                                              float pitch) {
    int percent = static_cast<int>(std::lround(pitch * 100));
    if (percent == 100 || percent <= 0) {
        return base;
    }
    std::string key = file + "|" + std::to_string(percent);
    auto it = m_pitched.find(key);
    if (it != m_pitched.end()) {
        return it->second;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    if (format != AUDIO_S16SYS || channels <= 0) {
        return base;  // resample only 16-bit audio
    }
    // Playing the samples faster raises the pitch: linear resampling.
    const auto* in = reinterpret_cast<const int16_t*>(base->abuf);
    // alen counts bytes: 88200 bytes of 16-bit stereo are 22050 frames. At 150 percent they shrink
    // to 14700, at 50 percent they grow to 44100.
    size_t inFrames = base->alen / (2 * channels);
    float step = percent / 100.0f;
    size_t outFrames = static_cast<size_t>(inFrames / step);
    // This also catches an empty base, for which inFrames - 1 below would wrap around.
    if (outFrames == 0) {
        return base;
    }
    auto* out = static_cast<int16_t*>(SDL_malloc(outFrames * channels * 2));
    if (!out) {
        return base;
    }
    for (size_t f = 0; f < outFrames; ++f) {
        float pos = f * step;
        size_t i = static_cast<size_t>(pos);
        // With step 1.5, output frame 3 sits at 4.5, halfway between input frames 4 and 5. The
        // neighbour is held to the last frame so that the end of the buffer is not overrun.
        float t = pos - i;
        size_t j = std::min(i + 1, inFrames - 1);
        for (int c = 0; c < channels; ++c) {
            float a = in[i * channels + c], b = in[j * channels + c];
            out[f * channels + c] = static_cast<int16_t>(a + (b - a) * t);
        }
    }
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(out),
                                         static_cast<Uint32>(outFrames * channels * 2));
    if (!chunk) {
        SDL_free(out);
        return base;
    }
    chunk->allocated = 1;  // Mix_FreeChunk frees `out` too
    m_pitched[key] = chunk;
    return chunk;
}

// The device must be open first because SDL_mixer converts samples to the device's format while
// decoding.
bool SdlMixerAudioBackend::preloadEffect(const std::string& file) {
    return ensureOpen() && chunkFor(file) != nullptr;
}

void SdlMixerAudioBackend::unloadEffect(const std::string& file) {
    if (!m_available) {
        return;
    }
    // Stop the channels playing it before its samples go.
    for (auto* map : {&m_chunks, &m_pitched}) {
        for (auto it = map->begin(); it != map->end();) {
            // The first test finds the plain key in m_chunks, the second each pitched copy:
            // "a.wav" matches "a.wav|50" and "a.wav|150" but not "a.wave|50".
            bool match = it->first == file || it->first.rfind(file + "|", 0) == 0;
            if (!match) {
                ++it;
                continue;
            }
            for (int ch = 0; ch < static_cast<int>(m_channels.size()); ++ch) {
                // Mix_GetChunk can still name the last chunk after a channel has finished, hence
                // the extra Mix_Playing test.
                if (it->second && Mix_GetChunk(ch) == it->second && Mix_Playing(ch)) {
                    Mix_HaltChannel(ch);
                }
            }
            if (it->second) {
                Mix_FreeChunk(it->second);
            }
            it = map->erase(it);
        }
    }
}

int SdlMixerAudioBackend::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                     float gain) {
    if (!ensureOpen()) {
        return -1;
    }
    Mix_Chunk* chunk = chunkFor(file);
    if (!chunk) {
        return -1;
    }
    chunk = pitchedChunk(file, chunk, pitch);
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        return -1;  // every channel busy
    }
    // Another user of the mixer may have added channels since ensureOpen sized the list.
    if (channel >= static_cast<int>(m_channels.size())) {
        m_channels.resize(channel + 1);
    }
    // Panning only lowers the far side: 0 gives 255/255, 0.5 gives 128/255 and -1 gives 255/0.
    float p = std::clamp(pan, -1.0f, 1.0f);
    Uint8 left = static_cast<Uint8>(p <= 0 ? 255 : std::lround(255 * (1 - p)));
    Uint8 right = static_cast<Uint8>(p >= 0 ? 255 : std::lround(255 * (1 + p)));
    Mix_SetPanning(channel, left, right);
    // A channel keeps its volume from the sound before, so it is set on every play.
    Mix_Volume(channel, toMixVolume(gain * m_effectsVolume));
    // Overwriting the entry retires the id of the effect that used this channel before, so a late
    // stopEffect with that id leaves the new sound alone.
    m_channels[channel] = {m_nextId, gain, chunk};
    return m_nextId++;
}

bool SdlMixerAudioBackend::ours(int channel) const {
    const Playing& p = m_channels[channel];
    return p.id >= 0 && Mix_Playing(channel) && Mix_GetChunk(channel) == p.chunk;
}

void SdlMixerAudioBackend::stopEffect(int id) {
    if (!m_available || id < 0) {
        return;
    }
    for (int ch = 0; ch < static_cast<int>(m_channels.size()); ++ch) {
        if (m_channels[ch].id == id) {
            if (ours(ch)) {
                Mix_HaltChannel(ch);
            }
            // The id is dropped even when the effect has already ended or the channel now plays
            // something else; only the halt depends on ours().
            m_channels[ch].id = -1;
        }
    }
}

void SdlMixerAudioBackend::stopAllEffects() {
    if (!m_available) {
        return;
    }
    for (int ch = 0; ch < static_cast<int>(m_channels.size()); ++ch) {
        if (ours(ch)) {
            Mix_HaltChannel(ch);
        }
        m_channels[ch].id = -1;
    }
}

void SdlMixerAudioBackend::setEffectsVolume(float volume) {
    m_effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    if (!m_available) {
        return;
    }
    for (int ch = 0; ch < static_cast<int>(m_channels.size()); ++ch) {
        if (ours(ch)) {
            Mix_Volume(ch, toMixVolume(m_channels[ch].gain * m_effectsVolume));
        }
    }
}

void SdlMixerAudioBackend::playBackgroundMusic(const std::string& file, bool loop) {
    if (!ensureOpen()) {
        return;
    }
    // The old track must go before m_musicBytes is overwritten, since it reads from those bytes. A
    // missing new file therefore leaves silence.
    stopBackgroundMusic();
    Data data = FileUtils::getInstance()->getDataFromFile(file);
    if (data.isNull() || data.getSize() == 0) {
        ENGINE_LOG_WARN("audio", "music %s is missing", file.c_str());
        return;
    }
    m_musicBytes.assign(data.getBytes(), data.getBytes() + data.getSize());
    SDL_RWops* rw = SDL_RWFromConstMem(m_musicBytes.data(), static_cast<int>(m_musicBytes.size()));
    // The 1 makes SDL_mixer close the stream itself.
    m_music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!m_music) {
        ENGINE_LOG_WARN("audio", "music %s cannot be decoded: %s", file.c_str(), Mix_GetError());
        m_musicBytes.clear();
        return;
    }
    Mix_VolumeMusic(toMixVolume(m_musicVolume));
    // Music counts plays, so 1 means once, where Mix_PlayChannel counts repeats and takes 0.
    Mix_PlayMusic(m_music, loop ? -1 : 1);
    m_musicPaused = false;
}

void SdlMixerAudioBackend::pauseBackgroundMusic() {
    if (!m_music) {
        return;
    }
    Mix_PauseMusic();
    m_musicPaused = true;
}

void SdlMixerAudioBackend::resumeBackgroundMusic() {
    if (!m_music) {
        return;
    }
    Mix_ResumeMusic();
    m_musicPaused = false;
}

void SdlMixerAudioBackend::stopBackgroundMusic() {
    if (!m_music) {
        return;
    }
    // Halt, free, then clear: the bytes may go only when nothing streams from them.
    Mix_HaltMusic();
    Mix_FreeMusic(m_music);
    m_music = nullptr;
    m_musicBytes.clear();
    m_musicPaused = false;
}

bool SdlMixerAudioBackend::isBackgroundMusicPlaying() const {
    // Mix_PlayingMusic stays true for paused music, so the pause is tracked separately.
    return m_music && !m_musicPaused && Mix_PlayingMusic();
}

void SdlMixerAudioBackend::setBackgroundMusicVolume(float volume) {
    m_musicVolume = std::clamp(volume, 0.0f, 1.0f);
    if (m_available) {
        Mix_VolumeMusic(toMixVolume(m_musicVolume));
    }
}

// Expects the channels to be halted already. No chunk is freed twice, because pitchedChunk never
// stores base in m_pitched.
void SdlMixerAudioBackend::freeChunks() {
    for (auto* map : {&m_chunks, &m_pitched}) {
        for (auto& entry : *map) {
            if (entry.second) {
                Mix_FreeChunk(entry.second);
            }
        }
        map->clear();
    }
}

void SdlMixerAudioBackend::end() {
    if (!m_available) {
        return;
    }
    // Both stops come before the chunks are freed, and before m_available is cleared, without
    // which stopAllEffects would return at once.
    stopAllEffects();
    stopBackgroundMusic();
    freeChunks();
    m_channels.clear();
    m_available = false;
    if (m_opened) {
        Mix_CloseAudio();
        m_opened = false;
    }
}

}  // namespace engine
