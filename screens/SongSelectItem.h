// One row of the song list (and of the first-song reward list): number,
// title, best score with crowns, the like heart, and either the start and
// listen buttons of a playable song or the price / video badge of a locked
// one. Rows are recycled by the list and re-targeted with updateRecord.
// Relies on MySprite, LikeButton, the engine's button, the song records,
// the language manager and the home sheet.
#pragma once

#include <array>
#include <functional>

#include "engine/2d/LabelAtlas.h"
#include "engine/2d/Sprite.h"

class LikeButton;
class MySprite;
class SongRecordModel;
namespace engine {
class Label;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine

class SongSelectItem : public engine::Sprite {
public:
    using SongCallback = std::function<void(engine::Ref* sender, SongRecordModel* record)>;

    // A row for record numbered indexNum; null when record is null or the
    // row picture is missing.
    static SongSelectItem* create(SongRecordModel* record, int indexNum, bool isRewardItem);
    ~SongSelectItem() override;

    virtual SongRecordModel* getRecord() const { return m_record; }
    virtual void setRecord(SongRecordModel* record) { m_record = record; }
    virtual bool getIsRewardItem() const { return m_isRewardItem; }
    virtual void setIsRewardItem(bool isRewardItem) { m_isRewardItem = isRewardItem; }
    virtual int getIndexNum() const { return m_indexNum; }
    virtual void setIndexNum(int indexNum) { m_indexNum = indexNum; }

    // Re-targets the row to another song (a recycled row); null is ignored.
    void updateRecord(SongRecordModel* record, int indexNum);
    // Shows the parts that depend on whether the song can be played.
    void initButtonView();
    void setSongSelectCallback(const SongCallback& callback) { m_selectCallback = callback; }
    void setSongListenCallback(const SongCallback& callback) { m_listenCallback = callback; }

    // The heart's report: stores the liked flag (and counts a like).
    void onLikeUpdated(engine::Ref* sender, bool liked);
    // "notify_language": title and best score in the new language.
    void onLanguageNotified(engine::Ref* sender);
    // "listen": the listen button shows pause while this song's preview plays.
    void onListenNotified(engine::Ref* sender);

private:
    SongSelectItem() = default;
    bool initWithRecord(SongRecordModel* record, int indexNum, bool isRewardItem);
    void buildRow();
    // Text of the best score label: "best_score" then the score.
    std::string bestScoreText() const;
    // Crown frames, and the score and crowns hidden below a score of 1.
    void updateScoreView();
    // A long title is shrunk to end short of the heart.
    void fitTitle();
    void select();

    SongRecordModel* m_record = nullptr;  // the record store's; not owned
    bool m_isRewardItem = false;
    int m_indexNum = 0;
    SongCallback m_selectCallback;  // may be empty
    SongCallback m_listenCallback;  // may be empty

    engine::Sprite* m_icon = nullptr;  // children from here on
    engine::Sprite* m_hotBadge = nullptr;
    engine::Sprite* m_ownBadge = nullptr;  // shown on the player's own songs
    engine::LabelAtlas* m_indexLabel = nullptr;
    engine::Label* m_titleLabel = nullptr;      // null without a font
    engine::Label* m_bestScoreLabel = nullptr;  // null without a font
    engine::ui::Button* m_startButton = nullptr;
    MySprite* m_unlockButton = nullptr;  // null without its frame
    LikeButton* m_likeButton = nullptr;  // null without its frame
    std::array<engine::Sprite*, 3> m_crowns{};
    MySprite* m_listenButton = nullptr;  // child of the icon; null without its frame
    engine::Sprite* m_videoIcon = nullptr;
    engine::Sprite* m_videoFreeBadge = nullptr;
    engine::LabelAtlas* m_priceLabel = nullptr;
};
