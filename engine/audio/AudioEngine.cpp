// AudioEngine's backend switch and the call-recording backend.
#include "engine/audio/AudioEngine.h"

#include <algorithm>

#include "engine/audio/SdlMixerAudioBackend.h"

namespace engine {

namespace {
// Owns the single audio engine and its replaceable backend, and implements a backend that writes
// calls down instead of playing sound. The engine starts with the SDL mixer backend, and
// setBackend swaps it at any time, ending the old one first. The recording backend appends an
// AudioCall for each request and keeps simple volume and music state, while count and
// playedEffects read the list back.
AudioEngine* sharedAudio = nullptr;
}

AudioEngine::AudioEngine() : m_backend(std::make_unique<SdlMixerAudioBackend>()) {}

AudioEngine* AudioEngine::getInstance() {
    if (!sharedAudio) {
        sharedAudio = new AudioEngine();
    }
    return sharedAudio;
}

// Null brings back the SDL mixer backend. The returned pointer stays owned by the engine and is
// valid until the next setBackend or destroyInstance.
AudioBackend* AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    AudioEngine* engine = getInstance();
    if (!backend) {
        backend = std::make_unique<SdlMixerAudioBackend>();
    }
    if (engine->m_backend) {
        engine->m_backend->end();
    }
    engine->m_backend = std::move(backend);
    return engine->m_backend.get();
}

// Takes ownership of the raw pointer, so the caller must not delete it.
AudioBackend* AudioEngine::setBackend(AudioBackend* backend) {
    return setBackend(std::unique_ptr<AudioBackend>(backend));
}

// A later getInstance builds a new engine with the default backend; one set earlier is not carried
// over.
void AudioEngine::destroyInstance() {
    if (sharedAudio && sharedAudio->m_backend) {
        sharedAudio->m_backend->end();
    }
    delete sharedAudio;
    sharedAudio = nullptr;
}

// ---- recording backend -------------------------------------------------------

bool RecordingAudioBackend::preloadEffect(const std::string& file) {
    m_calls.push_back({"preloadEffect", file});
    // Reports success for every name without looking for the file.
    return true;
}

void RecordingAudioBackend::unloadEffect(const std::string& file) {
    m_calls.push_back({"unloadEffect", file});
}

int RecordingAudioBackend::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                      float gain) {
    AudioCall call{"playEffect", file, loop, pitch, pan, gain};
    // The id is both recorded and returned, so a later stopEffect record can be matched to the
    // play it refers to.
    call.id = m_nextId++;
    m_calls.push_back(call);
    return call.id;
}

void RecordingAudioBackend::stopEffect(int id) {
    AudioCall call{"stopEffect"};
    call.id = id;
    m_calls.push_back(call);
}

void RecordingAudioBackend::stopAllEffects() {
    m_calls.push_back({"stopAllEffects"});
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
    // The state is clamped but the record keeps the value as passed: 1.5 leaves a volume of 1.0
    // and a recorded 1.5.
    m_effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    AudioCall call{"setEffectsVolume"};
    call.volume = volume;
    m_calls.push_back(call);
}

void RecordingAudioBackend::playBackgroundMusic(const std::string& file, bool loop) {
    AudioCall call{"playBackgroundMusic", file, loop};
    m_calls.push_back(call);
    m_musicPlaying = true;
}

void RecordingAudioBackend::pauseBackgroundMusic() {
    m_calls.push_back({"pauseBackgroundMusic"});
    m_musicPlaying = false;
}

void RecordingAudioBackend::resumeBackgroundMusic() {
    m_calls.push_back({"resumeBackgroundMusic"});
    m_musicPlaying = true;
}

void RecordingAudioBackend::stopBackgroundMusic() {
    m_calls.push_back({"stopBackgroundMusic"});
    m_musicPlaying = false;
}

void RecordingAudioBackend::setBackgroundMusicVolume(float volume) {
    m_musicVolume = std::clamp(volume, 0.0f, 1.0f);
    AudioCall call{"setBackgroundMusicVolume"};
    call.volume = volume;
    m_calls.push_back(call);
}

void RecordingAudioBackend::end() {
    // Earlier records are kept, so the list still shows what came before the end.
    m_calls.push_back({"end"});
    m_musicPlaying = false;
}

int RecordingAudioBackend::count(const std::string& op) const {
    return static_cast<int>(std::count_if(m_calls.begin(), m_calls.end(),
                                          [&](const AudioCall& c) { return c.op == op; }));
}

// Files come in play order with repeats kept: playing a, b, a gives three entries, even if some
// were stopped since.
std::vector<std::string> RecordingAudioBackend::playedEffects() const {
    std::vector<std::string> files;
    for (const auto& c : m_calls) {
        if (c.op == "playEffect") {
            files.push_back(c.file);
        }
    }
    return files;
}

}  // namespace engine
