// The first-song gift: it falls, bounces, opens and reveals the reward songs.
// Positions follow the window size; the box's own parts use its size.
#include "gameplay/FirstSongRewardLayer.h"

#include "dialogs/BaseDialog.h"
#include "dialogs/MySprite.h"
#include "engine/2d/ActionInstant.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/Label.h"
#include "engine/2d/ParticleSystem.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "gui/qelSprite.h"
#include "gui/qelUITableView.h"
#include "language/MultiLanguageManager.h"
#include "screens/SongSelectItem.h"
#include "songs/SongManager.h"
#include "songs/SongRecordManager.h"

namespace {

// Shared by initLayer, which arms the timed opening, and open, which cancels it; both must use the
// same key or a tap would leave the timer running.
constexpr const char* kOpenTimerKey = "first_reward_open";
constexpr int kRowTag = 1;
constexpr int kEndTag = 2;
// Song rows are scaled to this width whatever their own size, then centred in the wider cell.
constexpr float kRowWidth = 608;
constexpr float kCellHeight = 180;

}  // namespace

// The caller gets an auto-released layer and must add or retain it. When initLayer fails the layer
// is not yet in the autorelease pool, so it is deleted directly.
FirstSongRewardLayer* FirstSongRewardLayer::create() {
    auto* layer = new FirstSongRewardLayer();
    if (!layer->initLayer()) {
        delete layer;
        return nullptr;
    }
    layer->setName("FirstSongRewardLayer");
    layer->autorelease();
    return layer;
}

// Balances the retain in initLayer.
FirstSongRewardLayer::~FirstSongRewardLayer() {
    if (m_flowers != nullptr) {
        m_flowers->release();
    }
}

// The order matters: runFall and the timed open use the sprites from buildGift, and reloadData
// needs the table from buildUnlockBox.
bool FirstSongRewardLayer::initLayer() {
    if (!engine::Layer::init()) {
        return false;
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    // Modal: the mask under the content, and nothing below can be touched.
    create_9scale_mask(this);
    swallowAllTouches(this);

    auto* flowers = engine::ParticleSystemQuad::create("particle/flower.plist");
    flowers->setAutoRemoveOnFinish(true);
    flowers->setPosition(win.width * 0.5f, win.height);
    addChild(flowers, 1);
    // The emitter takes itself off the layer when it finishes, which may be before showSongs stops
    // it. This extra reference keeps m_flowers valid until the destructor.
    flowers->retain();
    m_flowers = flowers;

    buildGift();
    buildUnlockBox();

    // The songs must be stored before the reload, because processCell indexes them. The extra cell
    // is a blank end: 3 songs give 4 cells, with songs at 0 to 2 and the blank at 3. With no
    // songs, only the blank remains.
    m_rewardSongs = SongRecordManager::getInstance()->getFirstRewardSongs();
    m_table->m_cellCount = static_cast<int>(m_rewardSongs.size()) + 1;
    m_table->reloadData();

    runFall();
    // The fall and bounce take 1.6 s (0.5 + 0.6 + a 0.5 pause), so an untouched gift rests about
    // 1.4 s more and then opens by itself.
    scheduleOnce([this](float) { open(this); }, 3.0f, kOpenTimerKey);
    return true;
}

// The rays, star and open gift wait hidden at the resting point, while the closed gift and medal
// start above the window's top edge for runFall to bring down.
void FirstSongRewardLayer::buildGift() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Vec2 rest(win.width * 0.5f, win.height * 0.4f);

    m_lightRays = qel_CreateSprite("img/first_song/gift_light_1.png");
    m_lightRays->setName("light_rays");
    m_lightRays->setPosition(rest);
    m_lightRays->setVisible(false);
    addChild(m_lightRays);

    m_star = qel_CreateSprite("first_reward_gift/gift_star_1.png");
    m_star->setName("star");
    m_star->setPosition(rest);
    m_star->setVisible(false);
    addChild(m_star);

    // The closed gift is itself the button, so a tap opens it even in mid-fall. If it can't be
    // created, its height counts as 0, runFall moves only the medal, and the timer still opens the
    // gift.
    m_closedGift = MySprite::createWithSpriteFrameName(
        "first_reward_gift/gift_gi_1.png", [this](engine::Ref* sender) { open(sender); },
        CLICK_EFFECT_NONE);
    engine::Vec2 giftAt(win.width * 0.5f, win.height * 1.1f);
    float closedHeight = 0;
    if (m_closedGift != nullptr) {
        m_closedGift->setName("gift");
        m_closedGift->setPosition(giftAt);
        closedHeight = m_closedGift->getContentSize().height;
        addChild(m_closedGift);
    }

    // The open gift stands where the closed one lands: its anchor puts the
    // closed gift's centre line at the resting point.
    m_openGift = qel_CreateSprite("first_reward_gift/gift_gi_2.png");
    m_openGift->setName("open_gift");
    const float openHeight = m_openGift->getContentSize().height;
    // This also lines up the bottoms of both pictures. With a closed height of 200 and an open
    // height of 250 the anchor is 0.4, which is 100 points above the open gift's bottom, half the
    // closed height. The check avoids a division by zero.
    m_openGift->setAnchorPoint(
        engine::Vec2(0.5f, openHeight > 0 ? 0.5f * closedHeight / openHeight : 0.5f));
    m_openGift->setPosition(rest);
    m_openGift->setVisible(false);
    addChild(m_openGift);
    m_lid = qel_CreateSprite("first_reward_gift/gift_gi_3.png");
    m_lid->setName("lid");
    // The bottom right corner is the hinge: open turns the lid about this anchor. As a child of
    // the open gift, the lid is hidden and shown with it.
    m_lid->setAnchorPoint(engine::Vec2(1, 0));
    m_lid->setPosition(308, 132);
    m_openGift->addChild(m_lid);

    m_medal = qel_CreateSprite("first_reward_gift/gift_medal_1.png");
    m_medal->setName("medal");
    m_medal->setPosition(giftAt.x, giftAt.y - 70);
    addChild(m_medal);
}

void FirstSongRewardLayer::buildUnlockBox() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    m_unlockBox = qel_CreateSprite("img/first_song/unlock_box_2.png");
    m_unlockBox->setName("unlock_box");
    m_unlockBox->setPosition(win.width * 0.5f, win.height * 0.5f);
    // showSongs grows the box from this scale; the header, list and footer are its children and
    // grow along.
    m_unlockBox->setScale(0.1f);
    m_unlockBox->setVisible(false);
    addChild(m_unlockBox, 1);
    const engine::Size box = m_unlockBox->getContentSize();

    engine::Sprite* header = qel_CreateSprite("first_reward_unlock/unlock_box_1.png");
    header->setPosition(box.width * 0.5f, box.height * 0.96f);
    m_unlockBox->addChild(header);
    engine::Sprite* title = qel_CreateSprite("first_reward_unlock/unlock_title_en.png");
    const engine::Size headerSize = header->getContentSize();
    title->setPosition(headerSize.width * 0.5f, headerSize.height * 0.47f);
    header->addChild(title);

    // The list stands centred on the box (the box is narrower than the window).
    m_table = qelUITableView::create(engine::Size(box.width, 850),
                                     engine::Size(box.width, kCellHeight), true);
    m_table->setName("songs");
    m_table->setAnchorPoint(engine::Vec2(0.5f, 1));
    m_table->setPosition(box.width * 0.5f, 720);
    // The callback carries no arguments, so processCell reads the current index and cell from the
    // table.
    m_table->setCellProcessCallback(engine::CallFunc::create([this] { processCell(); }));
    m_unlockBox->addChild(m_table);

    engine::Sprite* footer = qel_CreateSprite("first_reward_unlock/unlock_box_3.png");
    footer->setAnchorPoint(engine::Vec2(0.5f, 0));
    footer->setPosition(box.width * 0.5f, 34);
    // Drawn above the list, so rows scrolling past the lower edge go behind the footer; the
    // receive button goes above both.
    m_unlockBox->addChild(footer, 2);
}

// The resting point must match the one in buildGift, where the open gift stands, or the gift would
// jump when it opens.
void FirstSongRewardLayer::runFall() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Vec2 rest(win.width * 0.5f, win.height * 0.4f);
    if (m_closedGift != nullptr) {
        // Runs on landing. If the gift is opened during the fall, open stops the sequence first
        // and the rays and star stay hidden.
        auto* showRays = engine::CallFunc::create([this] {
            m_lightRays->setVisible(true);
            m_star->setVisible(true);
            m_lightRays->runAction(
                engine::RepeatForever::create(engine::RotateBy::create(2.0f, 180)));
        });
        // Each move up has an equal move down (30, then 15) and the height scale returns to 1, so
        // the gift ends exactly at rest.
        auto* bounce = engine::Sequence::create(
            engine::Spawn::create(engine::ScaleTo::create(0.2f, 1.0f, 1.2f),
                                  engine::MoveBy::create(0.2f, engine::Vec2(0, 30))),
            engine::Spawn::create(engine::ScaleTo::create(0.2f, 1.0f, 1.0f),
                                  engine::MoveBy::create(0.2f, engine::Vec2(0, -30))),
            engine::MoveBy::create(0.1f, engine::Vec2(0, 15)),
            engine::MoveBy::create(0.1f, engine::Vec2(0, -15)), engine::DelayTime::create(0.5f));
        m_closedGift->runAction(
            engine::Sequence::create(engine::MoveTo::create(0.5f, rest), showRays, bounce));
    }
    // The medal covers the same distance in the same time as the gift, so it stays 70 points below
    // it throughout the fall. It takes no part in the bounce.
    m_medal->runAction(engine::MoveTo::create(0.5f, engine::Vec2(rest.x, rest.y - 70)));
    SongManager::getInstance()->playEffect("audio/gift_fall.mp3");
}

// Reached from a tap or from the timer, whichever comes first; the flag makes later calls do
// nothing. The sender is ignored.
void FirstSongRewardLayer::open(engine::Ref*) {
    if (m_isOpened) {
        return;
    }
    m_isOpened = true;
    unschedule(kOpenTimerKey);
    SongManager::getInstance()->playEffect("audio/gift_open.mp3");
    if (m_closedGift != nullptr) {
        // A tap may come in mid-fall, so the movement is stopped, and the hidden gift is disabled
        // so that it takes no more taps. The open gift appears at the resting point wherever the
        // closed one was.
        m_closedGift->stopAllActions();
        m_closedGift->setVisible(false);
        m_closedGift->setEnabled(false);
    }
    m_openGift->setVisible(true);
    m_lid->runAction(engine::RotateBy::create(0.2f, 45));
    // The lid turns for 0.2 s, so the box appears 0.1 s after it has stopped.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.3f),
                                       engine::CallFunc::create([this] { showSongs(); })));
}

// Must run only once, since each call would add another receive button; the flag in open ensures
// that.
void FirstSongRewardLayer::showSongs() {
    if (m_flowers != nullptr) {
        m_flowers->stopSystem();
    }
    m_unlockBox->setVisible(true);
    const engine::Size box = m_unlockBox->getContentSize();
    MySprite* receiveButton = MySprite::createWithSpriteFrameName(
        "first_reward_unlock/receive01.png", [this](engine::Ref* sender) { receive(sender); },
        CLICK_EFFECT_GRAY);
    if (receiveButton != nullptr) {
        receiveButton->setName("receive");
        receiveButton->setPosition(box.width * 0.5f, -20);
        const engine::Size button = receiveButton->getContentSize();
        engine::Label* caption = engine::Label::createWithTTF(
            getLocalString("btn_recieve"), MultiLanguageManager::getInstance()->getLanguageFont(),
            40);
        caption->setName("caption");
        caption->setPosition(button.width * 0.5f, button.height * 0.5f);
        receiveButton->addChild(caption);
        m_unlockBox->addChild(receiveButton, 3);
    }
    m_unlockBox->runAction(engine::Sequence::create(engine::ScaleTo::create(0.15f, 1.05f),
                                                    engine::ScaleTo::create(0.1f, 1.0f)));
}

// The layer doesn't remove itself: closing is left to the callback. The release may destroy the
// layer, so no member may be used after it.
void FirstSongRewardLayer::receive(engine::Ref*) {
    retain();  // the callback usually leaves the scene this layer is on
    if (m_dismissCallback) {
        m_dismissCallback(this);
    }
    release();
}

// Called by the table for the cell at m_curIndex. A recycled cell holding a song row is reused for
// another song, any other recycled cell is emptied and refilled, and a missing cell is added.
void FirstSongRewardLayer::processCell() {
    const int i = m_table->m_curIndex;
    const int count = m_table->m_cellCount;
    engine::Node* cell = m_table->getCurrentCell();
    const bool isEnd = i == count - 1;
    if (cell != nullptr) {
        // A recycled cell: re-target its row, or start it afresh.
        engine::Node* content = cell->getChildByName("content");
        // The cast gives null for the plain end node and for a cell without content, so both are
        // rebuilt below.
        auto* row = dynamic_cast<SongSelectItem*>(content);
        if (!isEnd && row != nullptr) {
            // Scale, position and callback carry over from the first use; the callback receives
            // the record as an argument, so it isn't tied to the old song.
            row->updateRecord(m_rewardSongs[i], 0);
            return;
        }
        cell->removeAllChildren();
    } else {
        cell = m_table->addCell();
    }
    const engine::Size cellSize(m_unlockBox->getContentSize().width, kCellHeight);
    if (isEnd) {
        auto* end = engine::Node::create();
        end->setContentSize(engine::Size(kRowWidth, kCellHeight));
        end->setAnchorPoint(engine::Vec2(0.5f, 0));
        end->setPosition(cellSize.width * 0.5f, cellSize.height - 10);
        end->setName("content");
        end->setTag(kEndTag);
        cell->addChild(end);
        return;
    }
    SongSelectItem* row = SongSelectItem::create(m_rewardSongs[i], 0, true);
    // The cell stays empty; if it is recycled, it has no content and a new row is tried.
    if (row == nullptr) {
        return;
    }
    const engine::Size rowSize = row->getContentSize();
    if (rowSize.width > 0) {
        // A row 640 wide gets a scale of 0.95. A width of zero keeps the scale as it is and avoids
        // a division by zero.
        row->setScale(kRowWidth / rowSize.width);
    }
    row->setAnchorPoint(engine::Vec2(0, 0));
    // Centres the row from its bottom left corner, using the scaled height: in a cell 660 wide, a
    // row 160 high at scale 0.95 stands at x = 26 and y = 14.
    row->setPosition((cellSize.width - kRowWidth) * 0.5f,
                     (cellSize.height - rowSize.height * row->getScaleY()) * 0.5f);
    row->setName("content");
    row->setTag(kRowTag);
    row->setSongSelectCallback([this](engine::Ref*, SongRecordModel* record) {
        retain();  // the callback usually leaves the scene this layer is on
        if (m_startCallback) {
            m_startCallback(this, record);
        }
        release();
    });
    cell->addChild(row);
}
