// Sound effects and background music. AudioEngine forwards every call to a
// backend: SdlMixerAudioBackend plays for real on SDL2_mixer (sharing the
// audio device when another part of the program opened it first), and
// RecordingAudioBackend stays silent and records each call for tests.
// Files are read whole through FileUtils, so search paths apply.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Decodes an effect ahead of its first play; false when it cannot be read.
    virtual bool preloadEffect(const std::string& file) = 0;
    virtual void unloadEffect(const std::string& file) = 0;
    // Starts an effect; pitch 1 = as recorded (0.5 an octave down), pan -1
    // left .. 1 right, gain 0-1. Returns an id for stopEffect, or -1.
    virtual int playEffect(const std::string& file, bool loop, float pitch, float pan,
                           float gain) = 0;
    virtual void stopEffect(int id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;  // 0-1, scales every effect
    virtual float getEffectsVolume() const = 0;
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;  // 0-1
    virtual float getBackgroundMusicVolume() const = 0;
    // Stops everything and lets the device go.
    virtual void end() = 0;
};

// One recorded call: `op` is the method name ("playEffect", "stopEffect",
// "setEffectsVolume", "playBackgroundMusic", ...).
struct AudioCall {
    std::string op;
    std::string file;
    bool loop = false;
    float pitch = 1, pan = 0, gain = 1;
    float volume = 0;  // for the volume setters
    int id = -1;       // the id returned by, or passed to, the call
};

class RecordingAudioBackend : public AudioBackend {
public:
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
    bool isBackgroundMusicPlaying() const override { return m_musicPlaying; }
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return m_musicVolume; }
    void end() override;

    const std::vector<AudioCall>& getCalls() const { return m_calls; }
    // How many calls of one kind were made.
    int count(const std::string& op) const;
    // The files played with playEffect, in order.
    std::vector<std::string> playedEffects() const;
    void clear() { m_calls.clear(); }

private:
    std::vector<AudioCall> m_calls;
    int m_nextId = 1;
    float m_effectsVolume = 1, m_musicVolume = 1;
    bool m_musicPlaying = false;
};

class SdlMixerAudioBackend;

class AudioEngine {
public:
    static AudioEngine* getInstance();
    // Replaces the backend (the engine owns it); returns it for convenience.
    static AudioBackend* setBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend* setBackend(AudioBackend* backend);
    static void destroyInstance();

    AudioBackend* getBackend() const { return m_backend.get(); }

    bool preloadEffect(const std::string& file) { return m_backend->preloadEffect(file); }
    void unloadEffect(const std::string& file) { m_backend->unloadEffect(file); }
    int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                   float gain = 1.0f) {
        return m_backend->playEffect(file, loop, pitch, pan, gain);
    }
    void stopEffect(int id) { m_backend->stopEffect(id); }
    void stopAllEffects() { m_backend->stopAllEffects(); }
    void setEffectsVolume(float volume) { m_backend->setEffectsVolume(volume); }
    float getEffectsVolume() const { return m_backend->getEffectsVolume(); }
    void playBackgroundMusic(const std::string& file, bool loop = false) {
        m_backend->playBackgroundMusic(file, loop);
    }
    void pauseBackgroundMusic() { m_backend->pauseBackgroundMusic(); }
    void resumeBackgroundMusic() { m_backend->resumeBackgroundMusic(); }
    void stopBackgroundMusic() { m_backend->stopBackgroundMusic(); }
    bool isBackgroundMusicPlaying() const { return m_backend->isBackgroundMusicPlaying(); }
    void setBackgroundMusicVolume(float volume) { m_backend->setBackgroundMusicVolume(volume); }
    float getBackgroundMusicVolume() const { return m_backend->getBackgroundMusicVolume(); }
    void end() { m_backend->end(); }

private:
    AudioEngine();
    std::unique_ptr<AudioBackend> m_backend;
};

}  // namespace engine
