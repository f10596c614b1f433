// Notes parsed from the song notation (see SongNotation.h for the grammar).
#include "songs/SongNoteModel.h"

#include "songs/SongNotation.h"

SongNoteModel* SongNoteModel::parse(const std::string& text) {
    songs::ParsedToken parsed = songs::parseToken(text);
    auto* note = new SongNoteModel();
    note->m_noteStr = text;
    note->m_names = std::move(parsed.names);
    note->m_length = float(parsed.length);
    note->m_noteBeats = parsed.beats;
    note->m_isGliding = parsed.gliding;
    return note;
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
    m_names = other.m_names;
}

bool SongNoteModel::getIsEmpty() const {
    for (const std::string& name : m_names) {
        if (songs::isRestName(name)) return true;
    }
    return false;
}

int SongNoteModel::getDurationByChar(const std::string& letters) {
    return songs::durationOfLetters(letters);
}
