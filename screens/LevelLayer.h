// The song list page of the home scene: the ranking tabs over a scrolling
// list of song rows (all songs, chart songs or favourites), the start of a
// run, and the song unlock flow (gold, diamonds or a rewarded video).
// Relies on TabRankControl, qelUITableView, SongSelectItem, the song and
// record managers, the player state and the game scene.
#pragma once

#include <array>

#include "engine/2d/Layer.h"
#include "screens/TabRankControl.h"

class SongRecordModel;
class UnlockSongDialog;
class qelUITableView;

class LevelLayer : public engine::Layer {
public:
    // Room for every record (at most 300) and the spacer row.
    static constexpr int kMaxShownSongs = 301;

    static LevelLayer* create();
    bool init() override;

    // Rebuilds the shown songs for the current ranking tab and reloads the list.
    void initLevelItems();
    // Refreshes the visible rows in place (nothing without rows).
    void updateView();
    // The ranking tabs' report: stores the tab and rebuilds the list.
    void onRankTypeSelect(engine::Ref* sender, SONG_RANK_TYPE type);
    // A row's start or unlock button.
    void _songItemSelect(engine::Ref* sender, SongRecordModel* record);
    // A row's listen button.
    void onSongListenSelect(engine::Ref* sender, SongRecordModel* record);
    // Loads the song and pushes a run of it.
    void startSongPlay(int songId);
    // Opens the unlock dialog for record.
    void showUnlockDialog(SongRecordModel* record);
    // The rewarded video for the pending song was watched.
    void onVideoAdsViewCallback();
    void afterVideoAdsViewed(float dt);

    // A video offered from here is forgotten when the page leaves the stage.
    void onExit() override;

    // The song the list shows at index; null past its last song.
    SongRecordModel* getShownSong(int index) const;

private:
    LevelLayer() = default;
    ~LevelLayer() override;
    // The list's cell process callback (new cells and recycled ones).
    void processCell(qelUITableView* table);
    void addSongRow(engine::Node* cell, SongRecordModel* song, int index);
    // The unlock dialog's confirm action, for the song the dialog shows.
    void unlockSong(UnlockSongDialog* dialog);
    // Pays price from a currency and unlocks and starts the song.
    void buySong(SongRecordModel* record, bool withDiamonds);

    TabRankControl* m_rankControl = nullptr;                      // child
    qelUITableView* m_table = nullptr;                            // child
    int m_count = 0;                                              // songs shown, 0..300
    std::array<SongRecordModel*, kMaxShownSongs> m_shownSongs{};  // 0..m_count-1 valid
    int m_pendingVideoSongId = 0;   // the song a rewarded video is unlocking
    bool m_isVideoOffered = false;  // the ads delegate holds this page's reward
};
