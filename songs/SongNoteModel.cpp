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

#include "songs/SlotPool.h"
#include "songs/SongNotation.h"
#include "songs/SongPeriodModel.h"

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace {

// Blocks of a few kilobytes: a fresh process finds room for them in memory
// it has used before (faulted in already) more often than for large ones.
using NotePool = songs::SlotPool<sizeof(SongNoteModel), alignof(SongNoteModel), 256>;

}  // namespace

namespace songs {

// What a token says, parsed once per distinct token text. Tokens of the
// process-wide cache live for the process, their text and names in the
// cache's arena, so notes point at them without counting; a token made for
// one note's own text or names (an OwnToken) counts the notes sharing it
// (main thread only, like every song object).
struct NoteToken {
    std::string_view text;                    // the token itself
    const std::string_view* names = nullptr;  // nameCount names, in token order
    uint32_t nameCount = 0;
    int length = 0;
    int beats = 0;
    bool gliding = false;
    bool cached = false;
    mutable int shares = 0;  // notes pointing at an uncached token
};

}  // namespace songs

namespace {

using songs::NoteToken;

// A token that keeps its text and names itself.
struct OwnToken : NoteToken {
    std::string ownText;
    std::vector<std::string> ownNames;
    std::vector<std::string_view> nameViews;

    explicit OwnToken(const NoteToken* like) {
        if (like) {
            ownText.assign(like->text);
            ownNames.assign(like->names, like->names + like->nameCount);
            length = like->length;
            beats = like->beats;
            gliding = like->gliding;
        }
        shares = 1;
        point();
    }
    // Points the token's views at its own storage (after either changed).
    void point() {
        text = ownText;
        nameViews.assign(ownNames.begin(), ownNames.end());
        names = nameViews.data();
        nameCount = uint32_t(nameViews.size());
    }
};

// Memory for the cached tokens' texts and names, cut in order from blocks
// that are kept for the process (notes point into them).
class TokenArena {
public:
    // Room for n bytes aligned to `align` (a power of two, at most that of
    // a pointer).
    void* take(size_t n, size_t align) {
        size_t at = (m_used + align - 1) & ~(align - 1);
        if (!m_block || at + n > m_size) {
            newBlock(std::max(n, kBlock));
            at = 0;
        }
        m_used = at + n;
        return m_block + at;
    }
    // A copy of text; an empty one is a view of no bytes, never of null.
    std::string_view copy(std::string_view text) {
        if (text.empty()) {
            return "";  // not a null view
        }
        auto* bytes = static_cast<char*>(take(text.size(), 1));
        std::memcpy(bytes, text.data(), text.size());
        return {bytes, text.size()};
    }
    // Makes and touches the first block (see SongNoteModel::reserveMemory).
    void reserveTouched() {
        if (!m_block) {
            newBlock(kBlock);
            std::memset(m_block, 0, m_size);
        }
    }

private:
    static constexpr size_t kBlock = 8192;
    void newBlock(size_t size) {
        m_blocks.emplace_back(new char[size]);  // aligned for any fundamental type
        m_block = m_blocks.back().get();
        m_size = size;
        m_used = 0;
    }
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_block = nullptr;
    size_t m_size = 0;
    size_t m_used = 0;
};

// A token text as a cache key: its first 16 bytes as two little-endian
// words (zero above the text) and its size.
struct TokenKey {
    static_assert(std::endian::native == std::endian::little, "keys are little-endian words");

    uint64_t words[2] = {0, 0};
    uint32_t size = 0;

    // The key of text; `overread` says that the 16 bytes from text's start
    // may be read (the text lies inside a longer buffer), which spares the
    // byte-by-byte assembly of short texts.
    static TokenKey of(std::string_view text, bool overread) {
        TokenKey key;
        const size_t n = std::min<size_t>(text.size(), 16);
        if (overread) {
            key = ofBytes(text.data(), n);
        } else {
            std::memcpy(key.words, text.data(), n);
        }
        key.size = uint32_t(text.size());
        return key;
    }
    // The key of the first n (at most 16) of 16 bytes read at once.
    static TokenKey ofBytes(const char* bytes16, size_t n) {
        TokenKey key;
        key.size = uint32_t(n);
        std::memcpy(key.words, bytes16, 16);
        key.words[0] &= lowBytes(std::min<size_t>(n, 8));
        key.words[1] &= lowBytes(n - std::min<size_t>(n, 8));
        return key;
    }
    uint64_t hash() const {
        uint64_t mixed = (words[0] ^ (uint64_t(size) << 56)) * 0x9E3779B97F4A7C15ull;
        mixed = (mixed ^ (mixed >> 29) ^ words[1]) * 0xBF58476D1CE4E5B9ull;
        return mixed ^ (mixed >> 32);
    }

private:
    // A mask of the low n bytes of a word, n 0..8.
    static uint64_t lowBytes(size_t n) {
        static constexpr uint64_t kMasks[9] = {0,
                                               0xFFull,
                                               0xFFFFull,
                                               0xFFFFFFull,
                                               0xFFFFFFFFull,
                                               0xFFFFFFFFFFull,
                                               0xFFFFFFFFFFFFull,
                                               0xFFFFFFFFFFFFFFull,
                                               ~0ull};
        return kMasks[n];
    }
};

// Token texts to their parses: an open-addressed table of small slots that
// also hold what every note copies from its token, so a lookup reads one
// slot instead of chasing list nodes and then the token (a song file looks
// up every one of its hundreds of tokens). The key is the whole text for
// nearly every token; a longer one is compared in full.
class TokenCache {
public:
    struct Slot {
        uint64_t words[2] = {0, 0};  // the key's
        uint32_t size = 0;           // the key's
        int beats = 0;
        int length = 0;
        bool gliding = false;
        const NoteToken* token = nullptr;  // null: an empty slot

        bool matches(const TokenKey& key) const {
            return words[0] == key.words[0] && words[1] == key.words[1] && size == key.size;
        }
    };

    // The slot of the token with this text and key, or null when it is not cached.
    const Slot* find(std::string_view text, const TokenKey& key) const {
        if (m_slots.empty()) {
            return nullptr;
        }
        for (size_t i = key.hash() & mask();; i = (i + 1) & mask()) {
            const Slot& slot = m_slots[i];
            if (!slot.token) {
                return nullptr;
            }
            if (slot.matches(key) && (text.size() <= 16 || slot.token->text == text)) {
                return &slot;
            }
        }
    }
    // Caches the parse of a text not cached yet (its text and names copied
    // into the arena) and returns its slot.
    const Slot* add(std::string_view text, const NoteToken& token) {
        if ((m_count + 1) * 2 > m_slots.size()) {
            grow();
        }
        if (m_count == m_chunks.size() * kChunk) {
            m_chunks.push_back(std::make_unique<NoteToken[]>(kChunk));
        }
        NoteToken& stored = m_chunks[m_count / kChunk][m_count % kChunk];
        stored = token;
        stored.text = m_arena.copy(text);
        ++m_count;
        return place(&stored);
    }
    TokenArena& arena() { return m_arena; }
    size_t size() const { return m_count; }
    // Room for `tokens` texts without growing, made now (before any is cached).
    void reserve(size_t tokens) {
        if (m_count == 0 && m_slots.size() < tokens * 2) {
            m_slots.assign(std::bit_ceil(std::max<size_t>(64, tokens * 2)), Slot());
        }
        while (m_chunks.size() * kChunk < std::min(tokens, kChunk * 4)) {
            m_chunks.push_back(std::make_unique<NoteToken[]>(kChunk));
        }
        m_arena.reserveTouched();
    }

private:
    size_t mask() const { return m_slots.size() - 1; }
    const Slot* place(const NoteToken* token) {
        const TokenKey key = TokenKey::of(token->text, false);
        size_t i = key.hash() & mask();
        while (m_slots[i].token) {
            i = (i + 1) & mask();
        }
        m_slots[i] = Slot{{key.words[0], key.words[1]},
                          key.size,
                          token->beats,
                          token->length,
                          token->gliding,
                          token};
        return &m_slots[i];
    }
    void grow() {
        m_slots.assign(std::max<size_t>(64, m_slots.size() * 2), Slot());
        for (size_t i = 0; i < m_count; ++i) {
            place(&m_chunks[i / kChunk][i % kChunk]);
        }
    }
    std::vector<Slot> m_slots;  // size a power of two, at most half full
    // The tokens, in chunks that never move: notes point at their names.
    static constexpr size_t kChunk = 32;
    std::vector<std::unique_ptr<NoteToken[]>> m_chunks;
    size_t m_count = 0;
    TokenArena m_arena;  // the cached tokens' texts and names
};

// Past this many distinct texts (no song has that many) a token's parse is
// made for its note alone instead of growing the cache.
constexpr size_t kMaxCachedTokens = 4096;

TokenCache& tokenCache() {
    static auto* cache = new TokenCache();  // never freed: notes point into it
    return *cache;
}

NotePool& pool() {
    static NotePool* instance = new NotePool();  // outlives every note, even at exit
    return *instance;
}

// Parses a token, its names put in the arena.
NoteToken parsed(std::string_view text, TokenArena& arena) {
    // The names gathered as views into the arena, then their list copied
    // there too; a token rarely has more than a few.
    struct ArenaNames {
        TokenArena& arena;
        std::string_view first[16];
        std::vector<std::string_view> more;
        uint32_t count = 0;
        void add(std::string_view name) {
            const std::string_view kept = arena.copy(name);
            if (count < 16) {
                first[count] = kept;
            } else {
                if (more.empty()) {
                    more.assign(first, first + 16);
                }
                more.push_back(kept);
            }
            ++count;
        }
    } names{arena, {}, {}, 0};
    NoteToken token;
    songs::parseTokenWith(text, names, token.length, token.beats, token.gliding);
    if (names.count > 0) {
        const std::string_view* from = names.count <= 16 ? names.first : names.more.data();
        auto* list = static_cast<std::string_view*>(
            arena.take(names.count * sizeof(std::string_view), alignof(std::string_view)));
        std::copy(from, from + names.count, list);
        token.names = list;
        token.nameCount = names.count;
    }
    return token;
}

// What a note copies from its token.
struct TokenUse {
    const NoteToken* token;  // with one share for the note when it is not cached
    int beats;
    int length;
    bool gliding;
};

// Caches the parse of a text not cached yet; past the cache's size, a new
// parse with one share for the caller's note.
[[gnu::noinline]] TokenUse addToken(TokenCache& cache, std::string_view text) {
    if (cache.size() < kMaxCachedTokens) {
        NoteToken token = parsed(text, cache.arena());
        token.cached = true;
        const TokenCache::Slot* slot = cache.add(text, token);
        return {slot->token, slot->beats, slot->length, slot->gliding};
    }
    // Its own copy, with names in their own strings.
    auto* own = new OwnToken(nullptr);
    own->ownText.assign(text);
    songs::parseTokenInto(text, own->ownNames, own->length, own->beats, own->gliding);
    own->point();
    return {own, own->beats, own->length, own->gliding};
}

// The parse of a token text: the cached one (the common case, inlined), or
// a new one.
[[gnu::always_inline]] inline TokenUse tokenOf(TokenCache& cache, std::string_view text,
                                               const TokenKey& key) {
    if (const TokenCache::Slot* slot = cache.find(text, key)) {
        return {slot->token, slot->beats, slot->length, slot->gliding};
    }
    return addToken(cache, text);
}

void share(const NoteToken* token) {
    if (token && !token->cached) {
        ++token->shares;
    }
}

void unshare(const NoteToken* token) {
    if (token && !token->cached && --token->shares == 0) {
        delete static_cast<const OwnToken*>(token);  // uncached tokens are all OwnTokens
    }
}

// Gives a note a token of its own (one share), a copy of the one it had,
// changed by `change`: a text or names set by hand stay with that note.
template <typename Change>
void changeOwn(const NoteToken*& token, Change change) {
    auto* own = new OwnToken(token);
    change(*own);
    own->point();
    unshare(token);
    token = own;
}

}  // namespace

void* SongNoteModel::operator new(size_t size) {
    return pool().takeFor(size);
}

void SongNoteModel::operator delete(void* memory, size_t size) {
    pool().giveFor(memory, size);
}

SongNoteModel::~SongNoteModel() {
    unshare(m_token);
}

void SongNoteModel::reserveMemory() {
    // Room for a large song: the largest shipped one has some 730 notes of
    // 53 distinct tokens.
    constexpr size_t kNotes = 1024;
    constexpr size_t kTokens = 128;
    tokenCache().reserve(kTokens);
    if (songs::kPooledSongObjects) {
        pool().reserveTouched(kNotes);
        SongPeriodModel::NoteLine::allocator_type::reserveTouched();
    }
}

SongNoteModel* SongNoteModel::parse(std::string_view text) {
    // No "()": every field has its initialiser, and value-initialising would
    // zero the whole note first.
    auto* note = new SongNoteModel;
    note->take(tokenOf(tokenCache(), text, TokenKey::of(text, false)));
    return note;
}

int SongNoteModel::addLine(std::string_view line, size_t readable, SongPeriodModel* period,
                           bool main, const Timing& timing, int most) {
    // The notes are gathered here and handed to the period a batch at a
    // time: a line of up to a batch gets its storage in one allocation of
    // the exact size, without counting its pieces first.
    constexpr int kBatch = 64;
    SongNoteModel* batch[kBatch];
    int batched = 0;
    auto handOver = [&] {
        if (main) {
            period->addMainNotes(batch, batched);
        } else {
            period->addSecondNotes(batch, batched);
        }
        batched = 0;
    };
    TokenCache& cache = tokenCache();
    NotePool& notes = pool();
    const char* const text = line.data();
    const size_t size = line.size();
    readable = std::max(readable, size);
    int stored = 0;
    int damaged = 0;
    size_t start = 0;
    int timedBeats = -1;  // the beats playTime and cells were worked out for
    float playTime = 0.0f;
    float cells = 0.0f;
    while (start < size && stored < most) {
        // The piece from start to the next comma (or the line's end) and its
        // key. Nearly every piece is shorter than 16 bytes: one read of the
        // 16 bytes from its start finds its end and gives its key.
        size_t length = 0;
        TokenKey key;
        bool keyed = false;
#if defined(__SSE2__) && defined(__x86_64__)
        if (start + 16 <= readable) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + start));
            auto ends = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(','))));
            const size_t left = size - start;
            ends |= left < 16 ? 1u << left : 0u;  // the line's end ends a piece too
            if (ends != 0) {
                length = size_t(std::countr_zero(ends));
                // The piece's bytes, zero above it (length is below 16 here).
                const __m128i index =
                    _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
                const __m128i kept = _mm_and_si128(
                    bytes, _mm_cmplt_epi8(index, _mm_set1_epi8(static_cast<char>(length))));
                key.words[0] = uint64_t(_mm_cvtsi128_si64(kept));
                key.words[1] = uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(kept, kept)));
                key.size = uint32_t(length);
                keyed = true;
            }
        }
#endif
        if (!keyed) {
            const void* comma = std::memchr(text + start, ',', size - start);
            length =
                comma ? size_t(static_cast<const char*>(comma) - (text + start)) : size - start;
            key = TokenKey::of(line.substr(start, length), start + 16 <= readable);
        }
        const std::string_view piece(text + start, length);
        start += length + 1;
        if (length == 0) {
            continue;
        }
        const TokenUse token = tokenOf(cache, piece, key);
        // A line repeats a few durations: each is timed once in a row.
        if (token.beats != timedBeats) {
            timedBeats = token.beats;
            const auto beats = float(token.beats);
            cells = timing.unitsPerCell > 0 ? beats / timing.unitsPerCell : 0.0f;
            // beats x 60 / (B x U) in this order: dividing by a rounded
            // units-per-second lands some durations 1 ms short.
            playTime = timing.unitsPerMinute > 0
                           ? std::max(0.0f, beats * 60.0f / timing.unitsPerMinute)
                           : 0.0f;
        }
        // Beyond these a note would ask for a board-sized tile (or overflow
        // its counts): it is damage, left out.
        if (token.beats > timing.maxBeats || cells > timing.maxCells) {
            unshare(token.token);
            ++damaged;
            continue;
        }
        // The pool's slot taken here rather than through operator new (the
        // same slot, without a call per note); released the usual way.
        auto* note =
            songs::kPooledSongObjects ? ::new (notes.take()) SongNoteModel : new SongNoteModel;
        note->take(token);
        note->m_playTime = playTime;
        note->m_tileLength = cells;
        note->m_tileIndex = main ? stored : 0;
        batch[batched++] = note;
        ++stored;
        if (batched == kBatch) {
            handOver();
        }
    }
    if (batched > 0) {
        handOver();
    }
    return damaged;
}

std::string SongNoteModel::getNoteStr() const {
    return m_token ? std::string(m_token->text) : std::string();
}

void SongNoteModel::setNoteStr(std::string text) {
    changeOwn(m_token, [&text](OwnToken& own) { own.ownText = std::move(text); });
}

songs::NoteNames SongNoteModel::getNames() const {
    return m_token ? songs::NoteNames(m_token->names, m_token->nameCount) : songs::NoteNames();
}

void SongNoteModel::setNames(std::vector<std::string> names) {
    changeOwn(m_token, [&names](OwnToken& own) { own.ownNames = std::move(names); });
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
    m_tileIndex = other.m_tileIndex;
    m_tileLength = other.m_tileLength;
    m_isGliding = other.m_isGliding;
    if (m_token != other.m_token) {
        share(other.m_token);
        unshare(m_token);
        m_token = other.m_token;
    }
}

bool SongNoteModel::getIsEmpty() const {
    for (std::string_view name : getNames()) {
        if (songs::isRestName(name)) {
            return true;
        }
    }
    return false;
}

int SongNoteModel::getDurationByChar(const std::string& letters) {
    return songs::durationOfLetters(letters);
}
