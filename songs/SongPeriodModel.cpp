// Periods own their notes (see SongPeriodModel.h).
#include "songs/SongPeriodModel.h"

SongPeriodModel::~SongPeriodModel() {
    for (SongNoteModel* note : m_mainNotes) {
        note->release();
    }
    for (SongNoteModel* note : m_secondNotes) {
        note->release();
    }
}

void SongPeriodModel::addMainNote(SongNoteModel* note) {
    note->setPeriodModel(this);
    m_mainNotes.push_back(note);
    m_mainLength = int(m_mainNotes.size());
}

void SongPeriodModel::addSecondNote(SongNoteModel* note) {
    note->setPeriodModel(this);
    m_secondNotes.push_back(note);
    m_secondLength = int(m_secondNotes.size());
}

SongNoteModel* SongPeriodModel::getMainNote(int index) const {
    return index >= 0 && index < int(m_mainNotes.size()) ? m_mainNotes[index] : nullptr;
}

SongNoteModel* SongPeriodModel::getSecondNote(int index) const {
    return index >= 0 && index < int(m_secondNotes.size()) ? m_secondNotes[index] : nullptr;
}

void SongPeriodModel::reserveNotes(int main, int second) {
    if (main > 0) {
        m_mainNotes.reserve(m_mainNotes.size() + size_t(main));
    }
    if (second > 0) {
        m_secondNotes.reserve(m_secondNotes.size() + size_t(second));
    }
}
