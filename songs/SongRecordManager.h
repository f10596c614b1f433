// The player's song records: one SongRecordModel per catalogue song, restored
// from and written to the settings store ("song_record_<id>" holding
// "unlocked;best;liked;played;started"), the per-run analytics events, and
// the neighbour walk of the unlock dialog. Every save also evaluates the
// record-based medal rules.
#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "songs/SongRecordModel.h"

class SongRecordManager : public engine::Ref {
public:
    // Most records (one per catalogue song).
    static constexpr int kMaxRecords = 300;

    // The single store; the first call builds the records from the catalogue.
    static SongRecordManager* getInstance();
    // Drops the store (tests rebuild it from another catalogue or settings).
    static void destroyInstance();

    virtual int getRecordCount() const { return m_recordCount; }
    virtual void setRecordCount(int count) { m_recordCount = count; }
    virtual int getGameStartTimeSeconds() const { return m_gameStartTimeSeconds; }
    virtual void setGameStartTimeSeconds(int seconds) { m_gameStartTimeSeconds = seconds; }

    // Builds one record per catalogue song with its stored part.
    bool init();
    // Gives songs that joined the catalogue later (own songs) their records,
    // after the others; nothing until the store exists.
    static void addMissingRecords();

    // The records in catalogue order.
    const std::vector<SongRecordModel*>& getRecords() const { return m_records; }
    // The record of a song ID, or null.
    SongRecordModel* getRecord(int songId) const;
    // Sets "started" once and saves; false for an unknown ID.
    bool saveIsPlayStarted(int songId, bool flag);
    // Sets "played" once and saves; false for an unknown ID.
    bool saveIsPlayed(int songId, bool flag);
    // Whether the song was played (false for an unknown ID).
    bool getIsPlayed(int songId) const;
    // Stores score when it is at least the best; true when stored.
    bool saveBestScore(int songId, int score);
    // Stores the liked flag.
    void saveIsLike(int songId, bool flag);
    // Stores the unlocked flag; a video unlock also sends "song_unlock_%03d".
    void saveUnlock(int songId, bool flag);
    // Remembers the song and the start time of a run; sends "song_%03d_clicks".
    void startGamePlay(int songId);
    // Sends the run's play time ("song_%03d_time") and score ("song_%03d_score").
    void finishGamePlay(int score);
    // The next (or previous) record that is not a trial song, wrapping around.
    SongRecordModel* getNextSong(int songId, bool forward) const;
    // The first record of a trial song, or null.
    SongRecordModel* getFirstSong() const;
    // Every record of a first-reward song, in catalogue order.
    std::vector<SongRecordModel*> getFirstRewardSongs() const;

    // Writes a record under its key and evaluates the medal rules.
    void saveRecord(SongRecordModel* record);

protected:
    SongRecordManager() = default;
    ~SongRecordManager() override;

private:
    int indexOf(int songId) const;
    static SongRecordModel* makeRecord(SongModel* song);
    static int secondsOfDay();

    std::vector<SongRecordModel*> m_records;  // owned, catalogue order
    int m_recordCount = 0;
    int m_gameStartTimeSeconds = 0;  // local time of day of the run's start
    int m_playingSongId = 0;         // song of the run in progress; 0 before any

    static SongRecordManager* s_instance;
};
