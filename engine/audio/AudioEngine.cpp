// AudioEngine's backend switch and the call-recording backend.
#include "engine/audio/AudioEngine.h"

#include <algorithm>

#include "engine/audio/SdlMixerAudioBackend.h"

namespace engine {

namespace {
// Holds the one engine object behind a plain pointer and decides which backend receives its calls.
// getInstance builds the engine on first use with the SDL backend, setBackend ends the current
// backend before swapping in another, and destroyInstance ends and deletes both, so a later
// getInstance starts afresh. The recording half appends an AudioCall per operation to calls_ in
// call order and keeps just enough state (volumes, a music flag, the next id) for its getters to
// answer. Nothing here locks, so callers must not overlap.
AudioEngine* sharedAudio = nullptr;
}

// Building the default backend opens no device, since that waits for its first use; replacing it
// before then costs nothing.
AudioEngine::AudioEngine() : backend_(std::make_unique<SdlMixerAudioBackend>()) {}

AudioEngine* AudioEngine::getInstance() {
    if (!sharedAudio) sharedAudio = new AudioEngine();
    return sharedAudio;
}

AudioBackend* AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    AudioEngine* engine = getInstance();
    // Null selects a new SDL backend, because the forwarding methods dereference backend_ without
    // a check.
    if (!backend) backend = std::make_unique<SdlMixerAudioBackend>();
    if (engine->backend_) engine->backend_->end();
    engine->backend_ = std::move(backend);
    return engine->backend_.get();
}

AudioBackend* AudioEngine::setBackend(AudioBackend* backend) {
    return setBackend(std::unique_ptr<AudioBackend>(backend));
}

void AudioEngine::destroyInstance() {
    if (sharedAudio && sharedAudio->backend_) sharedAudio->backend_->end();
    delete sharedAudio;
    sharedAudio = nullptr;
}

// ---- recording backend -------------------------------------------------------

bool RecordingAudioBackend::preloadEffect(const std::string& file) {
    calls_.push_back({"preloadEffect", file});
    return true;
}

void RecordingAudioBackend::unloadEffect(const std::string& file) {
    calls_.push_back({"unloadEffect", file});
}

int RecordingAudioBackend::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                      float gain) {
    AudioCall call{"playEffect", file, loop, pitch, pan, gain};
    // The id is stored as well as returned, so a later stopEffect record can be matched to its
    // play. clear() does not restart the numbering.
    call.id = nextId_++;
    calls_.push_back(call);
    return call.id;
}

void RecordingAudioBackend::stopEffect(int id) {
    AudioCall call{"stopEffect"};
    call.id = id;
    calls_.push_back(call);
}

void RecordingAudioBackend::stopAllEffects() {
    calls_.push_back({"stopAllEffects"});
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
    // The getter sees the clamped value while the record keeps the raw argument: 1.5 reads back as
    // 1.0 but is logged as 1.5.
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    AudioCall call{"setEffectsVolume"};
    call.volume = volume;
    calls_.push_back(call);
}

void RecordingAudioBackend::playBackgroundMusic(const std::string& file, bool loop) {
    AudioCall call{"playBackgroundMusic", file, loop};
    calls_.push_back(call);
    musicPlaying_ = true;
}

void RecordingAudioBackend::pauseBackgroundMusic() {
    calls_.push_back({"pauseBackgroundMusic"});
    musicPlaying_ = false;
}

void RecordingAudioBackend::resumeBackgroundMusic() {
    calls_.push_back({"resumeBackgroundMusic"});
    musicPlaying_ = true;
}

void RecordingAudioBackend::stopBackgroundMusic() {
    calls_.push_back({"stopBackgroundMusic"});
    musicPlaying_ = false;
}

void RecordingAudioBackend::setBackgroundMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    AudioCall call{"setBackgroundMusicVolume"};
    call.volume = volume;
    calls_.push_back(call);
}

void RecordingAudioBackend::end() {
    calls_.push_back({"end"});
    musicPlaying_ = false;
}

int RecordingAudioBackend::count(const std::string& op) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(),
                                          [&](const AudioCall& c) { return c.op == op; }));
}

std::vector<std::string> RecordingAudioBackend::playedEffects() const {
    std::vector<std::string> files;
    for (const auto& c : calls_)
        if (c.op == "playEffect") files.push_back(c.file);
    return files;
}

}  // namespace engine
