// Song records: stored form, play statistics, neighbours (see SongRecordManager.h).
#include "songs/SongRecordManager.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/UserDefault.h"
#include "engine/platform/Clock.h"
#include "platform/CPlatformDelegate.h"
#include "progression/MedalsManager.h"
#include "songs/SongManager.h"
#include "songs/StringSplit.h"

// Keeps one in-memory record per song, joining the catalogue's data from SongManager with five
// values read from UserDefault. The save methods look a record up by ID, change one field and pass
// it to saveRecord, which rewrites the whole stored text and then recounts the medal totals. A run
// is bracketed by startGamePlay and finishGamePlay, which share the song ID and start second, so
// the start has to come first. Lookups by ID go through the linear search in indexOf.
SongRecordManager* SongRecordManager::s_instance = nullptr;

namespace {

// ID 7 gives "song_record_7", without the zero padding used in event names. Changing this form
// would leave already stored progress unread.
std::string recordKey(int songId) {
    return "song_record_" + std::to_string(songId);
}

// An event name filled with a song ID ("song_%03d_clicks").
std::string eventName(const char* format, int songId) {
    char name[64];
    // ID 7 turns "song_%03d_clicks" into "song_007_clicks"; a result longer than 63 characters
    // would be cut.
    std::snprintf(name, sizeof name, format, songId);
    return name;
}

}  // namespace

SongRecordManager* SongRecordManager::getInstance() {
    if (!s_instance) {
        s_instance = new SongRecordManager();
        // The pointer is set before init runs, so a nested getInstance call would return this
        // object instead of building a second one.
        s_instance->init();
    }
    return s_instance;
}

void SongRecordManager::destroyInstance() {
    if (s_instance) {
        s_instance->release();
        // Clearing the pointer lets the next getInstance build a fresh store, and makes a repeated
        // destroyInstance do nothing.
        s_instance = nullptr;
    }
}

SongRecordManager::~SongRecordManager() {
    for (SongRecordModel* record : m_records) {
        record->release();
    }
}

bool SongRecordManager::init() {
    SongManager* songs = SongManager::getInstance();
    for (int i = 0; i < songs->getSongCount() && int(m_records.size()) < kMaxRecords; ++i) {
        // Null songs are skipped, so a record's position here can be lower than its song's
        // position in the catalogue.
        if (SongModel* song = songs->getSongAt(i)) {
            m_records.push_back(makeRecord(song));
        }
    }
    m_recordCount = int(m_records.size());
    return true;
}

void SongRecordManager::addMissingRecords() {
    if (!s_instance) {
        return;  // built later, from the whole catalogue
    }
    SongManager* songs = SongManager::getInstance();
    std::vector<SongRecordModel*>& records = s_instance->m_records;
    for (int i = 0; i < songs->getSongCount() && int(records.size()) < kMaxRecords; ++i) {
        SongModel* song = songs->getSongAt(i);
        // Songs that already have a record are left alone, so record pointers handed out earlier
        // stay valid and keep their state. New records go at the end.
        if (song && s_instance->indexOf(song->getID()) < 0) {
            records.push_back(makeRecord(song));
        }
    }
    // The count is a field of its own and has to be refreshed whenever the list grows.
    s_instance->m_recordCount = int(records.size());
}

// Returns a new record whose single reference passes to the caller; both callers put it in
// m_records, and the destructor releases it.
SongRecordModel* SongRecordManager::makeRecord(SongModel* song) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    auto* record = new SongRecordModel();
    record->setIndex(song->getIndex());
    record->setID(song->getID());
    record->setSongLanguage(song->getSongLanguage());
    record->setIcon(song->getIcon());
    record->setUnlockType(song->getUnlockType());
    record->setUnlockVal(song->getUnlockVal());
    for (int k = 0; k < 3; ++k) {
        record->setCrownScore(k, song->getCrownScore(k));
    }
    record->setDifficult(song->getDifficult());
    record->setIsBattleRewarded(song->getIsBattleRewarded());
    record->setIsSignInRewarded(song->getIsSignInRewarded());
    record->setIsNew(song->getIsNew());
    record->setIsHot(song->getIsHot());
    record->setIsFirstReward(song->getIsFirstReward());
    record->setIsTrial(song->getIsTrial());
    record->setIsChart(song->getIsChart());
    record->setIsOwnSong(song->isOwnSong());
    std::string stored = store->getStringForKey(recordKey(song->getID()).c_str(), "");
    if (!stored.empty()) {
        std::vector<std::string> pieces = split(stored, ";");
        // Missing pieces read as 0, so a shorter text still loads: "1;500" gives unlocked with
        // best score 500, and liked, played and started stay false.
        auto piece = [&](size_t i) { return i < pieces.size() ? leadingInt(pieces[i]) : 0; };
        record->setIsUnlcoked(piece(0) != 0);
        record->setBestScore(piece(1));
        record->setIsLiked(piece(2) != 0);
        record->setIsPlayed(piece(3) != 0);
        record->setIsPlayStart(piece(4) != 0);
    }
    // Played implies started: "1;500;0;1" has no fifth piece, yet the record comes out started.
    // The stored text only gains this at the next save.
    record->setIsPlayStart(record->getIsPlayStart() || record->getIsPlayed());
    return record;
}

// Returns the position of the first record with this ID, or -1, which callers must check before
// indexing.
int SongRecordManager::indexOf(int songId) const {
    for (size_t i = 0; i < m_records.size(); ++i) {
        if (m_records[i]->getID() == songId) {
            return int(i);
        }
    }
    return -1;
}

SongRecordModel* SongRecordManager::getRecord(int songId) const {
    int i = indexOf(songId);
    return i < 0 ? nullptr : m_records[i];
}

void SongRecordManager::saveRecord(SongRecordModel* record) {
    if (!record) {
        return;
    }
    char text[80];
    // The order of the values must match the piece numbers read in makeRecord. The longest
    // possible text is 19 characters, well within the buffer.
    std::snprintf(text, sizeof text, "%d;%d;%d;%d;%d", record->getIsUnlcoked() ? 1 : 0,
                  record->getBestScore(), record->getIsLiked() ? 1 : 0,
                  record->getIsPlayed() ? 1 : 0, record->getIsPlayStart() ? 1 : 0);
    engine::UserDefault::getInstance()->setStringForKey(recordKey(record->getID()).c_str(), text);
    // The totals are recounted from every record on each save. Callers set the new value first, so
    // the saved record already counts with it.
    int threeCrowns = 0, played = 0, best = 0;
    for (SongRecordModel* r : m_records) {
        if (r->getCrownCount() == 3) {
            ++threeCrowns;
        }
        if (r->getIsPlayed()) {
            ++played;
        }
        best = std::max(best, r->getBestScore());
    }
    MedalsManager::getInstance()->checkRecordMedals(threeCrowns, played, best);
}

bool SongRecordManager::saveIsPlayStarted(int songId, bool flag) {
    SongRecordModel* record = getRecord(songId);
    if (!record) {
        return false;
    }
    // Once started is true, later calls neither change it nor write to the store, so passing false
    // cannot clear it.
    if (!record->getIsPlayStart()) {
        record->setIsPlayStart(flag);
        saveRecord(record);
    }
    return true;
}

bool SongRecordManager::saveIsPlayed(int songId, bool flag) {
    SongRecordModel* record = getRecord(songId);
    if (!record) {
        return false;
    }
    // Same one-way rule as for started: after the first true, the call only reports that the ID is
    // known.
    if (!record->getIsPlayed()) {
        record->setIsPlayed(flag);
        saveRecord(record);
    }
    return true;
}

bool SongRecordManager::getIsPlayed(int songId) const {
    SongRecordModel* record = getRecord(songId);
    return record && record->getIsPlayed();
}

bool SongRecordManager::saveBestScore(int songId, int score) {
    SongRecordModel* record = getRecord(songId);
    // An equal score is stored again and reported as true: with a best of 500, 500 returns true
    // and 499 returns false.
    if (!record || score < record->getBestScore()) {
        return false;
    }
    record->setBestScore(score);
    saveRecord(record);
    return true;
}

void SongRecordManager::saveIsLike(int songId, bool flag) {
    SongRecordModel* record = getRecord(songId);
    if (!record) {
        return;
    }
    record->setIsLiked(flag);
    saveRecord(record);
}

void SongRecordManager::saveUnlock(int songId, bool flag) {
    SongRecordModel* record = getRecord(songId);
    if (!record) {
        return;
    }
    record->setIsUnlcoked(flag);
    // The record is saved before the event is sent, and only songs of the video unlock type send
    // one.
    saveRecord(record);
    if (record->getUnlockType() == SONG_UNLOCK_VIDEO) {
        CPlatformDelegate::getInstance()->doEventByName(eventName("song_unlock_%03d", songId));
    }
}

// Runs from 0 to 86399 in local time; 23:59:50 gives 86390.
int SongRecordManager::secondsOfDay() {
    engine::Clock::Date date = engine::Clock::localDate();
    return date.hour * 3600 + date.minute * 60 + date.second;
}

void SongRecordManager::startGamePlay(int songId) {
    m_playingSongId = songId;
    m_gameStartTimeSeconds = secondsOfDay();
    CPlatformDelegate::getInstance()->doEventByName(eventName("song_%03d_clicks", songId));
}

void SongRecordManager::finishGamePlay(int score) {
    // Song ID 0 means no run was started, so there is nothing to report.
    if (m_playingSongId < 1) {
        return;
    }
    int now = secondsOfDay();
    int seconds = now - m_gameStartTimeSeconds;
    if (now < m_gameStartTimeSeconds) {
        // A start at 86390 and an end at 20 differ by -86370; adding a day gives 30 seconds. This
        // covers one midnight only.
        seconds += 86400;  // the run crossed midnight
    }
    CPlatformDelegate* platform = CPlatformDelegate::getInstance();
    platform->doEventVaule(eventName("song_%03d_time", m_playingSongId), seconds);
    // A run without a positive score reports its time alone.
    if (score > 0) {
        platform->doEventVaule(eventName("song_%03d_score", m_playingSongId), score);
    }
}

SongRecordModel* SongRecordManager::getNextSong(int songId, bool forward) const {
    int count = int(m_records.size());
    int p = indexOf(songId);
    if (p < 0) {
        return nullptr;
    }
    // At most one lap: a catalogue made only of trial songs has no neighbour.
    for (int step = 0; step < count; ++step) {
        // Adding count keeps the backward step from going negative: from position 0 of 5 it gives
        // 4. The last step lands on the starting song again, so a lone non-trial song is its own
        // neighbour.
        p = forward ? (p + 1) % count : (p - 1 + count) % count;
        if (!m_records[p]->getIsTrial()) {
            return m_records[p];
        }
    }
    return nullptr;
}

SongRecordModel* SongRecordManager::getFirstSong() const {
    for (SongRecordModel* record : m_records) {
        if (record->getIsTrial()) {
            return record;
        }
    }
    return nullptr;
}

// The pointers are borrowed: no reference is added, so they are good only as long as the store
// holds the records.
std::vector<SongRecordModel*> SongRecordManager::getFirstRewardSongs() const {
    std::vector<SongRecordModel*> songs;
    for (SongRecordModel* record : m_records) {
        if (record->getIsFirstReward()) {
            songs.push_back(record);
        }
    }
    return songs;
}
