// The player's record of one catalogue song: the song's list data copied at
// start, and the stored part (unlocked, best score, liked, played, started)
// that SongRecordManager restores and writes under "song_record_<id>".
#pragma once

#include <array>
#include <string>

#include "engine/base/Ref.h"
#include "songs/SongModel.h"
#include "songs/SongProperty.h"

class MultiLanguageName;

class SongRecordModel : public engine::Ref {
public:
    SongRecordModel() = default;
    ~SongRecordModel() override = default;

    SONG_PROPERTY(int, m_index, Index, 0)
    SONG_PROPERTY(int, m_id, ID, 0)
    SONG_PROPERTY(SONG_UNLOCK_TYPE, m_unlockType, UnlockType, SONG_UNLOCK_FREE)
    SONG_PROPERTY(int, m_unlockVal, UnlockVal, 0)
    SONG_PROPERTY(MultiLanguageName*, m_songLanguage, SongLanguage,
                  nullptr)  // the song's, not owned
    SONG_PROPERTY(std::string, m_icon, Icon, {})
    SONG_PROPERTY(int, m_bestScore, BestScore, 0)         // stored
    SONG_PROPERTY(bool, m_isLiked, IsLiked, false)        // stored
    SONG_PROPERTY(bool, m_isUnlcoked, IsUnlcoked, false)  // stored
    SONG_PROPERTY(float, m_difficult, Difficult, 1.0f)
    SONG_PROPERTY(bool, m_isBattleRewarded, IsBattleRewarded, false)
    SONG_PROPERTY(bool, m_isPlayed, IsPlayed, false)           // stored
    SONG_PROPERTY(bool, m_isPlayStart, IsPlayStart, false)     // stored
    SONG_PROPERTY(int, m_worldBestRecord, WorldBestRecord, 0)  // set by the results screen
    SONG_PROPERTY(bool, m_isSignInRewarded, IsSignInRewarded, false)
    SONG_PROPERTY(bool, m_isNew, IsNew, false)
    SONG_PROPERTY(bool, m_isHot, IsHot, false)
    SONG_PROPERTY(bool, m_isFirstReward, IsFirstReward, false)
    SONG_PROPERTY(bool, m_isTrial, IsTrial, false)
    SONG_PROPERTY(bool, m_isChart, IsChart, false)

public:
    // Crown score k (0..2), copied from the song.
    int getCrownScore(int k) const { return k >= 0 && k < 3 ? m_crowns[k] : 0; }
    void setCrownScore(int k, int score) {
        if (k >= 0 && k < 3) {
            m_crowns[k] = score;
        }
    }
    // Crowns (0-3) earned by the best score.
    int getCrownCount() const { return getCrownCountByScore(m_bestScore); }
    // Crowns (0-3) a score earns against the three crown scores.
    int getCrownCountByScore(int score) const;
    // The song's title in the current language; empty without a song language.
    std::string getTitle() const;
    // Whether the song may be played now (free, cheap, or unlocked).
    bool isAvailableForPlay() const;
    // One of the player's own songs (a MIDI file in "songs/"): the song list marks it.
    bool getIsOwnSong() const { return m_isOwnSong; }
    void setIsOwnSong(bool own) { m_isOwnSong = own; }

private:
    std::array<int, 3> m_crowns{};  // rising
    bool m_isOwnSong = false;
};
