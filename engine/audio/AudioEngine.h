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
    float getEffectsVolume() const override { return effectsVolume_; }
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void stopBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return musicPlaying_; }
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    void end() override;

    const std::vector<AudioCall>& getCalls() const { return calls_; }
    // How many calls of one kind were made.
    int count(const std::string& op) const;
    // The files played with playEffect, in order.
    std::vector<std::string> playedEffects() const;
    void clear() { calls_.clear(); }

private:
    std::vector<AudioCall> calls_;
    int nextId_ = 1;
    float effectsVolume_ = 1, musicVolume_ = 1;
    bool musicPlaying_ = false;
};

class SdlMixerAudioBackend;

class AudioEngine {
public:
    static AudioEngine* getInstance();
    // Replaces the backend (the engine owns it); returns it for convenience.
    static AudioBackend* setBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend* setBackend(AudioBackend* backend);
    static void destroyInstance();

    AudioBackend* getBackend() const { return backend_.get(); }

    bool preloadEffect(const std::string& file) { return backend_->preloadEffect(file); }
    void unloadEffect(const std::string& file) { backend_->unloadEffect(file); }
    int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                   float gain = 1.0f) {
        return backend_->playEffect(file, loop, pitch, pan, gain);
    }
    void stopEffect(int id) { backend_->stopEffect(id); }
    void stopAllEffects() { backend_->stopAllEffects(); }
    void setEffectsVolume(float volume) { backend_->setEffectsVolume(volume); }
    float getEffectsVolume() const { return backend_->getEffectsVolume(); }
    void playBackgroundMusic(const std::string& file, bool loop = false) {
        backend_->playBackgroundMusic(file, loop);
    }
    void pauseBackgroundMusic() { backend_->pauseBackgroundMusic(); }
    void resumeBackgroundMusic() { backend_->resumeBackgroundMusic(); }
    void stopBackgroundMusic() { backend_->stopBackgroundMusic(); }
    bool isBackgroundMusicPlaying() const { return backend_->isBackgroundMusicPlaying(); }
    void setBackgroundMusicVolume(float volume) { backend_->setBackgroundMusicVolume(volume); }
    float getBackgroundMusicVolume() const { return backend_->getBackgroundMusicVolume(); }
    void end() { backend_->end(); }

private:
    AudioEngine();
    std::unique_ptr<AudioBackend> backend_;
};

}  // namespace engine
