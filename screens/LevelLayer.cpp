// LevelLayer: the page layout, which songs each ranking tab shows, the row
// filler for new and recycled cells, and starting or unlocking a song.
#include "screens/LevelLayer.h"

#include "app/GameData.h"
#include "engine/2d/ActionInstant.h"
#include "engine/base/Director.h"
#include "engine/base/NotificationCenter.h"
#include "gameplay/GameScene.h"
#include "gui/qelUITableView.h"
#include "language/CStrinCfg.h"
#include "platform/CAdsDelegate.h"
#include "platform/CPlatformDelegate.h"
#include "screens/SongSelectItem.h"
#include "screens/UnlockSongDialog.h"
#include "songs/SongManager.h"
#include "songs/SongRecordManager.h"
#include "songs/SongRecordModel.h"

using engine::Size;
using engine::Vec2;

namespace {

// The tags tell processCell() what a recycled cell holds, so it can decide between refilling a
// song row and replacing the content.
constexpr int kSongRowTag = 1;
constexpr int kSpacerTag = 2;
constexpr const char* kContent = "content";

// Whether a record belongs on a ranking tab's list.
bool onTab(const SongRecordModel* record, int tab) {
    // The tabs overlap: a liked chart song that is no trial appears on all three. Only the song
    // tab leaves trial records out; the other two look at their own flag alone.
    switch (tab) {
        case SONG_RANK_SONGS:
            return !record->getIsTrial();
        case SONG_RANK_CHART:
            return record->getIsChart();
        case SONG_RANK_FAVORITE:
            return record->getIsLiked();
        default:
            return false;
    }
}

}  // namespace

LevelLayer* LevelLayer::create() {
    auto* layer = new LevelLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LevelLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    const Size win = engine::Director::getInstance()->getWinSize();
    // Opens on the tab kept in the player state. Without the control the list still works and
    // shows that tab.
    m_rankControl = TabRankControl::create(
        static_cast<SONG_RANK_TYPE>(GameData::getInstance()->getLevelRankType()));
    if (m_rankControl != nullptr) {
        m_rankControl->setName("rank");
        m_rankControl->setAnchorPoint(Vec2(0.5f, 1));
        m_rankControl->setPosition(win.width / 2, 0.946f * win.height);
        m_rankControl->setTabRankSelectCallback(
            [this](engine::Ref* sender, SONG_RANK_TYPE type) { onRankTypeSelect(sender, type); });
        addChild(m_rankControl, 1);
    }

    const Size cellSize(0.925f * win.width, 200);
    // Hangs from its top centre at 0.88 of the window height and is just as tall, so it reaches
    // down to the bottom edge, under the tab bar.
    m_table = qelUITableView::create(Size(0.925f * win.width, 0.88f * win.height), cellSize, true);
    m_table->setName("table");
    m_table->setAnchorPoint(Vec2(0.5f, 1));
    m_table->setPosition(win.width / 2, 0.88f * win.height);
    m_table->setCellProcessCallback(engine::CallFunc::create([this] { processCell(m_table); }));
    // Every cell gets the same size, the spacer's included; the size is captured by value because
    // the callback outlives this function.
    m_table->setTabelViewNonFixCellSizeCallback(
        [cellSize](engine::extension::TableView*, ssize_t) { return cellSize; });
    addChild(m_table);

    // Must come after the table and its callbacks are set up, because it ends in a reload that
    // asks for cells.
    initLevelItems();
    // The player's own songs join the catalogue a moment after start.
    engine::NotificationCenter::getInstance()->addObserver(
        this, [this](engine::Ref*) { initLevelItems(); },
        SongManager::kSongListChangedNotification);
    return true;
}

LevelLayer::~LevelLayer() {
    // The observer's callback captures this layer, so a list change posted after its destruction
    // would otherwise reach a dead object.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

SongRecordModel* LevelLayer::getShownSong(int index) const {
    // The spacer's index equals m_count and therefore gives null, like any other index outside the
    // songs.
    return index >= 0 && index < m_count ? m_shownSongs[index] : nullptr;
}

// Filters all records again for the stored tab and rebuilds the table. Used at start, on a tab
// change and when the song list changes; updateView() is the lighter call that keeps the selection
// of songs.
void LevelLayer::initLevelItems() {
    m_count = 0;
    m_shownSongs.fill(nullptr);
    const int tab = GameData::getInstance()->getLevelRankType();
    for (SongRecordModel* record : SongRecordManager::getInstance()->getRecords()) {
        // Stops one short of the array size, so that songs plus spacer never exceed kMaxShownSongs
        // rows.
        if (m_count >= kMaxShownSongs - 1) {
            break;
        }
        if (record != nullptr && onTab(record, tab)) {
            m_shownSongs[m_count++] = record;
        }
    }
    // The last row is an empty spacer, so the final song scrolls clear of the tab bar.
    if (tab >= SONG_RANK_SONGS && tab <= SONG_RANK_FAVORITE) {
        m_table->m_cellCount = m_count + 1;
    }
    m_table->reloadData();
}

// Redraws the rows for the records already chosen, without filtering again: a song whose liked
// flag was cleared stays on the favourites tab until initLevelItems() runs.
void LevelLayer::updateView() {
    if (m_table == nullptr || m_table->m_cellCount <= 0) {
        return;
    }
    m_table->refreshTable();
}

// Fills the cell the table is asking for. A recycled cell may hold a song row, a spacer or
// nothing, and each case must be turned into what this index needs; a new cell is built from
// scratch.
void LevelLayer::processCell(qelUITableView* table) {
    const int i = table->m_curIndex;
    // With 10 songs the table has 11 cells: indexes 0 to 9 are songs and 10 is the spacer.
    const bool spacer = i >= table->m_cellCount - 1;
    engine::Node* cell = table->getCurrentCell();
    if (cell != nullptr) {
        engine::Node* content = cell->getChildByName(kContent);
        // A recycled cell becomes a spacer just by losing its content, since the cell itself keeps
        // its height.
        if (spacer) {
            if (content != nullptr) {
                cell->removeChild(content);
            }
            return;
        }
        SongRecordModel* song = getShownSong(i);
        if (song == nullptr) {
            return;
        }
        // The tag check is what makes the static_cast valid. Refilling the row avoids building a
        // new one for every cell that scrolls in; the number shown starts at 1.
        if (content != nullptr && content->getTag() == kSongRowTag) {
            static_cast<SongSelectItem*>(content)->updateRecord(song, i + 1);
            return;
        }
        // What remains here is a spacer's gap, which must go before a song row takes the same
        // name.
        if (content != nullptr) {
            cell->removeChild(content);
        }
        addSongRow(cell, song, i);
        return;
    }
    cell = table->addCell();
    if (spacer) {
        const Size win = engine::Director::getInstance()->getWinSize();
        engine::Node* gap = engine::Node::create();
        gap->setContentSize(Size(0.925f * win.width, 0.156f * win.height));
        gap->setAnchorPoint(Vec2(0.5f, 0));
        gap->setPosition(cell->getContentSize().width / 2, 0);
        gap->setName(kContent);
        gap->setTag(kSpacerTag);
        cell->addChild(gap);
        return;
    }
    SongRecordModel* song = getShownSong(i);
    if (song != nullptr) {
        addSongRow(cell, song, i);
    }
}

void LevelLayer::addSongRow(engine::Node* cell, SongRecordModel* song, int index) {
    SongSelectItem* row = SongSelectItem::create(song, index + 1, false);
    // The cell then stays empty, and the next pass over it tries again because it finds no
    // content.
    if (row == nullptr) {
        return;
    }
    // Tag and name together let processCell() recognise and reuse this row later; without either
    // it would not be refilled.
    row->setTag(kSongRowTag);
    row->setAnchorPoint(Vec2(0.5f, 0));
    row->setPosition(cell->getContentSize().width / 2, 0);
    // The callbacks are set once per row and not on reuse, so they take the record from the row's
    // call instead of capturing the song it was first built for.
    row->setSongSelectCallback(
        [this](engine::Ref* sender, SongRecordModel* record) { _songItemSelect(sender, record); });
    row->setSongListenCallback([this](engine::Ref* sender, SongRecordModel* record) {
        onSongListenSelect(sender, record);
    });
    row->setName(kContent);
    cell->addChild(row);
}

void LevelLayer::onRankTypeSelect(engine::Ref*, SONG_RANK_TYPE type) {
    // Stored first, because initLevelItems() reads the tab from the player state rather than from
    // an argument.
    GameData::getInstance()->setLevelRankType(type);
    initLevelItems();
}

void LevelLayer::_songItemSelect(engine::Ref*, SongRecordModel* record) {
    if (record == nullptr) {
        return;
    }
    // A touch that dragged the list is a scroll, not a tap.
    if (m_table->getTableView()->isTouchMoved()) {
        return;
    }
    // A playable song starts at once; a locked one goes through the dialog, whose confirm leads to
    // unlockSong().
    if (!record->isAvailableForPlay()) {
        showUnlockDialog(record);
        return;
    }
    startSongPlay(record->getID());
}

void LevelLayer::onSongListenSelect(engine::Ref*, SongRecordModel* record) {
    // Opens the same dialog whatever the song's state; if it is already playable, unlockSong()
    // starts it without payment.
    showUnlockDialog(record);
}

void LevelLayer::startSongPlay(int songId) {
    // A second tap in the frame before the run takes the stage starts nothing.
    if (engine::Director::getInstance()->getNextScene() != nullptr) {
        return;
    }
    SongManager* songs = SongManager::getInstance();
    songs->loadSong(songId);
    SongModel* song = songs->getSong();
    // A song that did not load (missing or damaged file) starts nothing.
    if (song == nullptr || song->getID() != songId || !song->getIsSongLoaded()) {
        return;
    }
    GameScene* run = GameScene::create();
    if (run != nullptr) {
        // Pushed rather than replaced, so the menu stays underneath and returns when the run is
        // popped.
        engine::Director::getInstance()->pushScene(run);
    }
}

void LevelLayer::showUnlockDialog(SongRecordModel* record) {
    // The dialog goes on the running scene instead of this layer, so it covers the bars as well
    // and the home scene's back key can find it among its children.
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    UnlockSongDialog* dialog = UnlockSongDialog::create(record);
    if (scene == nullptr || dialog == nullptr) {
        return;
    }
    dialog->setConfirmCallback(
        [this](engine::Ref* sender) { unlockSong(dynamic_cast<UnlockSongDialog*>(sender)); });
    // Also the name afterVideoAdsViewed() looks up.
    dialog->setName("unlock");
    scene->addChild(dialog, 101);
}

void LevelLayer::unlockSong(UnlockSongDialog* dialog) {
    SongRecordModel* record = dialog != nullptr ? dialog->getRecord() : nullptr;
    if (record == nullptr) {
        return;
    }
    // The state may have changed while the dialog was open, for example through a watched video.
    // Confirming then starts the song and charges nothing.
    if (record->isAvailableForPlay()) {
        startSongPlay(record->getID());
        return;
    }
    switch (record->getUnlockType()) {
        case SONG_UNLOCK_VIDEO: {
            CAdsDelegate* ads = CAdsDelegate::getInstance();
            if (!ads->isRewardedAdLoaded()) {
                CPlatformDelegate::getInstance()->doAlert(getLocalString("video_not_available"));
                return;
            }
            // Only the id is kept, because the dialog may be closed before the video ends.
            m_pendingVideoSongId = record->getID();
            // Tells onExit() that a callback pointing at this layer is waiting in the ads
            // delegate.
            m_isVideoOffered = true;
            // Set before the ad is shown, so that a report cannot arrive without a receiver.
            ads->viewedCallback = [this] { onVideoAdsViewCallback(); };
            ads->showReardedAd();
            return;
        }
        case SONG_UNLOCK_DIAMOND:
            buySong(record, true);
            return;
        case SONG_UNLOCK_GOLD:
            buySong(record, false);
            return;
        default:
            return;
    }
}

// Takes the price from one currency, stores the unlock and then starts the song. A price of 5 with
// 8 diamonds leaves 3; having exactly the price is enough and leaves 0.
void LevelLayer::buySong(SongRecordModel* record, bool withDiamonds) {
    GameData* data = GameData::getInstance();
    const int price = record->getUnlockVal();
    const int have = withDiamonds ? data->getDiamondNum() : data->getGoldNum();
    // The dialog checks the price first; a song the player cannot pay stays locked.
    if (have < price) {
        return;
    }
    if (withDiamonds) {
        data->setDiamondNum(have - price);
    } else {
        data->setGoldNum(have - price);
    }
    // Saved before the start, so the song stays unlocked even if startSongPlay() returns early
    // because it did not load.
    SongRecordManager::getInstance()->saveUnlock(record->getID(), true);
    startSongPlay(record->getID());
    // Runs whether or not the run started, so the row shows the new state when the menu is seen
    // again.
    updateView();
    SongManager::getInstance()->playEffect("audio/unlock_song.mp3");
}

void LevelLayer::onVideoAdsViewCallback() {
    CAdsDelegate* ads = CAdsDelegate::getInstance();
    ads->viewedCallback = nullptr;
    // The offer is settled, so a later onExit() has nothing left to clean up.
    m_isVideoOffered = false;
    // Stored at once rather than after the delay below: leaving the page within that second costs
    // only the sound and the refresh, not the song.
    SongRecordManager::getInstance()->saveUnlock(m_pendingVideoSongId, true);
    // With the scene active, sound and refresh follow together a second later; otherwise only the
    // sound is played now.
    if (ads->getIsCurrentSceneActive()) {
        scheduleOnce(schedule_selector(LevelLayer::afterVideoAdsViewed), 1.0f);
    } else {
        SongManager::getInstance()->playEffect("audio/unlock_song.mp3");
    }
}

void LevelLayer::afterVideoAdsViewed(float) {
    SongManager::getInstance()->playEffect("audio/unlock_song.mp3");
    updateView();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) {
        return;
    }
    // The player may have closed the dialog in the meantime, so it is looked up again instead of
    // being remembered. If it is still open, its button is updated and the next confirm starts the
    // song.
    if (auto* dialog = dynamic_cast<UnlockSongDialog*>(scene->getChildByName("unlock"))) {
        dialog->updateButtonView();
    }
}

void LevelLayer::onExit() {
    // The waiting callback captures this layer, so it is withdrawn when the layer leaves the
    // stage. The flag limits this to a layer that made an offer itself.
    if (m_isVideoOffered) {
        CAdsDelegate::getInstance()->cleanRewardedCallbacks();
        m_isVideoOffered = false;
    }
    Layer::onExit();
}
