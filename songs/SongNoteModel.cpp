// Notes parsed from the song notation (see SongNotation.h for the grammar).
#include "songs/SongNoteModel.h"

#include <cstdint>
#include <memory>
#include <new>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "songs/SongNotation.h"

namespace {

// A free list of note-sized slots carved from blocks of 512 (main thread
// only, like every song object). Sanitizer builds use the global heap so
// that a use after release is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

struct FreeSlot {
    FreeSlot* next;
};

class NotePool {
public:
    void* take() {
        if (!free_) grow();
        FreeSlot* slot = free_;
        free_ = slot->next;
        return slot;
    }
    void give(void* memory) {
        auto* slot = static_cast<FreeSlot*>(memory);
        slot->next = free_;
        free_ = slot;
    }

private:
    static constexpr size_t kSlot = (sizeof(SongNoteModel) + alignof(std::max_align_t) - 1) /
                                    alignof(std::max_align_t) * alignof(std::max_align_t);
    static constexpr size_t kPerBlock = 512;
    void grow() {
        blocks_.emplace_back(new std::max_align_t[kSlot * kPerBlock / sizeof(std::max_align_t)]);
        char* base = reinterpret_cast<char*>(blocks_.back().get());
        for (size_t i = kPerBlock; i-- > 0;) give(base + i * kSlot);
    }
    FreeSlot* free_ = nullptr;
    std::vector<std::unique_ptr<std::max_align_t[]>> blocks_;  // kept for the process
};

// What a token says, parsed once per distinct token text. The cache lives
// for the process, so notes point at its names without owning them.
struct CachedToken {
    std::vector<std::string> names;
    int length = 0;
    int beats = 0;
    bool gliding = false;
};

struct TextHash {
    using is_transparent = void;
    // FNV-1a: tokens are a handful of characters, where it beats the library hash.
    size_t operator()(std::string_view text) const {
        uint64_t hash = 14695981039346656037ull;
        for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
        return size_t(hash);
    }
};

using TokenCache = std::unordered_map<std::string, CachedToken, TextHash, std::equal_to<>>;

// Past this many distinct texts (no song has that many) tokens are parsed
// for each note instead of growing the cache.
constexpr size_t kMaxCachedTokens = 4096;

TokenCache& tokenCache() {
    static auto* cache = new TokenCache();  // never freed: notes point into it
    return *cache;
}

const std::vector<std::string>& noNames() {
    static const std::vector<std::string> empty;
    return empty;
}

NotePool& pool() {
    static NotePool* instance = new NotePool();  // outlives every note, even at exit
    return *instance;
}

}  // namespace

void* SongNoteModel::operator new(size_t size) {
    if (!kPooled || size != sizeof(SongNoteModel)) return ::operator new(size);
    return pool().take();
}

void SongNoteModel::operator delete(void* memory, size_t size) {
    if (!memory) return;
    if (!kPooled || size != sizeof(SongNoteModel)) {
        ::operator delete(memory);
        return;
    }
    pool().give(memory);
}

SongNoteModel* SongNoteModel::parse(std::string_view text) {
    auto* note = new SongNoteModel();
    note->m_noteStr.assign(text);
    TokenCache& cache = tokenCache();
    auto found = cache.find(text);
    if (found == cache.end() && cache.size() < kMaxCachedTokens) {
        CachedToken token;
        songs::parseTokenInto(text, token.names, token.length, token.beats, token.gliding);
        found = cache.emplace(std::string(text), std::move(token)).first;
    }
    if (found != cache.end()) {
        const CachedToken& token = found->second;
        note->m_names = &token.names;
        note->m_length = float(token.length);
        note->m_noteBeats = token.beats;
        note->m_isGliding = token.gliding;
        return note;
    }
    auto names = std::make_shared<std::vector<std::string>>();
    int length = 0;
    songs::parseTokenInto(text, *names, length, note->m_noteBeats, note->m_isGliding);
    note->m_length = float(length);
    note->m_names = names.get();
    note->m_ownedNames = std::move(names);
    return note;
}

const std::vector<std::string>& SongNoteModel::getNames() const {
    return m_names ? *m_names : noNames();
}

void SongNoteModel::setNames(std::vector<std::string> names) {
    m_ownedNames = std::make_shared<const std::vector<std::string>>(std::move(names));
    m_names = m_ownedNames.get();
}

SongNoteModel* SongNoteModel::create(const std::string& text) {
    SongNoteModel* note = parse(text);
    note->autorelease();
    return note;
}

SongNoteModel* SongNoteModel::create(SongNoteModel& other) {
    auto* note = new SongNoteModel();
    note->copyFrom(other);
    note->autorelease();
    return note;
}

void SongNoteModel::copyFrom(const SongNoteModel& other) {
    m_playTime = other.m_playTime;
    m_length = other.m_length;
    m_noteBeats = other.m_noteBeats;
    m_periodModel = other.m_periodModel;
    m_noteStr = other.m_noteStr;
    m_tileIndex = other.m_tileIndex;
    m_tileLength = other.m_tileLength;
    m_isGliding = other.m_isGliding;
    m_ownedNames = other.m_ownedNames;
    m_names = other.m_names;
}

bool SongNoteModel::getIsEmpty() const {
    for (const std::string& name : getNames()) {
        if (songs::isRestName(name)) return true;
    }
    return false;
}

int SongNoteModel::getDurationByChar(const std::string& letters) {
    return songs::durationOfLetters(letters);
}
