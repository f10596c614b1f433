// Crowns, titles and playability of a song record (see SongRecordModel.h).
#include "songs/SongRecordModel.h"

#include "language/MultiLanguageName.h"

// Derives crowns, title and playability from the record's current fields on each call, storing
// nothing.
int SongRecordModel::getCrownCountByScore(int score) const {
    // Testing from the top relies on rising crown scores: with 100, 200 and 300, a score of 250
    // earns 2.
    if (score >= m_crowns[2]) {
        return 3;
    }
    if (score >= m_crowns[1]) {
        return 2;
    }
    if (score >= m_crowns[0]) {
        return 1;
    }
    return 0;
}

std::string SongRecordModel::getTitle() const {
    return m_songLanguage ? m_songLanguage->getName() : std::string();
}

bool SongRecordModel::isAvailableForPlay() const {
    switch (m_unlockType) {
        case SONG_UNLOCK_FREE:
            return true;
        case SONG_UNLOCK_GOLD:
        case SONG_UNLOCK_DIAMOND:
            // A price below 1 needs no unlocking.
            return m_unlockVal < 1 || m_isUnlcoked;
        case SONG_UNLOCK_VIDEO:
            return m_isUnlcoked;
        default:
            return false;
    }
}
