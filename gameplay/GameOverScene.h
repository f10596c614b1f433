// The results screen after a run: the song's title, the score, the crowns it
// earns, a new-best badge or the best so far, and the gold and diamonds the
// run paid. Entering it stores the best score, submits a new world best,
// and may offer a rewarded video for 5 more diamonds and ask for a rating;
// home, replay and the like heart leave or mark the song. Relies on the
// record store, the player state, the rewarded-video delegate and the
// world-best service; main thread only.
#pragma once

#include "gui/CSceneEx.h"

class GameScene;
class SongRecordModel;
class LikeButton;

namespace engine {
class LabelAtlas;
class Sprite;
}  // namespace engine

// The kind of results; only the results of a run exist.
enum GameOverType { GAME_OVER_RUN = 0 };

class GameOverScene : public CSceneEx {
public:
    // The application identifier the world-best service knows the game by.
    static constexpr const char* kWorldBestAppId = "Android_CorvelleLite";
    // What the first song's gift pays when it opens.
    static constexpr int kFirstSongDiamonds = 10;

    // Results of kind type; auto-released, or null. Also paces the banner
    // and interstitials (see the source).
    static GameOverScene* create(GameOverType type);

    virtual GameOverType getOverType() const { return m_overType; }
    virtual void setOverType(GameOverType type) { m_overType = type; }
    virtual SongRecordModel* getRecord() const { return m_record; }
    virtual void setRecord(SongRecordModel* record) { m_record = record; }
    virtual int getScore() const { return m_score; }
    virtual void setScore(int score) { m_score = score; }
    virtual int getCrownNum() const { return m_crownNum; }
    virtual void setCrownNum(int crowns) { m_crownNum = crowns; }
    virtual int getRewardGold() const { return m_rewardGold; }
    virtual void setRewardGold(int gold) { m_rewardGold = gold; }
    virtual int getRewardDiamond() const { return m_rewardDiamond; }
    virtual void setRewardDiamond(int diamonds) { m_rewardDiamond = diamonds; }
    virtual bool getIsFromFirstSong() const { return m_isFromFirstSong; }
    virtual void setIsFromFirstSong(bool fromFirstSong) { m_isFromFirstSong = fromFirstSong; }
    // Does nothing: the back key has no meaning on the results.
    // NOLINTNEXTLINE(bugprone-virtual-near-miss): a new operation, not onkeyBack
    virtual void onKeyBack() {}

    void onEnter() override;
    void onExit() override;
    // Every key is ignored, the back key included.
    void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event) override;

    // Button handlers.
    void onLike(LikeButton* button, bool liked);
    void onHomeClick(engine::Ref* sender);
    void onReplayClick(engine::Ref* sender);
    void onVideoAdsClick(engine::Ref* sender);

private:
    GameOverScene() = default;
    void buildView();
    void buildPanel();
    void buildBestLine(float bestBefore);
    void buildRewards();
    void buildVideoButton();
    void buildButtons();
    void showRating();
    // After the first song: the gift with the reward songs, and 10 diamonds.
    void showFirstSongReward();
    void onFirstRewardStart(SongRecordModel* record);
    // Leaves these results for a new run of the current song.
    void switchToRun(GameScene* run);
    void onFirstRewardDismiss();
    // The +5 diamonds of a watched video, shown on the diamonds value.
    void afterVideoAdsViewed(float dt);

    GameOverType m_overType = GAME_OVER_RUN;
    SongRecordModel* m_record = nullptr;  // borrowed from the record store; may be null
    int m_score = 0;
    int m_crownNum = 0;  // computed on entering
    int m_rewardGold = 0;
    int m_rewardDiamond = 0;
    bool m_isFromFirstSong = false;
    bool m_isViewBuilt = false;  // the view is made on the first entry only
    bool m_hasLeft = false;      // home or replay was chosen

    engine::Sprite* m_panel = nullptr;             // child; null without a record
    engine::LabelAtlas* m_diamondValue = nullptr;  // on the panel; may be null
    engine::Node* m_videoButton = nullptr;         // child; null without a loaded video
};
