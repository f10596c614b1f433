// The desktop note player: the host side of "SoundNotePlayer". Plays the
// piano samples ("music/%s.mp3") on SDL2_mixer with a small device buffer
// and its own bank of mixing channels, so a touch is heard within a few
// milliseconds and many notes overlap. Samples are loaded once, on a worker
// thread started by startPreload(): mapped from the build's pack of
// pre-decoded samples, or decoded from the MP3s; playSound() never waits for
// the disk unless the sample was not preloaded.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "hosts/desktop/NotePlayerPack.h"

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
        // Play the samples from the pack of pre-decoded samples
        // ("music/notes.pack") where it matches the MP3s and the device;
        // false decodes every MP3 (the benchmark compares both).
        bool usePack = true;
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

    // Loads every "music/*.mp3" under the resource root on a worker thread,
    // then calls onDone (on that thread; the caller posts it on). A sample
    // comes from the mapped pack when the pack is sound, made for the
    // device's format and from the same MP3 (by size and content hash);
    // any other is decoded, by several decoders at once.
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
    // Samples of the last preload played from the pack (0 once closed).
    int packedCount() const { return m_packedCount; }
    const std::string& lastError() const { return m_lastError; }

private:
    Mix_Chunk* findChunk(const std::string& path);
    // Maps the pack when it fits the open device; logs why not otherwise.
    void openPack();
    // The pack's sample for `path` ("music/c3.mp3", file `full`), or null
    // when the pack has none or its MP3 has changed.
    Mix_Chunk* chunkFromPack(const std::string& path, const std::string& full,
                             const notepack::PackEntry*& packed);
    void reportPreload(int loaded, int listed) const;
    // Gives back the mapped pages of the pack's notes that have stopped
    // sounding, so only the notes sounding now stay resident; `started` is
    // the note playSound has just started.
    void releaseSilentNotes(const Mix_Chunk* started);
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

    // Guards m_chunks, m_packedNotes and m_soundingChunks (the preload's
    // workers fill the first two).
    mutable std::mutex m_mutex;
    std::map<std::string, Mix_Chunk*> m_chunks;  // path -> decoded sample, owned
    struct PackedNote {
        Mix_Chunk* chunk;                  // one of m_chunks, playing from the pack
        const notepack::PackEntry* entry;  // its entry in m_pack
        bool mapped;                       // played since its pages were last given back
    };
    std::vector<PackedNote> m_packedNotes;  // guarded by m_mutex
    // The chunks on the note channels, read once per started note (each
    // read takes the mixer's lock); room for every note channel, made at open.
    std::vector<const Mix_Chunk*> m_soundingChunks;
    std::thread m_preloadThread;
    std::atomic<bool> m_stopPreload{false};
    // Opened by the preload thread before its decoders start, then only
    // read; m_packReady says it may be read (chunks point into it).
    notepack::MappedPack m_pack;
    std::atomic<bool> m_packReady{false};
    std::atomic<int> m_packedCount{0};  // samples taken from the pack
    std::atomic<int> m_staleCount{0};   // pack samples whose MP3 has changed
};
