// The three-segment ranking tab bar over the song list: all songs, chart
// songs, favourites. Drawn from the "rank/" frames of the home sheet, with
// localised captions; a completed tap on any segment reports the chosen
// type (also a tap on the segment already chosen, so the list rebuilds).
// Relies on the engine's sprite and touch listener and MultiLangLabelTTF.
#pragma once

#include <functional>

#include "engine/2d/Sprite.h"
#include "engine/base/EventListener.h"

// Which songs the song list shows; stored by the player state ("rank_level").
enum SONG_RANK_TYPE : int {
    SONG_RANK_SONGS = 0,     // every song that is not a trial song
    SONG_RANK_CHART = 1,     // songs whose chart flag is set
    SONG_RANK_FAVORITE = 2,  // songs the player has liked
};

class TabRankControl : public engine::Sprite {
public:
    using SelectCallback = std::function<void(engine::Ref* sender, SONG_RANK_TYPE type)>;

    // A control showing type selected, or null without its background frame.
    static TabRankControl* create(SONG_RANK_TYPE type);

    virtual SONG_RANK_TYPE getRankType() const { return m_rankType; }
    virtual void setRankType(SONG_RANK_TYPE type) { m_rankType = type; }

    // Stores type and shows its segment; other values are only stored.
    void updateRankType(SONG_RANK_TYPE type);
    void setTabRankSelectCallback(const SelectCallback& callback) { m_selectCallback = callback; }
    // Adds the swallowing touch listener (once).
    void initListener();

    void onEnter() override;
    void onExit() override;

private:
    TabRankControl() = default;
    ~TabRankControl() override;
    bool initWithType(SONG_RANK_TYPE type);
    // The third (0-2) a point in the control's coordinates lies in, or -1 outside.
    int segmentAt(const engine::Vec2& local) const;
    void removeListener();
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    void onTouchCancelled(engine::Touch* touch);

    engine::Sprite* m_left = nullptr;  // children from here on
    engine::Sprite* m_center = nullptr;
    engine::Sprite* m_right = nullptr;
    engine::Sprite* m_leftSelect = nullptr;
    engine::Sprite* m_centerSelect = nullptr;
    engine::Sprite* m_rightSelect = nullptr;
    engine::Sprite* m_leftSplit = nullptr;
    engine::Sprite* m_rightSplit = nullptr;
    SONG_RANK_TYPE m_rankType = SONG_RANK_SONGS;               // may hold any int a caller stored
    SelectCallback m_selectCallback;                           // may be empty
    engine::EventListenerTouchOneByOne* m_listener = nullptr;  // retained; null off stage
    bool m_isCancelled = false;  // the touch in progress no longer counts
    int m_pressedSegment = 0;    // 0-2, of the touch in progress
};
