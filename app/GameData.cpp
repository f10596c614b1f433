// Player state on the engine's settings store.
#include "app/GameData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/Base64.h"
#include "engine/engine.h"
#include "platform/CPlatformDelegate.h"

namespace {

// Nothing here is loaded until the first getInstance(). After that, getters answer from memory,
// and setters of saved values change the field and the store together. Dropping the object
// therefore writes nothing back, and the next getInstance() rebuilds it from the store.
GameData* g_instance = nullptr;  // created on first use

// Deletes the instance at process exit.
struct GameDataGuard {
    // Relies on deleting a null pointer being harmless, for a process that never asked for the
    // player state.
    ~GameDataGuard() { GameData::destroyInstance(); }
} g_guard;

engine::UserDefault* store() {
    return engine::UserDefault::getInstance();
}

// The value of the leading decimal digits of text (an optional sign first),
// or 0 when there are none; saturates instead of overflowing.
int leadingInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i++] == '-';
    }
    // Held wider than int and capped at 2147483648 after each digit, so the next multiplication by
    // ten cannot overflow. The cap is one above the largest int because the smallest int has that
    // magnitude; the final clamp settles the positive side. "99999999999" gives 2147483647, and
    // the same digits after a minus give -2147483648.
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > 2147483648LL) {
            value = 2147483648LL;
        }
    }
    if (negative) {
        value = -value;
    }
    return static_cast<int>(std::clamp<long long>(value, -2147483648LL, 2147483647LL));
}

}  // namespace

GameData* GameData::getInstance() {
    if (g_instance == nullptr) {
        g_instance = new GameData();
        g_instance->initKey();
    }
    return g_instance;
}

void GameData::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

void GameData::initKey() {
    m_isBannerAdsStarted = false;
    m_isMainSceneLoaded = false;
    // Starts at 1 rather than from "fail_times", so the first showInterstitialAd() call of a
    // process already requests an ad.
    m_gameFailTimes = 1;

    const int legacyGold = store()->getIntegerForKey("golds", 0);
    // Text that decodes to no leading digits reads as 0 and a negative amount is raised to 0. The
    // plain legacy amount is taken only when this result is 0, so a positive encoded amount wins
    // over it.
    m_goldNum = std::max(0, loadIntDataByKey("golds_sec", 0));
    if (m_goldNum == 0 && legacyGold > 0) {
        m_goldNum = legacyGold;
    }
    const int legacyDiamonds = store()->getIntegerForKey("diamonds", 0);
    m_diamondNum = std::max(0, loadIntDataByKey("diamonds_sec", 0));
    if (m_diamondNum == 0 && legacyDiamonds > 0) {
        m_diamondNum = legacyDiamonds;
    }

    // A damaged best rate (not a number, infinite or negative) would stick for
    // ever, since no later rate compares greater: it reads as none.
    m_bestRate = store()->getFloatForKey("best_rate", 0);
    if (!std::isfinite(m_bestRate) || m_bestRate < 0) {
        m_bestRate = 0;
    }
    m_bestTiles = store()->getIntegerForKey("best_tiles", 0);
    m_totalTimesSongPlayed = store()->getIntegerForKey("total_songs", 0);
    m_totalTiles = store()->getIntegerForKey("total_tiles", 0);
    m_challengeRankType = store()->getIntegerForKey("rank_challenge", 0);
    m_levelRankType = store()->getIntegerForKey("rank_level", 0);
    m_isVoiceEnable = store()->getBoolForKey("voice_enable", true);
    m_latestRelive = store()->getStringForKey("latest_relive", "");
    m_battleTotalTimes = store()->getIntegerForKey("battle_itmes", 0);
    m_isFirstSongGuided = store()->getBoolForKey("first_song", false);
    m_consentDialogAccepted = store()->getBoolForKey("consent_dialog", false);

    // Any stored progress means this is not a fresh installation.
    const bool hasProgress = m_goldNum >= 1 || m_diamondNum >= 1 || m_bestTiles >= 1 ||
                             m_totalTimesSongPlayed >= 1 || m_totalTiles >= 1 ||
                             m_levelRankType >= 1 || m_challengeRankType >= 1 ||
                             !m_latestRelive.empty() || m_battleTotalTimes >= 1;
    // Changes the field only; "first_song" stays as stored and the same conclusion is drawn again
    // on the next load.
    if (!m_isFirstSongGuided && hasProgress) {
        m_isFirstSongGuided = true;
    }
}

void GameData::setGoldNum(int n) {
    // Clamps before saving so that memory and store agree: -3 becomes 0 in both.
    m_goldNum = std::max(n, 0);
    saveDataByKeyValue("golds_sec", m_goldNum);
}

void GameData::setDiamondNum(int n) {
    m_diamondNum = std::max(n, 0);
    saveDataByKeyValue("diamonds_sec", m_diamondNum);
}

void GameData::setTotalTimesSongPlayed(int times) {
    m_totalTimesSongPlayed = std::max(times, 0);
    store()->setIntegerForKey("total_songs", m_totalTimesSongPlayed);
}

void GameData::setBestRate(float rate) {
    // Written as a negated comparison so that NaN, which compares false with everything, is turned
    // away too; the second test stops positive infinity.
    if (!(rate > m_bestRate) || !std::isfinite(rate)) {
        return;
    }
    m_bestRate = rate;
    store()->setFloatForKey("best_rate", rate);
}

void GameData::setBestTiles(int tiles) {
    if (tiles <= m_bestTiles) {
        return;
    }
    m_bestTiles = tiles;
    store()->setIntegerForKey("best_tiles", tiles);
}

void GameData::setTotalTiles(int tiles) {
    // Expects the new overall total, not an increment: with 100 saved, passing 30 changes nothing.
    if (tiles <= m_totalTiles) {
        return;
    }
    m_totalTiles = tiles;
    store()->setIntegerForKey("total_tiles", tiles);
}

void GameData::setIsVoiceEnable(bool enable) {
    m_isVoiceEnable = enable;
    store()->setBoolForKey("voice_enable", enable);
}

void GameData::setLevelRankType(int type) {
    m_levelRankType = type;
    store()->setIntegerForKey("rank_level", type);
}

void GameData::setChallengeRankType(int type) {
    m_challengeRankType = type;
    store()->setIntegerForKey("rank_challenge", type);
}

void GameData::setGameFailTimes(int times) {
    // Also moves the pacing of showInterstitialAd(), which steps this same counter in memory
    // without saving it.
    m_gameFailTimes = times;
    store()->setIntegerForKey("fail_times", times);
}

void GameData::setIsFirstSongGuided(bool guided) {
    m_isFirstSongGuided = guided;
    store()->setBoolForKey("first_song", guided);
}

void GameData::setConsentDialogAccepted(bool accepted) {
    m_consentDialogAccepted = accepted;
    store()->setBoolForKey("consent_dialog", accepted);
}

bool GameData::hasEnoughDiamondForRelive() const {
    // The threshold must match the price taken in useDiamondRelive().
    return m_diamondNum > 4;
}

void GameData::useDiamondRelive() {
    // Does not test the balance itself, so call hasEnoughDiamondForRelive() first; with 3 diamonds
    // the clamp in setDiamondNum() would simply leave 0.
    setDiamondNum(m_diamondNum - 5);
}

void GameData::showInterstitialAd(bool skipShow) {
    const int old = m_gameFailTimes;
    m_gameFailTimes = old + 1;
    // The decision uses the count from before this call. Starting at 1, successive calls request
    // an ad, show it and reset to 0, then do nothing, and the cycle repeats. With skipShow at 2 or
    // more, the call requests again and the count keeps growing, so the next call without skipShow
    // shows at once.
    if (old >= 2 && !skipShow) {
        m_gameFailTimes = 0;
        CPlatformDelegate::getInstance()->doShowInterstitialAd();
    } else if (old >= 1) {
        CPlatformDelegate::getInstance()->doRequestFullAd();
    }
}

void GameData::setBannterAdsVisible(bool visible) {
    CPlatformDelegate::getInstance()->setBannerVisible(visible);
}

int GameData::loadIntDataByKey(const std::string& key, int defaultValue) {
    const std::string defaultText = std::to_string(defaultValue);
    // Parsing stops at the first non-digit, so decoded text such as "12abc" still yields 12.
    return leadingInt(loadStringDataByKey(key, defaultText));
}

std::string GameData::loadStringDataByKey(const std::string& key, const std::string& defaultText) {
    return ruskParseData(store()->getStringForKey(key.c_str(), defaultText));
}

void GameData::saveDataByKeyValue(const std::string& key, int value) {
    // The longest int, "-2147483648", needs 11 characters and the terminator, so 16 is enough.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    // The decimal text is what gets encoded, not the bytes of the int: 120 is stored as "MTIw".
    store()->setStringForKey(key.c_str(), ruskSaveData(text));
}
