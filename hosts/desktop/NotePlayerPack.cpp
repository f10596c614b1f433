// Sample decoding (libmpg123, SDL's converter) and the sample pack's
// reader, writer and read-only mapping.
#include "hosts/desktop/NotePlayerPack.h"

#include <SDL.h>
#include <fcntl.h>
#include <mpg123.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

namespace notepack {

namespace {

// A pack starts with these eight bytes, the closing NUL included: buildPack writes them and
// readPackIndex compares all eight.
constexpr char kMagic[8] = {'C', 'V', 'N', 'O', 'T', 'E', 'S', '\0'};
// To be raised with any change of the layout: readPackIndex accepts no other number, and
// NotePlayer then decodes the samples instead.
constexpr uint32_t kVersion = 1;
// Start value and multiplier of the 64-bit FNV-1a hash in hashFile. Packs store the results, so
// other values here would make the stored hashes stop matching their MP3s.
constexpr uint64_t kFnvOffset = 14695981039346656037ULL;
constexpr uint64_t kFnvPrime = 1099511628211ULL;

// Starts at the highest byte and shifts each lower one in below it, so the result is the same on
// any host: the bytes 80 BB 00 00 give 0xBB80, which is 48000. The caller checks that the bytes
// are there.
uint64_t readLe(const uint8_t* p, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = (v << 8) | p[i];
    }
    return v;
}

// Counterpart of readLe. It overwrites in place, so out must already reach at + bytes, and bits of
// v above that width are dropped.
void putLe(std::vector<uint8_t>& out, size_t at, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out[at + size_t(i)] = static_cast<uint8_t>(v >> (8 * i));
    }
}

// Bytes of one frame (a sample of every channel) of a format; 0 when SDL
// would not know the format.
size_t frameBytes(const PackFormat& format) {
    // The low byte of an SDL format is its sample width in bits. Signed 16-bit stereo gives 16 / 8
    // * 2 = 4 bytes a frame.
    const int bits = SDL_AUDIO_BITSIZE(format.format);
    const bool known = bits == 8 || bits == 16 || bits == 32;
    if (!known || format.channels < 1 || format.channels > 8) {
        return 0;
    }
    return size_t(bits / 8) * size_t(format.channels);
}

// Applied when a pack is written and again when it is read, so an entry can name a file in the
// samples' folder but no path: "c1.mp3" passes, "a/c1.mp3" and ".." do not.
bool isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos;
}

// Rounds up to the next multiple of kPackAlignment; a value that is a multiple already stays as it
// is.
uint64_t alignUp(uint64_t v) {
    return (v + kPackAlignment - 1) / kPackAlignment * kPackAlignment;
}

}  // namespace

// ---- PCM buffers and decoding -----------------------------------------------

PcmBuffer::~PcmBuffer() {
    // The buffer must come from SDL's allocator. After a move or release() the pointer is null,
    // which SDL_free ignores.
    SDL_free(m_bytes);
}

// The source is emptied, as two owners of the same bytes would free them twice.
PcmBuffer::PcmBuffer(PcmBuffer&& other) noexcept
    : m_bytes(other.m_bytes), m_length(other.m_length) {
    other.m_bytes = nullptr;
    other.m_length = 0;
}

PcmBuffer& PcmBuffer::operator=(PcmBuffer&& other) noexcept {
    if (this != &other) {
        // Frees what this buffer held before taking over the other's bytes.
        reset(other.m_bytes, other.m_length);
        other.m_bytes = nullptr;
        other.m_length = 0;
    }
    return *this;
}

// Hands the bytes to the caller, who must free them with SDL_free. NotePlayer::loadSample does so
// by setting the chunk's allocated flag. Read length() first, as it is 0 afterwards.
uint8_t* PcmBuffer::release() {
    uint8_t* bytes = m_bytes;
    m_bytes = nullptr;
    m_length = 0;
    return bytes;
}

void PcmBuffer::reset(uint8_t* bytes, uint32_t length) {
    // Passing the pointer already held changes just the length; freeing it here would leave the
    // buffer pointing at freed memory.
    if (bytes != m_bytes) {
        SDL_free(m_bytes);
    }
    m_bytes = bytes;
    m_length = length;
}

// Judges by content, not by extension: a WAV named ".mp3" starts with "RIFF", gives false here and
// goes to the mixer's loader in loadSample.
bool looksLikeMp3(const std::string& file) {
    unsigned char head[3] = {};
    SDL_RWops* in = SDL_RWFromFile(file.c_str(), "rb");
    if (in == nullptr) {
        return false;
    }
    const size_t got = SDL_RWread(in, head, 1, sizeof head);
    SDL_RWclose(in);
    if (got < 3) {
        return false;
    }
    if (head[0] == 'I' && head[1] == 'D' && head[2] == '3') {
        return true;
    }
    // An MPEG audio frame starts with eleven set bits: 0xFF and the top three bits of the next
    // byte. FF FB passes, since FB & E0 is E0.
    return head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
}

// Decoded without SDL_mixer's loader, which holds the audio device's lock
// for the whole decode: decoders on several threads would take turns, and
// the mixing thread would wait behind each of them.
PcmBuffer decodeMp3(const std::string& file, int frequency, uint16_t format, int channels) {
    static std::once_flag initialised;
    // Preload workers can arrive here together; call_once lets one initialise the library while
    // the others wait for it.
    std::call_once(initialised, [] { mpg123_init(); });
    PcmBuffer result;
    int error = MPG123_OK;
    mpg123_handle* decoder = mpg123_new(nullptr, &error);
    if (decoder == nullptr) {
        return result;
    }
    mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Any rate and channel count the file has, always as signed 16-bit.
    mpg123_format_none(decoder);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i) {
        // The sample rate and channel count are left to SDL's converter below, so the decoder's
        // output always matches the AUDIO_S16SYS given to it as the source format.
        mpg123_format(decoder, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    long rate = 0;
    int fileChannels = 0, encoding = 0;
    // Asking for the format reads the first frame and settles it, so a MPG123_NEW_FORMAT in the
    // read loop means a change later in the file.
    bool ok = mpg123_open(decoder, file.c_str()) == MPG123_OK &&
              mpg123_getformat(decoder, &rate, &fileChannels, &encoding) == MPG123_OK && rate > 0 &&
              fileChannels > 0;
    SDL_AudioCVT cvt;
    // Gives 0 when the file already matches the device, 1 when a conversion is needed and a
    // negative value when SDL cannot do it. cvt is filled only if the file opened, so later uses
    // of it depend on ok.
    ok = ok && SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(fileChannels),
                                 static_cast<int>(rate), format, static_cast<Uint8>(channels),
                                 frequency) >= 0;
    // Decoded straight into the buffer the conversion works in, sized from
    // the file's length: a few decoders at once must not each hold growing
    // copies (the heap keeps what threads free).
    Uint8* samples = nullptr;
    // Both count decoded bytes before conversion. The allocation is len_mult times larger, because
    // SDL_ConvertAudio works in place and may need the extra room.
    size_t capacity = 0, used = 0;
    // A note is a few seconds long; a file claiming or giving more than a
    // minute is refused rather than held.
    const size_t most = ok ? size_t(rate) * size_t(fileChannels) * 2 * 60 : 0;
    if (ok) {
        const off_t frames = mpg123_length(decoder);
        // Two seconds of 44100 Hz stereo take 88200 * 2 * 2 = 352800 bytes, plus 4096 spare so
        // that the read that finds the end still has room. With no known length it starts at 1 MiB
        // and grows in the loop.
        capacity = frames > 0 ? size_t(frames) * size_t(fileChannels) * 2 + 4096 : 1 << 20;
        capacity = std::min(capacity, most);
        samples = static_cast<Uint8*>(SDL_malloc(capacity * size_t(cvt.len_mult)));
        ok = samples != nullptr;
    }
    while (ok) {
        if (used == capacity) {
            if (capacity >= most) {
                ok = false;
                break;
            }
            // Doubles, but stops at the one-minute limit: 10584000 bytes for 44100 Hz stereo.
            capacity = std::min(capacity * 2, most);
            auto* grown =
                static_cast<Uint8*>(SDL_realloc(samples, capacity * size_t(cvt.len_mult)));
            // A failed realloc leaves the old block allocated; samples still points to it and the
            // common exit below frees it.
            if (grown == nullptr) {
                ok = false;
                break;
            }
            samples = grown;
        }
        size_t done = 0;
        const int status = mpg123_read(decoder, samples + used, capacity - used, &done);
        // Counted before the status is looked at, since the last read can deliver bytes together
        // with MPG123_DONE or an error.
        used += done;
        if (status == MPG123_NEW_FORMAT) {
            ok = false;  // a change of format mid-file: not ours
        }
        if (status != MPG123_OK) {
            break;  // MPG123_DONE, or damage: keep what decoded
        }
    }
    mpg123_close(decoder);
    mpg123_delete(decoder);
    // Reached with samples null when the file did not open or the allocation failed. The empty
    // result makes loadSample try the mixer's loader.
    if (!ok || used == 0) {
        SDL_free(samples);
        return result;
    }
    cvt.len = static_cast<int>(used);
    cvt.buf = samples;
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        SDL_free(samples);
        return result;
    }
    // SDL sets len_cvt only when it converts; otherwise the decoded length stands.
    const auto length = static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len);
    // Returns the conversion's spare room to the heap. If the shrink fails, the larger block is
    // still valid and is kept.
    if (auto* fitted = static_cast<Uint8*>(SDL_realloc(samples, length))) {
        samples = fitted;
    }
    result.reset(samples, length);
    return result;
}

// Size and hash identify the MP3 a pack entry was made from; chunkFromPack compares both. An empty
// file succeeds with size 0 and the start value. After a read error the outputs cover only part of
// the file, so use them only when this returns true.
bool hashFile(const std::string& file, uint64_t& size, uint64_t& hash) {
    FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr) {
        return false;
    }
    uint8_t buffer[16384];
    uint64_t h = kFnvOffset;
    uint64_t total = 0;
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        for (size_t i = 0; i < got; ++i) {
            // XOR first, then multiply, wrapping at 64 bits; the other order would give different
            // hashes from those stored in packs.
            h = (h ^ buffer[i]) * kFnvPrime;
        }
        total += got;
    }
    const bool ok = std::ferror(in) == 0;
    std::fclose(in);
    size = total;
    hash = h;
    return ok;
}

// ---- the pack ---------------------------------------------------------------

const PackEntry* PackIndex::find(const std::string& name) const {
    for (const PackEntry& entry : entries) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

// For a pack held in memory as a whole: the bytes at hand are also the file's full size.
bool readPackIndex(const uint8_t* bytes, size_t size, PackIndex& index, std::string& error) {
    return readPackIndex(bytes, size, size, index, error);
}

// available is how many bytes can be read here, size is the whole file's length; mapNotes passes
// just the front of the file. The error texts lack a subject, as openPack logs them after the
// pack's name. On failure index is left empty.
bool readPackIndex(const uint8_t* bytes, size_t available, uint64_t size, PackIndex& index,
                   std::string& error) {
    index = PackIndex{};
    if (available > size) {
        available = size_t(size);
    }
    // Comes before any field is read, as the reads below use fixed offsets in the header.
    if (bytes == nullptr || available < kPackHeaderBytes) {
        error = "is shorter than its header (" + std::to_string(available) + " bytes)";
        return false;
    }
    if (std::memcmp(bytes, kMagic, sizeof kMagic) != 0) {
        error = "is not a sample pack (no CVNOTES mark)";
        return false;
    }
    const auto version = static_cast<uint32_t>(readLe(bytes + 8, 4));
    if (version != kVersion) {
        error = "is pack version " + std::to_string(version) + ", this game reads version " +
                std::to_string(kVersion);
        return false;
    }
    PackFormat format;
    format.frequency = static_cast<int>(readLe(bytes + 12, 4));
    format.format = static_cast<uint16_t>(readLe(bytes + 16, 2));
    format.channels = static_cast<int>(readLe(bytes + 18, 2));
    const size_t frame = frameBytes(format);
    // A frame size of 0 has to stop here, since the entry checks below divide by it.
    if (frame == 0 || format.frequency < 8000 || format.frequency > 384000) {
        char text[96];
        std::snprintf(text, sizeof text,
                      "holds an unknown sample format (%d Hz, format 0x%04x, %d channels)",
                      format.frequency, unsigned(format.format), format.channels);
        error = text;
        return false;
    }
    const uint64_t statedSize = readLe(bytes + 24, 8);
    // Catches a file cut short or extended after it was built, before any offset in it is used.
    if (statedSize != size) {
        error = "is " + std::to_string(size) + " bytes, its header says " +
                std::to_string(statedSize) + " (truncated or damaged)";
        return false;
    }
    const auto count = static_cast<uint32_t>(readLe(bytes + 20, 4));
    // The same limit sizes the front that mapNotes reads, so an accepted count has its whole index
    // in that buffer.
    if (count > kPackMaxEntries) {
        error = "claims " + std::to_string(count) + " samples (at most " +
                std::to_string(kPackMaxEntries) + ")";
        return false;
    }
    const uint64_t indexEnd = kPackHeaderBytes + uint64_t(count) * kPackEntryBytes;
    if (indexEnd > available) {
        error = "has an index of " + std::to_string(count) + " samples that runs past the end";
        return false;
    }
    std::set<std::string> names;
    PackIndex read;  // handed out only when the whole index is sound
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = bytes + kPackHeaderBytes + size_t(i) * kPackEntryBytes;
        // A name field without a NUL becomes an empty name, which the file name check below
        // refuses; the string never runs on into the next field.
        const void* nul = std::memchr(e, '\0', kPackNameBytes);
        PackEntry entry;
        entry.name = nul == nullptr ? std::string()
                                    : std::string(reinterpret_cast<const char*>(e),
                                                  static_cast<const uint8_t*>(nul) - e);
        entry.sourceSize = readLe(e + 32, 8);
        entry.sourceHash = readLe(e + 40, 8);
        // Unchecked until the test below. In a file of 1000 bytes, offset 900 with length 200
        // fails, as 200 is more than the 100 left. The 32-bit limit on length is there because a
        // mixer chunk holds its length in 32 bits.
        entry.offset = readLe(e + 48, 8);
        entry.length = readLe(e + 56, 8);
        const std::string which = "lists sample " + std::to_string(i);
        if (!isPlainFileName(entry.name)) {
            error = which + " with no plain file name";
            return false;
        }
        // find() returns the first match, so a second entry of the same name could never be
        // reached.
        if (!names.insert(entry.name).second) {
            error = which + " (" + entry.name + ") a second time (listed twice)";
            return false;
        }
        // Subtractions only, so no sum can wrap around.
        if (entry.offset < indexEnd || entry.offset > size || entry.length == 0 ||
            entry.length > size - entry.offset || entry.length > 0xFFFFFFFFULL ||
            entry.length % frame != 0 || entry.offset % frame != 0) {
            error = which + " (" + entry.name + ") outside the file's sample data (offset " +
                    std::to_string(entry.offset) + ", " + std::to_string(entry.length) + " bytes)";
            return false;
        }
        read.entries.push_back(std::move(entry));
    }
    read.format = format;
    index = std::move(read);
    return true;
}

// Two passes: the first checks the sources and gives each its offset, the second writes. out is
// replaced only after all checks have passed, so a failure leaves it as it was.
bool buildPack(const PackFormat& format, const std::vector<PackSource>& sources,
               std::vector<uint8_t>& out, std::string& error) {
    const size_t frame = frameBytes(format);
    if (frame == 0) {
        error = "unknown sample format";
        return false;
    }
    if (sources.size() > kPackMaxEntries) {
        error = "more than " + std::to_string(kPackMaxEntries) + " samples";
        return false;
    }
    uint64_t at = alignUp(kPackHeaderBytes + sources.size() * kPackEntryBytes);
    std::vector<uint64_t> offsets;
    std::set<std::string> names;
    for (const PackSource& source : sources) {
        // The name must be shorter than its field, so that a NUL is left to end it for the reader.
        if (!isPlainFileName(source.name) || source.name.size() >= kPackNameBytes) {
            error = "\"" + source.name + "\" is no file name of at most 31 bytes";
            return false;
        }
        if (!names.insert(source.name).second) {
            error = source.name + " is given twice";
            return false;
        }
        // Empty samples are refused here because readPackIndex rejects an entry of length 0, and
        // with it the whole pack.
        if (source.pcm.empty() || source.pcm.size() % frame != 0) {
            error = source.name + ": its samples are not whole frames";
            return false;
        }
        offsets.push_back(at);
        // Padding follows the last sample too, so the final value of at is the size of the file.
        at = alignUp(at + source.pcm.size());
    }
    // The zeros end the names and fill the gaps between samples; just the used bytes are written
    // over them.
    out.assign(at, 0);
    std::memcpy(out.data(), kMagic, sizeof kMagic);
    putLe(out, 8, kVersion, 4);
    putLe(out, 12, uint64_t(format.frequency), 4);
    putLe(out, 16, format.format, 2);
    putLe(out, 18, uint64_t(format.channels), 2);
    putLe(out, 20, sources.size(), 4);
    // The padded total, which readPackIndex compares with the real file size.
    putLe(out, 24, out.size(), 8);
    for (size_t i = 0; i < sources.size(); ++i) {
        const PackSource& source = sources[i];
        const size_t e = kPackHeaderBytes + i * kPackEntryBytes;
        std::memcpy(out.data() + e, source.name.data(), source.name.size());
        putLe(out, e + 32, source.sourceSize, 8);
        putLe(out, e + 40, source.sourceHash, 8);
        putLe(out, e + 48, offsets[i], 8);
        putLe(out, e + 56, source.pcm.size(), 8);
        std::memcpy(out.data() + offsets[i], source.pcm.data(), source.pcm.size());
    }
    return true;
}

// ---- the mapping ------------------------------------------------------------

MappedPack::~MappedPack() {
    close();
}

bool MappedPack::open(const std::string& path, std::string& error) {
    // Opening again drops the earlier mappings, so entries and sample pointers taken from them
    // must no longer be in use.
    close();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot be opened: ") + std::strerror(errno);
        return false;
    }
    const bool ok = mapNotes(fd, error);
    ::close(fd);  // the mappings keep the file
    if (!ok) {
        // Unmaps the notes mapped before the failure and clears the index, so a failed open leaves
        // nothing behind.
        close();
    }
    return ok;
}

bool MappedPack::mapNotes(int fd, std::string& error) {
    struct stat info {};
    // Asks the open descriptor, not the path, so the size belongs to the very file that is mapped
    // below.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "is not a regular file";
        return false;
    }
    const auto size = static_cast<uint64_t>(info.st_size);
    // The header and the longest index there can be; the samples are mapped.
    std::vector<uint8_t> head(
        std::min<uint64_t>(size, kPackHeaderBytes + uint64_t(kPackMaxEntries) * kPackEntryBytes));
    const ssize_t got = pread(fd, head.data(), head.size(), 0);
    // A short read counts as failure, since the rest of head would be zeros and not the file's
    // bytes.
    if (got < 0 || size_t(got) != head.size()) {
        error = "cannot be read";
        return false;
    }
    if (!readPackIndex(head.data(), head.size(), size, m_index, error)) {
        return false;
    }
    // Each note in a mapping of its own: a fault maps pages of that note
    // only (the kernel may otherwise map a whole large folio of the page
    // cache, megabytes of other notes), and its pages can be given back
    // alone once it has stopped sounding.
    static const auto kPage = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    for (const PackEntry& entry : m_index.entries) {
        // mmap needs a page-aligned file offset. With 4096-byte pages, a note of 5000 bytes at
        // 10000 gets start 8192 and length 6808, and its samples begin 1808 bytes into the
        // mapping.
        const uint64_t start = entry.offset / kPage * kPage;
        const uint64_t length = entry.offset + entry.length - start;
        void* mapped = mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, off_t(start));
        if (mapped == MAP_FAILED) {
            error = entry.name + " cannot be mapped: " + std::strerror(errno);
            // Earlier notes stay in m_notes for open() to unmap.
            return false;
        }
        // One mapping is added per entry in index order; pcm() and releasePages() rely on the two
        // lists having matching positions.
        m_notes.push_back({static_cast<const uint8_t*>(mapped), size_t(length),
                           static_cast<const uint8_t*>(mapped) + (entry.offset - start)});
        // The start of the note into the page cache (not into this
        // process), so the mixer's first read of it does not wait for the
        // disk; the kernel reads ahead of a playing note by itself.
        madvise(mapped, std::min<uint64_t>(length, 65536), MADV_WILLNEED);
    }
    return true;
}

// Mixer chunks point straight into these mappings, so they must be halted and freed first, as
// NotePlayer::close does; reading one afterwards would crash.
void MappedPack::close() {
    for (const NoteMapping& note : m_notes) {
        munmap(const_cast<uint8_t*>(note.base), note.length);
    }
    m_notes.clear();
    m_index = PackIndex{};
}

const uint8_t* MappedPack::pcm(const PackEntry& entry) const {
    // The entry's distance from the start of the index is its position in m_notes, so it must be
    // an element of this pack's own index.
    return m_notes[size_t(&entry - m_index.entries.data())].pcm;
}

void MappedPack::releasePages(const PackEntry& entry) const {
    const NoteMapping& note = m_notes[size_t(&entry - m_index.entries.data())];
    // The address range stays mapped, and chunks pointing into it remain valid: the next read
    // faults the same bytes in from the file. Neighbouring notes keep their pages, as each has its
    // own mapping.
    madvise(const_cast<uint8_t*>(note.base), note.length, MADV_DONTNEED);
}

}  // namespace notepack
