// Notes parsed from the song notation (see SongNotation.h for the grammar).
#include "songs/SongNoteModel.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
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
        if (!m_free) {
            grow();
        }
        FreeSlot* slot = m_free;
        m_free = slot->next;
        return slot;
    }
    void give(void* memory) {
        auto* slot = static_cast<FreeSlot*>(memory);
        slot->next = m_free;
        m_free = slot;
    }

private:
    static constexpr size_t kSlot = (sizeof(SongNoteModel) + alignof(std::max_align_t) - 1) /
                                    alignof(std::max_align_t) * alignof(std::max_align_t);
    static constexpr size_t kPerBlock = 512;
    void grow() {
        m_blocks.emplace_back(new std::max_align_t[kSlot * kPerBlock / sizeof(std::max_align_t)]);
        char* base = reinterpret_cast<char*>(m_blocks.back().get());
        for (size_t i = kPerBlock; i-- > 0;) {
            give(base + i * kSlot);
        }
    }
    FreeSlot* m_free = nullptr;
    std::vector<std::unique_ptr<std::max_align_t[]>> m_blocks;  // kept for the process
};

// What a token says, parsed once per distinct token text. The cache lives
// for the process, so notes point at its names without owning them.
struct CachedToken {
    std::string text;  // the token itself
    std::vector<std::string> names;
    int length = 0;
    int beats = 0;
    bool gliding = false;
};

// Token texts to their parses: an open-addressed table of small slots, so a
// lookup reads one or two adjacent slots instead of chasing list nodes (a song
// file looks up every one of its hundreds of tokens). A slot holds the first
// 16 bytes of its text, which is the whole text for nearly every token.
class TokenCache {
    static_assert(std::endian::native == std::endian::little, "keys are little-endian words");

public:
    // The parse of `text`, or null when it is not cached.
    const CachedToken* find(std::string_view text) const {
        Key key(text);
        if (m_slots.empty()) {
            return nullptr;
        }
        for (size_t i = key.hash & mask();; i = (i + 1) & mask()) {
            const Slot& slot = m_slots[i];
            if (!slot.token) {
                return nullptr;
            }
            if (slot.key.matches(key) && (text.size() <= 16 || slot.token->text == text)) {
                return slot.token;
            }
        }
    }
    // Caches the parse of a text not cached yet and returns it.
    const CachedToken* add(std::string_view text, CachedToken token) {
        if ((m_tokens.size() + 1) * 2 > m_slots.size()) {
            grow();
        }
        token.text.assign(text);
        m_tokens.push_back(std::make_unique<CachedToken>(std::move(token)));
        place(Key(text), m_tokens.back().get());
        return m_tokens.back().get();
    }
    size_t size() const { return m_tokens.size(); }

private:
    struct Key {
        explicit Key(std::string_view text) : size(uint32_t(text.size())) {
            size_t head = std::min<size_t>(text.size(), 8);
            words[0] = firstBytes(text.data(), head);
            words[1] = firstBytes(text.data() + head, std::min<size_t>(text.size() - head, 8));
            uint64_t mixed = (words[0] ^ (uint64_t(size) << 56)) * 0x9E3779B97F4A7C15ull;
            mixed = (mixed ^ (mixed >> 29) ^ words[1]) * 0xBF58476D1CE4E5B9ull;
            hash = mixed ^ (mixed >> 32);
        }
        // The first n (at most 8) bytes at p as one word, zero above them;
        // whole-word loads (overlapping for 4-7 bytes), never past p + n.
        static uint64_t firstBytes(const char* p, size_t n) {
            if (n == 8) {
                return load<uint64_t>(p);
            }
            if (n >= 4) {
                return load<uint32_t>(p) | uint64_t(load<uint32_t>(p + n - 4)) << (n - 4) * 8;
            }
            uint64_t word = 0;
            for (size_t i = 0; i < n; ++i) {
                word |= uint64_t(uint8_t(p[i])) << i * 8;
            }
            return word;
        }
        template <typename Word>
        static Word load(const char* p) {
            Word word;
            std::memcpy(&word, p, sizeof word);
            return word;
        }
        bool matches(const Key& other) const {
            return words[0] == other.words[0] && words[1] == other.words[1] && size == other.size;
        }
        uint64_t words[2];  // the first 16 bytes of the text, zero-padded
        uint64_t hash;
        uint32_t size;  // bytes of the whole text
    };
    struct Slot {
        Key key{std::string_view()};
        const CachedToken* token = nullptr;  // null: an empty slot
    };
    size_t mask() const { return m_slots.size() - 1; }
    void place(const Key& key, const CachedToken* token) {
        size_t i = key.hash & mask();
        while (m_slots[i].token) {
            i = (i + 1) & mask();
        }
        m_slots[i].key = key;
        m_slots[i].token = token;
    }
    void grow() {
        m_slots.assign(std::max<size_t>(64, m_slots.size() * 2), Slot());
        for (const auto& token : m_tokens) {
            place(Key(token->text), token.get());
        }
    }
    std::vector<Slot> m_slots;                           // size a power of two, at most half full
    std::vector<std::unique_ptr<CachedToken>> m_tokens;  // stable: notes point at their names
};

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
    if (!kPooled || size != sizeof(SongNoteModel)) {
        return ::operator new(size);
    }
    return pool().take();
}

void SongNoteModel::operator delete(void* memory, size_t size) {
    if (!memory) {
        return;
    }
    if (!kPooled || size != sizeof(SongNoteModel)) {
        ::operator delete(memory);
        return;
    }
    pool().give(memory);
}

SongNoteModel* SongNoteModel::parse(std::string_view text) {
    // No "()": every field has its initialiser, and value-initialising would
    // zero the whole note first.
    auto* note = new SongNoteModel;
    note->m_noteStr = std::string(text);  // a fresh short string, cheaper than assign()
    TokenCache& cache = tokenCache();
    const CachedToken* found = cache.find(text);
    if (!found && cache.size() < kMaxCachedTokens) {
        CachedToken token;
        songs::parseTokenInto(text, token.names, token.length, token.beats, token.gliding);
        found = cache.add(text, std::move(token));
    }
    if (found) {
        const CachedToken& token = *found;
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
        if (songs::isRestName(name)) {
            return true;
        }
    }
    return false;
}

int SongNoteModel::getDurationByChar(const std::string& letters) {
    return songs::durationOfLetters(letters);
}
