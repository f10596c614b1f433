// Periods own their notes (see SongPeriodModel.h).
#include "songs/SongPeriodModel.h"

#include "songs/SlotPool.h"

namespace {

using PeriodPool = songs::SlotPool<sizeof(SongPeriodModel), alignof(SongPeriodModel), 64>;

PeriodPool& pool() {
    static auto* instance = new PeriodPool();  // outlives every period, even at exit
    return *instance;
}

}  // namespace

void SongPeriodModel::reserveMemory() {
    if (songs::kPooledSongObjects) {
        pool().reserveTouched(0);
    }
}

void* SongPeriodModel::operator new(size_t size) {
    return pool().takeFor(size);
}

// The virtual destructor makes size that of the object's real type, so it matches what operator
// new passed to takeFor.
void SongPeriodModel::operator delete(void* memory, size_t size) {
    pool().giveFor(memory, size);
}

// Gives back the one reference per note that the add methods took over.
SongPeriodModel::~SongPeriodModel() {
    for (SongNoteModel* note : m_mainNotes) {
        note->release();
    }
    for (SongNoteModel* note : m_secondNotes) {
        note->release();
    }
}

// A line of 4 notes answers for 0 to 3; -1 and 4 give null, so a cursor standing just past the end
// may be passed.
SongNoteModel* SongPeriodModel::getMainNote(int index) const {
    return index >= 0 && index < int(m_mainNotes.size()) ? m_mainNotes[index] : nullptr;
}

SongNoteModel* SongPeriodModel::getSecondNote(int index) const {
    return index >= 0 && index < int(m_secondNotes.size()) ? m_secondNotes[index] : nullptr;
}

void SongPeriodModel::addNotes(NoteLine& line, SongNoteModel* const* notes, int count) {
    for (int i = 0; i < count; ++i) {
        notes[i]->m_periodModel = this;
    }
    // Into an empty line this is one allocation of the exact size.
    line.insert(line.end(), notes, notes + count);
    // The line passed in may be either one, so both lengths are refreshed: 3 main notes plus 2
    // added gives 5.
    m_mainLength = int(m_mainNotes.size());
    m_secondLength = int(m_secondNotes.size());
}
