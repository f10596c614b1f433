// The real audio backend: effects decoded whole into Mix_Chunks (cached per
// file, and per pitch for pitched plays), music streamed with Mix_Music from
// bytes kept alive for as long as it plays. Opens the audio device on first
// use unless it is already open, in which case it shares it.
#pragma once

#include <SDL_mixer.h>

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace engine {

// Decodes a whole sound from source and closes the source (SDL_mixer would
// leave it open when the bytes are no sound it knows); null when it cannot.
Mix_Chunk* decodeChunk(SDL_RWops* source);

class SdlMixerAudioBackend : public AudioBackend {
public:
    SdlMixerAudioBackend() = default;
    ~SdlMixerAudioBackend() override;

    bool preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    int playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return m_effectsVolume; }
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void stopBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return m_musicVolume; }
    void end() override;

private:
    struct Playing {
        int id = -1;                 // -1 = free
        float gain = 1;              // the play's own gain, before the effects volume
        Mix_Chunk* chunk = nullptr;  // what we started there; the channel may be reused
    };
    // Whether the channel still plays what we started there.
    bool ours(int channel) const;
    bool ensureOpen();
    Mix_Chunk* chunkFor(const std::string& file);
    Mix_Chunk* pitchedChunk(const std::string& file, Mix_Chunk* base, float pitch);
    void freeChunks();

    bool m_opened = false;                        // we opened the device (and close it in end())
    bool m_available = false;                     // a device is usable
    bool m_failed = false;                        // opening failed once; do not retry every call
    std::map<std::string, Mix_Chunk*> m_chunks;   // null = unreadable file
    std::map<std::string, Mix_Chunk*> m_pitched;  // "file|pitch%"
    std::vector<Playing> m_channels;              // by mixer channel
    int m_nextId = 1;
    float m_effectsVolume = 1, m_musicVolume = 1;
    Mix_Music* m_music = nullptr;
    std::vector<unsigned char> m_musicBytes;  // Mix_Music reads from these while it plays
    bool m_musicPaused = false;
};

}  // namespace engine
