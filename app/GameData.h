// The player's counters and flags. Persistent values are written to the
// engine's settings store the moment they change; gold and diamonds are kept
// there as Base64 text of their decimal value ("golds_sec", "diamonds_sec"),
// with the plain legacy keys "golds" and "diamonds" read as a fallback. A few
// values live only while the process runs. Also paces interstitials.
// Main thread only.
#pragma once

#include <string>

class GameData {
public:
    // The process-wide player state, created and loaded on first use.
    static GameData* getInstance();
    // Drops the instance so the next getInstance() reloads from the store
    // (tests that reopen the store).
    static void destroyInstance();

    virtual bool getIsBannerAdsStarted() const { return m_isBannerAdsStarted; }
    virtual void setIsBannerAdsStarted(bool started) { m_isBannerAdsStarted = started; }
    virtual bool getIsMainSceneLoaded() const { return m_isMainSceneLoaded; }
    virtual void setIsMainSceneLoaded(bool loaded) { m_isMainSceneLoaded = loaded; }
    virtual float getBlockMoveSpeed() const { return m_blockMoveSpeed; }
    virtual void setBlockMoveSpeed(float speed) { m_blockMoveSpeed = speed; }
    virtual int getTotalTimesSongPlayed() const { return m_totalTimesSongPlayed; }
    virtual void setTotalTimesSongPlayed(int times);
    virtual float getBestRate() const { return m_bestRate; }
    virtual void setBestRate(float rate);
    virtual int getBestTiles() const { return m_bestTiles; }
    virtual void setBestTiles(int tiles);
    virtual int getTotalTiles() const { return m_totalTiles; }
    virtual void setTotalTiles(int tiles);
    virtual bool getIsVoiceEnable() const { return m_isVoiceEnable; }
    virtual void setIsVoiceEnable(bool enable);
    virtual int getLevelRankType() const { return m_levelRankType; }
    virtual void setLevelRankType(int type);
    virtual int getChallengeRankType() const { return m_challengeRankType; }
    virtual void setChallengeRankType(int type);
    virtual int getGameFailTimes() const { return m_gameFailTimes; }
    virtual void setGameFailTimes(int times);
    virtual int getBattleTotalTimes() const { return m_battleTotalTimes; }
    virtual bool getIsFirstSongGuided() const { return m_isFirstSongGuided; }
    virtual void setIsFirstSongGuided(bool guided);
    virtual bool getConsentDialogAccepted() const { return m_consentDialogAccepted; }
    virtual void setConsentDialogAccepted(bool accepted);
    virtual float getBlockUnitWidth() const { return m_blockUnitWidth; }
    virtual void setBlockUnitWidth(float width) { m_blockUnitWidth = width; }
    virtual float getBlockUnitHeight() const { return m_blockUnitHeight; }
    virtual void setBlockUnitHeight(float height) { m_blockUnitHeight = height; }

    // Loads every field from the store (see the class comment).
    void initKey();

    int getGoldNum() const { return m_goldNum; }
    // Stores max(n, 0) and writes it encoded to "golds_sec".
    void setGoldNum(int n);
    int getDiamondNum() const { return m_diamondNum; }
    // Stores max(n, 0) and writes it encoded to "diamonds_sec".
    void setDiamondNum(int n);

    // True with 5 or more diamonds.
    bool hasEnoughDiamondForRelive() const;
    // Pays the 5 diamonds of a relive.
    void useDiamondRelive();

    // Interstitial pacing: load on one call, show on the next, then rest.
    void showInterstitialAd(bool skipShow);
    // Shows or hides the banner through the platform delegate.
    void setBannterAdsVisible(bool visible);

    // Encoded integer keys: Base64 of the decimal text.
    int loadIntDataByKey(const std::string& key, int defaultValue);
    std::string loadStringDataByKey(const std::string& key, const std::string& defaultText);
    void saveDataByKeyValue(const std::string& key, int value);

private:
    GameData() = default;

    bool m_isBannerAdsStarted = false;     // the banner was asked to load in this process
    bool m_isMainSceneLoaded = false;      // a home scene exists
    float m_blockMoveSpeed = 0;            // tile field speed, points per second
    int m_totalTimesSongPlayed = 0;        // "total_songs", >= 0
    float m_bestRate = 0;                  // "best_rate", kept as a maximum
    int m_bestTiles = 0;                   // "best_tiles", kept as a maximum
    int m_totalTiles = 0;                  // "total_tiles", kept as a maximum
    bool m_isVoiceEnable = true;           // "voice_enable"
    int m_levelRankType = 0;               // "rank_level" (SONG_RANK_TYPE)
    int m_challengeRankType = 0;           // "rank_challenge"
    int m_gameFailTimes = 1;               // "fail_times" (written only), interstitial pacing
    int m_battleTotalTimes = 0;            // "battle_itmes"
    bool m_isFirstSongGuided = false;      // "first_song"
    bool m_consentDialogAccepted = false;  // "consent_dialog"
    float m_blockUnitWidth = 0;            // tile cell width, points
    float m_blockUnitHeight = 0;           // tile cell height, points
    std::string m_latestRelive;            // "latest_relive", read for the first-play test
    int m_diamondNum = 0;                  // >= 0
    int m_goldNum = 0;                     // >= 0
};
