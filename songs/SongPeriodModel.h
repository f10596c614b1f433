// One period of a chapter: the main line (one tile per note) and the second
// line (accompaniment), with the cursors and beat positions of the walk that
// hands the notes out (SongManager::nextTile / next).
#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "songs/SlotPool.h"
#include "songs/SongNoteModel.h"
#include "songs/SongProperty.h"

class SongChapterModel;

class SongPeriodModel : public engine::Ref {
public:
    SongPeriodModel() = default;
    ~SongPeriodModel() override;

    SONG_PROPERTY(int, m_curMainIndex, CurMainIndex, 0)      // next main note to hand out
    SONG_PROPERTY(int, m_curSecondIndex, CurSecondIndex, 0)  // next second note to hand out
    SONG_PROPERTY(int, m_mainLength, MainLength, 0)          // stored main notes
    SONG_PROPERTY(int, m_secondLength, SecondLength, 0)      // stored second notes
    SONG_PROPERTY(SongChapterModel*, m_chapterModel, ChapterModel, nullptr)  // owner, not retained
    SONG_PROPERTY(int, m_mainBeatsIndex, MainBeatsIndex, 0)      // note units handed out, main
    SONG_PROPERTY(int, m_secondBeatsIndex, SecondBeatsIndex, 0)  // note units handed out, second

public:
    // Takes ownership of one reference of note (as made by SongNoteModel::parse).
    void addMainNote(SongNoteModel* note) {
        note->m_periodModel = this;
        m_mainNotes.push_back(note);
        m_mainLength = int(m_mainNotes.size());
    }
    void addSecondNote(SongNoteModel* note) {
        note->m_periodModel = this;
        m_secondNotes.push_back(note);
        m_secondLength = int(m_secondNotes.size());
    }

    // Takes ownership of one reference of each of count notes, in order.
    void addMainNotes(SongNoteModel* const* notes, int count) {
        addNotes(m_mainNotes, notes, count);
    }
    void addSecondNotes(SongNoteModel* const* notes, int count) {
        addNotes(m_secondNotes, notes, count);
    }

    // The note at a position, or null outside the line.
    SongNoteModel* getMainNote(int index) const;
    SongNoteModel* getSecondNote(int index) const;

    // Periods come from a pool: a song file makes dozens of them at once.
    static void* operator new(size_t size);
    static void operator delete(void* memory, size_t size);
    // Makes the pool's first block and touches it (see SongNoteModel::reserveMemory).
    static void reserveMemory();

    // A line's notes; their storage comes from pools as well.
    using NoteLine = std::vector<SongNoteModel*, songs::NoteListAllocator<SongNoteModel*>>;
    const NoteLine& getMainNotes() const { return m_mainNotes; }
    const NoteLine& getSecondNotes() const { return m_secondNotes; }

private:
    void addNotes(NoteLine& line, SongNoteModel* const* notes, int count);

    NoteLine m_mainNotes;    // owned, one reference each
    NoteLine m_secondNotes;  // owned, one reference each
};
