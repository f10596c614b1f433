// One note of a song's main or second line: the key names of one token, its
// duration in note units, and the timing the song loader derives from the
// chapter's tempo. Notes are owned by their period (SongPeriodModel).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Ref.h"
#include "songs/SongProperty.h"

class SongPeriodModel;

class SongNoteModel : public engine::Ref {
public:
    SongNoteModel() = default;
    ~SongNoteModel() override = default;

    SONG_PROPERTY(float, m_playTime, PlayTime, 0.0f)  // seconds, never negative
    SONG_PROPERTY(float, m_length, Length, 0.0f)      // names closed by "&", ")" or "["
    SONG_PROPERTY(int, m_noteBeats, NoteBeats, 0)     // note units
    SONG_PROPERTY(SongPeriodModel*, m_periodModel, PeriodModel, nullptr)  // owner, not retained
    SONG_PROPERTY(std::string, m_noteStr, NoteStr, {})    // the token it was parsed from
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

    // Copies every field of other into this note.
    void copyFrom(const SongNoteModel& other);

    // The key names in token order (a chord has several).
    const std::vector<std::string>& getNames() const;
    void setNames(std::vector<std::string> names);

    // True when any name is "empty" or "mute": a rest.
    bool getIsEmpty() const;

    // Unit sum of a duration text: G 256, H 128 ... O 1, anything else 0.
    static int getDurationByChar(const std::string& letters);

    // Notes come from a pool: a song file makes hundreds of them at once.
    static void* operator new(size_t size);
    static void operator delete(void* memory, size_t size);

private:
    // Names are immutable once parsed and shared by every note of the same
    // token (a song repeats a few dozen tokens hundreds of times): m_names
    // points into the process-wide token cache, or into m_ownedNames for
    // names set by hand or past the cache's size; null for no names.
    const std::vector<std::string>* m_names = nullptr;
    std::shared_ptr<const std::vector<std::string>> m_ownedNames;
};
