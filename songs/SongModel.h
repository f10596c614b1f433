// One song of the catalogue: its list data (identity, file, titles, unlock
// rule, reward flags, crown scores) and, once loaded from its song file, its
// chapters. Created by SongManager and kept for the whole process.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "songs/SongChapterModel.h"
#include "songs/SongProperty.h"

class MultiLanguageName;

// How a song is unlocked (the song list's "lock_type"); the type is an int
// underneath because a list may hold other numbers, which unlock nothing.
enum SONG_UNLOCK_TYPE : int {
    SONG_UNLOCK_FREE = 0,     // always playable
    SONG_UNLOCK_GOLD = 1,     // bought with gold; the unlock value is the price
    SONG_UNLOCK_DIAMOND = 2,  // bought with diamonds; the unlock value is the price
    SONG_UNLOCK_VIDEO = 3,    // unlocked by watching a rewarded video
};

class SongModel : public engine::Ref {
public:
    SongModel() = default;
    ~SongModel() override;

    SONG_PROPERTY(int, m_index, Index, 0)                      // position number from the list
    SONG_PROPERTY(int, m_id, ID, 0)                            // identity for records and events
    SONG_PROPERTY(std::string, m_fileName, FileName, {})       // song file under "song/"
    SONG_PROPERTY(int, m_chapterLength, ChapterLength, 0)      // chapters loaded
    SONG_PROPERTY(int, m_curChapterIndex, CurChapterIndex, 0)  // cursor of the walk
    SONG_PROPERTY(std::string, m_icon, Icon, {})               // "song_icon/%d.png"

public:
    // The title in every language; retained by the song, may be null.
    virtual MultiLanguageName* getSongLanguage() const { return m_songLanguage; }
    virtual void setSongLanguage(MultiLanguageName* names);

    SONG_PROPERTY(SONG_UNLOCK_TYPE, m_unlockType, UnlockType, SONG_UNLOCK_FREE)
    SONG_PROPERTY(int, m_unlockVal, UnlockVal, 0)       // price for gold/diamond unlocks
    SONG_PROPERTY(float, m_difficult, Difficult, 1.0f)  // reward multiplier
    SONG_PROPERTY(bool, m_isSongLoaded, IsSongLoaded, false)
    SONG_PROPERTY(bool, m_isBattleRewarded, IsBattleRewarded, false)
    SONG_PROPERTY(bool, m_isSignInRewarded, IsSignInRewarded, false)
    SONG_PROPERTY(bool, m_isNew, IsNew, false)
    SONG_PROPERTY(bool, m_isHot, IsHot, false)
    SONG_PROPERTY(bool, m_isFirstReward, IsFirstReward, false)
    SONG_PROPERTY(bool, m_isTrial, IsTrial, false)
    SONG_PROPERTY(bool, m_isChart, IsChart, false)

public:
    // Crown score k (0..2), in rising order; 0 outside that range.
    int getCrownScore(int k) const { return k >= 0 && k < 3 ? m_crowns[k] : 0; }
    void setCrownScore(int k, int score) {
        if (k >= 0 && k < 3) {
            m_crowns[k] = score;
        }
    }

    // Takes ownership of one reference of chapter.
    void addChapter(SongChapterModel* chapter);
    // The chapter at a position, or null.
    SongChapterModel* getChapter(int index) const;
    const std::vector<SongChapterModel*>& getChapters() const { return m_chapters; }

    // The song source (JSON) of one of the player's own songs, converted from
    // its MIDI file; empty for a shipped song, which is read from "song/".
    const std::string& getOwnSource() const { return m_ownSource; }
    void setOwnSource(std::string source) { m_ownSource = std::move(source); }
    bool isOwnSong() const { return !m_ownSource.empty(); }
    // Content key of an own song's file (the ID is derived from it).
    uint32_t getOwnContentKey() const { return m_ownContentKey; }
    void setOwnContentKey(uint32_t key) { m_ownContentKey = key; }

private:
    std::string m_ownSource;                      // own songs only
    uint32_t m_ownContentKey = 0;                 // own songs only
    MultiLanguageName* m_songLanguage = nullptr;  // retained, may be null
    std::array<int, 3> m_crowns{};                // crown scores, rising
    std::vector<SongChapterModel*> m_chapters;    // owned, one reference each
};
