// One note of a song's main or second line: the key names of one token, its
// duration in note units, and the timing the song loader derives from the
// chapter's tempo. Notes are owned by their period (SongPeriodModel).
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Ref.h"
#include "songs/SongProperty.h"

class SongPeriodModel;

namespace songs {
struct NoteToken;
// A note's key names, in token order; they stay valid while the note keeps
// its text and names (until a set of either).
using NoteNames = std::span<const std::string_view>;
}  // namespace songs

class SongNoteModel : public engine::Ref {
public:
    SongNoteModel() = default;
    ~SongNoteModel() override;
    SongNoteModel(const SongNoteModel&) = delete;
    SongNoteModel& operator=(const SongNoteModel&) = delete;

    SONG_PROPERTY(float, m_playTime, PlayTime, 0.0f)  // seconds, never negative
    SONG_PROPERTY(float, m_length, Length, 0.0f)      // names closed by "&", ")" or "["
    SONG_PROPERTY(int, m_noteBeats, NoteBeats, 0)     // note units
    SONG_PROPERTY(SongPeriodModel*, m_periodModel, PeriodModel, nullptr)  // owner, not retained

public:
    // The token the note was parsed from.
    virtual std::string getNoteStr() const;
    virtual void setNoteStr(std::string text);

    SONG_PROPERTY(int, m_tileIndex, TileIndex, 0)         // main notes: position in the period
    SONG_PROPERTY(float, m_tileLength, TileLength, 0.0f)  // tile cells (half a beat each)
    SONG_PROPERTY(bool, m_isGliding, IsGliding, false)

public:
    // A new autoreleased note parsed from one token such as "(c1&e1)[K]";
    // never null.
    static SongNoteModel* create(const std::string& text);
    // A new autoreleased note with every field of other (names included); never null.
    static SongNoteModel* create(SongNoteModel& other);
    // A note parsed from one token, owned by the caller (reference count 1).
    static SongNoteModel* parse(std::string_view text);

    // How the song loader times the notes of a chapter: play time = beats x
    // 60 / unitsPerMinute (0 without a tempo), tile cells = beats /
    // unitsPerCell (0 without one); a note beyond maxBeats units or maxCells
    // cells is damage.
    struct Timing {
        float unitsPerMinute = 0.0f;
        float unitsPerCell = 0.0f;
        int maxBeats = 0;
        float maxCells = 0.0f;
    };
    // The song loader's notes of one line of a period: the ","-separated
    // tokens of `line` parsed and timed, in order, and added to the period's
    // main line (with their tile indices) or second line, until `most` are
    // stored. Empty pieces are skipped and damaged notes left out; returns
    // how many were damaged. `readable` is how many bytes from the line's
    // start may be read: its size, or more when it lies inside a longer
    // buffer (the decoded song file), which lets the loader read 16 bytes at
    // a time up to its very end.
    static int addLine(std::string_view line, size_t readable, SongPeriodModel* period, bool main,
                       const Timing& timing, int most);

    // Copies every field of other into this note.
    void copyFrom(const SongNoteModel& other);

    // The key names in token order (a chord has several).
    songs::NoteNames getNames() const;
    void setNames(std::vector<std::string> names);

    // True when any name is "empty" or "mute": a rest.
    bool getIsEmpty() const;

    // Unit sum of a duration text: G 256, H 128 ... O 1, anything else 0.
    static int getDurationByChar(const std::string& letters);

    // Notes come from a pool: a song file makes hundreds of them at once.
    // reserveMemory makes that pool's first block, the note lists' and the
    // token cache's room for a large song and touches it, so that the
    // first song load of a process faults none of it in (the song manager
    // calls it as it reads the catalogue); later calls do nothing.
    static void reserveMemory();
    static void* operator new(size_t size);
    static void operator delete(void* memory, size_t size);

private:
    friend class SongPeriodModel;  // sets the owner as it takes a note

    // Takes a token's parse (and its share); `Use` is the token cache's
    // view of one token.
    template <typename Use>
    void take(const Use& use) {
        m_token = use.token;
        m_length = float(use.length);
        m_noteBeats = use.beats;
        m_isGliding = use.gliding;
    }

    // Points at the note's text and names, immutable once made and shared:
    // by every note of the same token (a song repeats a few dozen tokens
    // hundreds of times) through the process-wide token cache, or, for a
    // text or names set by hand, by the copies of one note. Null: no text
    // and no names.
    const songs::NoteToken* m_token = nullptr;
};
