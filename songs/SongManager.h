// The song catalogue and the song being played: reads the packaged song list
// ("data/song_list.data", Base64 of JSON) into one SongModel per entry, loads
// a song's chapters from "song/<name>" the first time it is chosen, walks the
// current song tile by tile, and sounds notes, effects, the button melody and
// the listen preview through the host's note player and the audio engine.
// A process-wide singleton; everything runs on the engine's main thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "songs/OwnSongLibrary.h"
#include "songs/SongModel.h"
#include "songs/SongNoteModel.h"

class SongManager : public engine::Ref {
public:
    // Most songs the catalogue holds.
    static constexpr int kMaxSongs = 300;
    // Most notes stored per line of a period; more tokens are ignored.
    static constexpr int kMaxNotesPerLine = 400;
    // What the game can play. A song file outside these is refused at load
    // (a tempo or an opening without a tile) or loses the notes concerned.
    static constexpr int kMaxBpm = 1000;          // beats per minute, from 1
    static constexpr float kMinBaseBeats = 1.0f;  // note units per beat
    static constexpr float kMaxBaseBeats = 256.0f;
    static constexpr int kMaxNoteBeats = 4096;       // units of one note (16 G letters)
    static constexpr float kMaxTileCells = 64.0f;    // cells of one tile (16 screens)
    static constexpr float kMaxDifficulty = 100.0f;  // list entries above are left out

    // The single manager; the first call builds the key map and reads the song list.
    static SongManager* getInstance();
    // Drops the manager (tests reopen the catalogue with other files).
    static void destroyInstance();

    // The current song (null until a song is loaded).
    virtual SongModel* getSong() const { return m_song; }
    virtual void setSong(SongModel* song) {
        m_song = song;
        releaseRetiredSong();
    }
    virtual bool getIsSongFinished() const { return m_isSongFinished; }
    virtual void setIsSongFinished(bool finished) { m_isSongFinished = finished; }
    virtual bool getIsNotesPreloaded() const { return m_isNotesPreloaded; }
    virtual void setIsNotesPreloaded(bool preloaded) { m_isNotesPreloaded = preloaded; }
    virtual int getSongCount() const { return m_songCount; }
    virtual void setSongCount(int count) { m_songCount = count; }
    virtual bool getIsInListen() const { return m_isInListen; }
    virtual void setIsInListen(bool inListen) { m_isInListen = inListen; }

    // Posted when songs join the catalogue after start (the player's own songs).
    static constexpr const char* kSongListChangedNotification = "song_list_changed";

    // Reads the song list; a missing or malformed list leaves the catalogue
    // empty. Then starts reading the player's own songs.
    bool init();

    // Reads the player's own songs ("songs/" in the data folder) on a worker
    // thread; they join the catalogue after the shipped ones on the main
    // thread, and kSongListChangedNotification is posted. A file that gives
    // no song is logged and named in a host alert.
    void scanOwnSongs();
    // True while a scan's results have not reached the catalogue yet.
    bool isScanningOwnSongs() const { return m_ownScanPending; }
    // Waits until the worker has read the folder; its results join the
    // catalogue at the next frame (for tools and tests that need them now).
    void waitForOwnScan() { joinOwnScan(); }
    // Reads the own songs again when the catalogue exists (the game comes
    // back to the foreground): files added meanwhile join the list.
    static void rescanOwnSongs();
    // Waits for the worker and adds what it read now, not at the next frame.
    void finishOwnScan();
    // Waits for the worker; true when the song with that ID is in the
    // catalogue or among the read own songs about to join it.
    bool willListSong(int songId);
    // Adds read own songs to the catalogue (main thread; scanOwnSongs' completion).
    void addOwnSongs(const std::vector<OwnSongLibrary::Entry>& entries);

    // Makes the song with that ID current and loads it (first time) or rewinds it.
    void loadSong(int songId);
    // The current song's ID, 0 without a current song.
    int getCurSongID() const;
    // Catalogue entry at a position 0..song count - 1, or null.
    SongModel* getSongAt(int position) const;
    // The "name" of catalogue entry position (empty outside the catalogue).
    std::string getSongName(int position) const;

    // Index of a key name in the key table; an unknown name is added with index 0.
    int getNoteIndex(const std::string& name);

    // The next main note for a tile, its second notes and, for two short
    // notes, the second one copied into halfNote; null at the end.
    SongNoteModel* nextTile(std::vector<SongNoteModel*>& secondNotes, SongNoteModel& halfNote);
    // The next main note and its second notes without merging (the preview).
    SongNoteModel* next(std::vector<SongNoteModel*>& secondNotes);
    // Rewinds the current song and clears the finished flag and listen timers.
    void reset();

    // Asks the host to load every note sample.
    void startPreloadingNotes();
    // The host's samples-preloaded report: notes may sound from now on.
    void onPreloadCompleted();
    // Sounds one key through the host ("music/<name>.mp3"); the extra
    // arguments are accepted for callers that pass them and not used.
    void playOneNote(const std::string& name, float unused = 0.0f, bool unusedFlag = false);
    // Sounds a note: a chord at once, a gliding note name after name.
    void playNote(SongNoteModel* note, bool unusedFlag = false);
    // Plays a short effect through the audio engine (force: also before preload).
    void playEffect(const std::string& path, bool force = false);
    // The wrong-touch sound.
    void playErrorEffect();
    // The button sound: the next key of the eleven-note click melody.
    void playClickEffect();
    // Starts the listen preview of a song; posts "listen".
    void playSong(int songId);
    // Stops the preview; posts "listen".
    void stopPlaySong();

protected:
    SongManager();
    ~SongManager() override;

private:
    void readSongList(std::string& text);
    bool readSongFile(SongModel* song, std::string& text);
    // Steps the cursors past a main note of `beats` units, handing out the
    // second notes that start before it ends.
    void handOut(SongChapterModel* chapter, SongPeriodModel* period, int beats,
                 std::vector<SongNoteModel*>& secondNotes);
    void clearListenTimers();
    bool soundAllowed() const;
    // Scheduled callbacks: the next name of a gliding note, the preview's main
    // line and its second line.
    void onGlidingTick(float dt);
    void onListenTick(float dt);
    void onSecondTick(float dt);
    void endListen();
    void stopTimer(engine::SEL_SCHEDULE selector);
    static long long listenNowMs();
    // Drops the song a catalogue reload kept alive while it was current.
    void releaseRetiredSong() {
        if (m_retiredSong && m_retiredSong != m_song) {
            m_retiredSong->release();
            m_retiredSong = nullptr;
        }
    }

    void joinOwnScan();

    SongModel* m_song = nullptr;         // one of m_songs (or m_retiredSong), or null
    SongModel* m_retiredSong = nullptr;  // owned: the current song of a replaced catalogue
    bool m_isSongFinished = false;
    bool m_isNotesPreloaded = false;
    int m_songCount = 0;
    bool m_isInListen = false;
    std::array<std::string, kMaxSongs> m_songNames;    // "name" of entry i
    std::array<SongModel*, kMaxSongs> m_songs{};       // entry i, owned; null past the count
    std::unordered_map<std::string, int> m_noteIndex;  // names outside the key table -> 0
    std::string m_notePlayerClass;                     // host class of "playSound"

    // Click melody position, 0..11.
    int m_clickIndex = 0;
    // Gliding note: names still to sound, next index, seconds before it.
    std::vector<std::string> m_glidingNames;
    int m_glidingIndex = 0;
    float m_glidingTimeLeft = 0.0f;
    // Listen timers (milliseconds; start -1 and duration 0 when cleared).
    long long m_mainStartMs = -1;
    long long m_mainDurationMs = 0;
    long long m_secondStartMs = -1;
    long long m_secondDurationMs = 0;
    std::vector<SongNoteModel*> m_listenSecondNotes;  // second notes of the current main note
    int m_nextSecondIndex = 0;

    std::thread m_ownScan;          // the worker reading own songs; joined before the next
    int m_ownScanSerial = 0;        // which scan's completion is awaited
    bool m_ownScanPending = false;  // a scan's completion has not run yet
    // What the running scan read (written by the worker, read after it ends).
    std::shared_ptr<std::vector<OwnSongLibrary::Entry>> m_ownScanResults;
    // The files (name and content key) the scans have listed or reported.
    std::set<std::pair<std::string, uint32_t>> m_ownReported;

    static SongManager* s_instance;
};
