// The note player's samples as PCM: decoding an MP3 into the device's
// format, and the sample pack, one file holding every key already decoded
// ("music/notes.pack", written by tools/samplepack from the same MP3s). The
// note player maps the pack read-only and plays straight from it; the tool
// and the note player's fallback decode with the same function, so a note
// sounds the same either way. Relies on SDL2 (format conversion) and
// libmpg123; not on SDL_mixer.
#pragma once

#include <SDL_audio.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace notepack {

// The device format the note player opens and the build packs for: 48 kHz,
// signed 16-bit in the machine's byte order, stereo.
constexpr int kFrequency = 48000;
constexpr uint16_t kFormatS16Sys = AUDIO_S16SYS;
constexpr int kChannels = 2;
// The pack's place in the resource tree.
constexpr const char* kPackPath = "music/notes.pack";

// Samples decoded into a buffer of SDL's allocator (SDL_malloc), so a
// Mix_Chunk can take it over; freed with SDL_free unless released.
class PcmBuffer {
public:
    PcmBuffer() = default;
    ~PcmBuffer();
    PcmBuffer(const PcmBuffer&) = delete;
    PcmBuffer& operator=(const PcmBuffer&) = delete;
    PcmBuffer(PcmBuffer&& other) noexcept;
    PcmBuffer& operator=(PcmBuffer&& other) noexcept;

    const uint8_t* bytes() const { return m_bytes; }
    uint32_t length() const { return m_length; }  // bytes
    // Hands the buffer to the caller, who frees it with SDL_free.
    uint8_t* release();
    void reset(uint8_t* bytes, uint32_t length);

private:
    uint8_t* m_bytes = nullptr;
    uint32_t m_length = 0;
};

// Decodes an MP3 file into `frequency`, `format` (an SDL audio format) and
// `channels`. Empty when the file is no MP3 that decodes to sound, changes
// format midway or is longer than a minute.
PcmBuffer decodeMp3(const std::string& file, int frequency, uint16_t format, int channels);

// Whether a file starts as an MP3 does: an ID3 tag or an MPEG audio frame.
bool looksLikeMp3(const std::string& file);

// FNV-1a 64 of a file's bytes and its size; false when it cannot be read.
bool hashFile(const std::string& file, uint64_t& size, uint64_t& hash);

// ---- the pack ---------------------------------------------------------------
//
// Little-endian throughout:
//   0  "CVNOTES\0"      magic
//   8  u32 version      1
//  12  u32 frequency    samples per second
//  16  u16 format       SDL audio format (AUDIO_S16LSB = 0x8010)
//  18  u16 channels
//  20  u32 count        index entries that follow the header
//  24  u64 file size    the whole file, so truncation shows
//  32  count × 64 bytes: name (32, NUL-padded file name such as "#c1.mp3"),
//      u64 source size, u64 source hash (FNV-1a 64 of the MP3), u64 offset,
//      u64 length (bytes of PCM)
// then the PCM of each entry, each starting on a 4096-byte boundary so a
// note's pages are its own.

struct PackFormat {
    int frequency = kFrequency;
    uint16_t format = kFormatS16Sys;
    int channels = kChannels;
    bool operator==(const PackFormat&) const = default;
};

struct PackEntry {
    std::string name;     // file name in music/, e.g. "c3.mp3"
    uint64_t sourceSize;  // bytes of the MP3 it was decoded from
    uint64_t sourceHash;  // FNV-1a 64 of that MP3
    uint64_t offset;      // of the PCM, from the start of the file
    uint64_t length;      // bytes of PCM, whole frames, more than 0
};

struct PackIndex {
    PackFormat format;
    std::vector<PackEntry> entries;
    // The entry of a file name, or null.
    const PackEntry* find(const std::string& name) const;
};

constexpr size_t kPackHeaderBytes = 32;
constexpr size_t kPackEntryBytes = 64;
constexpr size_t kPackNameBytes = 32;
constexpr size_t kPackAlignment = 4096;
constexpr uint32_t kPackMaxEntries = 1024;  // 88 keys; anything near this is not ours

// Reads and checks a pack's header and index: the magic, the version, a
// format SDL knows, the size the header states, and every entry (a plain
// file name, no name twice, whole frames inside the file after the index).
// False with a reason for a log line in `error`.
bool readPackIndex(const uint8_t* bytes, size_t size, PackIndex& index, std::string& error);
// The same from the first `available` bytes of a file of `size` bytes.
bool readPackIndex(const uint8_t* bytes, size_t available, uint64_t size, PackIndex& index,
                   std::string& error);

// One key to pack: its MP3's name, size and hash and its decoded PCM.
struct PackSource {
    std::string name;
    uint64_t sourceSize = 0;
    uint64_t sourceHash = 0;
    std::vector<uint8_t> pcm;
};

// The bytes of a pack holding `sources` (names up to 31 bytes, each PCM
// whole frames of `format`). False with a reason when one does not fit.
bool buildPack(const PackFormat& format, const std::vector<PackSource>& sources,
               std::vector<uint8_t>& out, std::string& error);

// A pack file mapped read-only, each note apart. Only the pages read
// become resident.
class MappedPack {
public:
    MappedPack() = default;
    ~MappedPack();
    MappedPack(const MappedPack&) = delete;
    MappedPack& operator=(const MappedPack&) = delete;

    // Reads the index of `path` and maps its notes. False with a reason in
    // `error` (missing, unreadable, damaged); nothing stays mapped then.
    bool open(const std::string& path, std::string& error);
    void close();
    const PackIndex& index() const { return m_index; }
    // The PCM of an entry of index().
    const uint8_t* pcm(const PackEntry& entry) const;
    // Gives the resident pages of an entry back (they are read from the
    // file again when next touched).
    void releasePages(const PackEntry& entry) const;

private:
    bool mapNotes(int fd, std::string& error);
    struct NoteMapping {
        const uint8_t* base;  // page-aligned start of the mapping
        size_t length;        // bytes mapped
        const uint8_t* pcm;   // the note's first sample, in the mapping
    };
    PackIndex m_index;
    std::vector<NoteMapping> m_notes;  // parallel to m_index.entries
};

}  // namespace notepack
