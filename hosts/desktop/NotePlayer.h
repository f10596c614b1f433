// The desktop note player: the host side of "SoundNotePlayer". Plays the
// piano samples ("music/%s.mp3") on SDL2_mixer with a small device buffer
// and its own bank of mixing channels, so a touch is heard within a few
// milliseconds and many notes overlap. Samples are decoded once, on a worker
// thread started by startPreload(); playSound() never waits for the disk
// unless the sample was not preloaded.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

struct Mix_Chunk;

class NotePlayer {
public:
    struct Config {
        int frequency = 48000;   // samples per second
        int bufferFrames = 256;  // device buffer in sample frames (latency ~ frames / frequency)
        int noteChannels = 32;   // mixing channels reserved for notes (at least 16)
        std::string samplesDir;  // folder holding the "music/" samples' parent (resource root)
        int preloadThreads =
            0;  // decoders working at once in startPreload; 0 = one per core, up to 8
    };

    NotePlayer() = default;
    ~NotePlayer();
    NotePlayer(const NotePlayer&) = delete;
    NotePlayer& operator=(const NotePlayer&) = delete;

    // Opens (or joins an already open) SDL2_mixer device and reserves the
    // note channels. Returns false with a message in lastError() on failure.
    bool open(const Config& config);
    // Stops every note, frees the samples and closes the device if it opened it.
    void close();
    bool isOpen() const { return m_open; }

    // Decodes every "music/*.mp3" under the resource root on worker threads
    // (several at once), then calls onDone (on a worker thread; the caller
    // posts it on).
    void startPreload(std::function<void(int loadedCount)> onDone);
    // Blocks until a running preload has finished.
    void waitForPreload();
    // Plays the sample at `path` ("music/c1.mp3") at once on a free note
    // channel, cutting the oldest note when all are busy. False when the
    // sample cannot be loaded.
    bool playSound(const std::string& path);
    // The decoded sample of a path, or null when it is not loaded (the
    // latency benchmark recognises its note's sample in the mix by it).
    const Mix_Chunk* sampleFor(const std::string& path) { return findChunk(path); }
    // Loads one sample now (used by tests, benchmarks and late requests).
    bool loadSample(const std::string& path);
    // Loads a sample from bytes in memory under the given path.
    bool loadSampleFromMemory(const std::string& path, const void* bytes, int size);

    // Pauses and resumes every note channel (background and foreground).
    void pauseAll();
    void resumeAll();

    // What the device granted: frequency, buffer frames; zero before open().
    int grantedFrequency() const { return m_grantedFrequency; }
    int grantedBufferFrames() const { return m_grantedBufferFrames; }
    int noteChannels() const { return m_config.noteChannels; }
    int loadedCount() const;
    const std::string& lastError() const { return m_lastError; }

private:
    Mix_Chunk* findChunk(const std::string& path);
    int pickChannel();

    Config m_config;
    bool m_open = false;
    bool m_ownsDevice = false;  // true when open() opened the device itself
    int m_grantedFrequency = 0;
    int m_deviceFrequency = 0;  // the open device's format, which samples are decoded to
    uint16_t m_deviceFormat = 0;
    int m_deviceChannels = 0;
    int m_grantedBufferFrames = 0;
    int m_nextChannel = 0;  // round-robin start for the free-channel search, 0..noteChannels-1
    std::string m_lastError;

    mutable std::mutex m_mutex;                  // guards m_chunks (worker thread fills it)
    std::map<std::string, Mix_Chunk*> m_chunks;  // path -> decoded sample, owned
    std::thread m_preloadThread;
    std::atomic<bool> m_stopPreload{false};
};
