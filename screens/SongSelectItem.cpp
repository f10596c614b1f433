// SongSelectItem: building a row, re-targeting it, and the playable and
// locked faces.
#include "screens/SongSelectItem.h"

#include <cstdio>
#include <string>

#include "dialogs/MySprite.h"
#include "engine/2d/Label.h"
#include "engine/base/NotificationCenter.h"
#include "engine/ui/Button.h"
#include "gui/qelSprite.h"
#include "language/CStrinCfg.h"
#include "language/MultiLanguageManager.h"
#include "platform/CPlatformDelegate.h"
#include "screens/LikeButton.h"
#include "songs/SongManager.h"
#include "songs/SongRecordManager.h"
#include "songs/SongRecordModel.h"

using engine::Vec2;

namespace {

const engine::Color3B kTitleColor(57, 159, 198);
const engine::Color3B kScoreColor(152, 216, 232);
const engine::Color3B kDiamondPrice(9, 163, 245);
const engine::Color3B kGoldPrice(255, 171, 55);

const char* crownFrame(bool earned) {
    return earned ? "song/crown_enable.png" : "song/crown_disable.png";
}

}  // namespace

// The row enters the autorelease pool only after a successful init, so the delete on failure is
// the only release of a failed row.
SongSelectItem* SongSelectItem::create(SongRecordModel* record, int indexNum, bool isRewardItem) {
    auto* item = new SongSelectItem();
    if (!item->initWithRecord(record, indexNum, isRewardItem)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

// The observers registered in initWithRecord capture this, so they must be gone before the row is;
// otherwise the next notification would call into a destroyed object.
SongSelectItem::~SongSelectItem() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

// The null test comes first in the condition, so no picture is loaded for a missing record.
// buildRow reads m_record without checking it, which makes this test its precondition. Observers
// are added last, when the children their handlers touch have been created.
bool SongSelectItem::initWithRecord(SongRecordModel* record, int indexNum, bool isRewardItem) {
    m_record = record;
    m_indexNum = indexNum;
    m_isRewardItem = isRewardItem;
    if (record == nullptr || !initWithFile("img/song_item_bg.png")) {
        return false;
    }
    buildRow();
    auto* center = engine::NotificationCenter::getInstance();
    center->addObserver(
        this, [this](engine::Ref* sender) { onLanguageNotified(sender); },
        MultiLanguageManager::kNotifyLanguage);
    center->addObserver(
        this, [this](engine::Ref* sender) { onListenNotified(sender); }, "listen");
    return true;
}

std::string SongSelectItem::bestScoreText() const {
    return std::string(getLocalString("best_score")) + std::to_string(m_record->getBestScore());
}

// Creates each child once; later changes of song only alter these children through updateRecord.
// The order matters: fitTitle needs the heart, updateScoreView needs the crowns, and
// initButtonView needs the start button, both badges and the icon.
void SongSelectItem::buildRow() {
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    const std::string font = MultiLanguageManager::getInstance()->getLanguageFont();

    m_icon = qel_CreateSprite("song/item_icon_disable.png");
    m_icon->setAnchorPoint(Vec2(0, 0.5f));
    m_icon->setPosition(0, h / 2);
    addChild(m_icon);

    m_hotBadge = qel_CreateSprite("song/hot.png");
    m_hotBadge->setAnchorPoint(Vec2(0, 1));
    m_hotBadge->setPosition(0, h);
    m_hotBadge->setScale(0.85f);
    addChild(m_hotBadge, 1);
    // The player's own songs (MIDI files) wear their own corner mark instead.
    m_ownBadge = qel_CreateSprite("song/own.png");
    m_ownBadge->setName("own");
    m_ownBadge->setAnchorPoint(Vec2(0, 1));
    m_ownBadge->setPosition(0, h);
    m_ownBadge->setScale(0.85f);
    addChild(m_ownBadge, 1);

    // The digit picture is cut into cells 30 by 43 beginning at '0', so the character '7' takes
    // the cell with index 7.
    m_indexLabel = engine::LabelAtlas::create(std::to_string(m_indexNum),
                                              "img/number/level_index.png", 30, 43, '0');
    m_indexLabel->setName("index");
    m_indexLabel->setAnchorPoint(Vec2(0, 0.5f));
    m_indexLabel->setScale(0.9f);
    m_indexLabel->setPosition(15, 0.8f * h);
    addChild(m_indexLabel, 1);

    m_titleLabel = engine::Label::createWithTTF(m_record->getTitle(), font, 32);
    m_titleLabel->setName("title");
    m_titleLabel->setAnchorPoint(Vec2(0, 0.5f));
    m_titleLabel->setPosition(0.3f * w, 0.8f * h);
    m_titleLabel->setTextColor(engine::Color4B(kTitleColor));
    addChild(m_titleLabel, 1);

    m_likeButton =
        LikeButton::create(m_record->getIsLiked(), "song/like_enable.png", "song/like_disable.png");
    if (m_likeButton != nullptr) {
        m_likeButton->setName("like");
        // Half the heart's width is taken off so that, placed by its middle, it ends at 0.965 of
        // the row. The start and unlock buttons use the same right margin.
        m_likeButton->setPosition(0.965f * w - m_likeButton->getContentSize().width / 2,
                                  0.777f * h);
        m_likeButton->setIsLikeUpdateCallback(
            [this](LikeButton* sender, bool liked) { onLikeUpdated(sender, liked); });
        addChild(m_likeButton, 1);
    }
    // Called after the heart is made, because the heart's width decides how much room the title
    // has.
    fitTitle();

    m_bestScoreLabel = engine::Label::createWithTTF(bestScoreText(), font, 25);
    m_bestScoreLabel->setName("best_score");
    m_bestScoreLabel->setAnchorPoint(Vec2(0, 0.5f));
    m_bestScoreLabel->setPosition(0.3f * w, 0.583f * h);
    m_bestScoreLabel->setTextColor(engine::Color4B(kScoreColor));
    addChild(m_bestScoreLabel, 1);

    const int crowns = m_record->getCrownCount();
    for (int k = 0; k < 3; ++k) {
        // The first crowns are the earned ones: a count of 2 lights k = 0 and 1 and leaves k = 2
        // dim. A count above 3 lights all three, and 0 or less lights none.
        m_crowns[k] = qel_CreateSprite(crownFrame(k < crowns));
        m_crowns[k]->setName("crown_" + std::to_string(k));
        m_crowns[k]->setAnchorPoint(Vec2(0, 0));
        // The step is 0.342 / 5 of the row's width. In a row 600 wide the crowns start at 180,
        // 221.04 and 262.08.
        m_crowns[k]->setPosition(0.3f * w + k * 0.342f * w / 5, 0.138f * h);
        addChild(m_crowns[k], 1);
    }
    // Must follow the loop above, since updateScoreView uses all three crown pointers without a
    // null check.
    updateScoreView();

    m_startButton =
        engine::ui::Button::create("img/button/start_normal.png", "img/button/start_down.png");
    // This size also places the listen and unlock buttons, so a new start picture moves them as
    // well.
    const engine::Size start = m_startButton->getContentSize();
    m_startButton->setName("start");
    m_startButton->setPosition(Vec2(0.965f * w - start.width / 2, 0.138f * h + start.height / 2));
    // The row scrolls with the list: a drag that begins on a button still
    // moves the list, and the list tells a drag from a tap.
    m_startButton->setSwallowTouches(false);
    m_startButton->addClickEventListener([this](engine::Ref*) { select(); });
    addChild(m_startButton, 1);

    m_listenButton = MySprite::createWithSpriteFrameName(
        "song/listen_start.png",
        [this](engine::Ref*) {
            // Holds the row, and with it the listen button that owns this lambda, until the
            // callback has returned, for the same reason as in select().
            retain();
            if (m_listenCallback) {
                m_listenCallback(this, m_record);
            }
            release();
        },
        CLICK_EFFECT_SHRINK);
    if (m_listenButton != nullptr) {
        m_listenButton->setName("listen");
        m_listenButton->setIsSwallowTouch(false);
        // Leaves a gap of 18 between the two buttons. With a row 600 wide, a start button of 120
        // and a listen button of 60, start is centred at 519 and listen at 519 - 60 - 30 - 18 =
        // 411, so listen ends at 441 and start begins at 459.
        m_listenButton->setPosition(m_startButton->getPositionX() - start.width / 2 -
                                        m_listenButton->getContentSize().width / 2 - 18,
                                    0.138f * h + start.height / 2);
        // The position was worked out in the row's coordinates, but the parent is the icon. The
        // icon's left edge is at x 0, so x agrees; y agrees as long as the icon is as tall as the
        // row.
        m_icon->addChild(m_listenButton);
    }

    // The diamond picture is only a starting frame; initButtonView picks the one for the record's
    // unlock type. A tap goes through select() just like the start button, so the receiver has to
    // tell a playable song from a locked one by the record.
    m_unlockButton = MySprite::createWithSpriteFrameName(
        "song/item_unlock_diamond.png", [this](engine::Ref*) { select(); }, CLICK_EFFECT_GRAY);
    if (m_unlockButton != nullptr) {
        const engine::Size u = m_unlockButton->getContentSize();
        m_unlockButton->setName("unlock");
        m_unlockButton->setIsSwallowTouch(false);
        m_unlockButton->setPosition(0.965f * w - u.width / 2, 0.138f * h + start.height / 2);
        addChild(m_unlockButton, 1);
        // The price and both video sprites are made only inside this branch. Other methods can
        // therefore take a non-null unlock button as proof that these three exist.
        m_priceLabel = engine::LabelAtlas::create(std::to_string(m_record->getUnlockVal()),
                                                  "img/number/level_val.png", 22, 28, '0');
        m_priceLabel->setName("price");
        m_priceLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
        m_priceLabel->setPosition(0.623f * u.width, u.height / 2);
        m_unlockButton->addChild(m_priceLabel);
        m_videoIcon = qel_CreateSprite("song/item_video_icon.png");
        m_videoIcon->setName("video");
        m_videoIcon->setPosition(u.width / 2, u.height / 2);
        m_unlockButton->addChild(m_videoIcon);
        m_videoFreeBadge = qel_CreateSprite("song/item_video_free.png");
        m_videoFreeBadge->setName("video_free");
        m_videoFreeBadge->setPosition(0.1f * u.width, u.height);
        m_unlockButton->addChild(m_videoFreeBadge);
    }

    initButtonView();

    // Has to come after initButtonView, which sets the hot badge from the record and shows the
    // heart on a playable song, and would undo the hiding.
    if (m_isRewardItem) {
        if (m_listenButton != nullptr) {
            m_listenButton->setVisible(false);
        }
        m_hotBadge->setVisible(false);
        m_indexLabel->setVisible(false);
        if (m_likeButton != nullptr) {
            m_likeButton->setVisible(false);
        }
    }
}

void SongSelectItem::select() {
    retain();  // the callback may rebuild the list this row lives in
    if (m_selectCallback) {
        m_selectCallback(this, m_record);
    }
    release();
}

// Score and crowns appear together: a best score of 0 hides them even if the record has crowns,
// and 1 is enough to show them.
void SongSelectItem::updateScoreView() {
    const bool hasScore = m_record->getBestScore() >= 1;
    if (m_bestScoreLabel != nullptr) {
        m_bestScoreLabel->setVisible(hasScore);
    }
    for (engine::Sprite* crown : m_crowns) {
        crown->setVisible(hasScore);
    }
}

// Sets visibility and frames from the record's present state, so it can be called again after an
// unlock or when the row gets another song. Start and unlock are both hidden first, then at most
// one of them is shown.
void SongSelectItem::initButtonView() {
    m_startButton->setVisible(false);
    if (m_unlockButton != nullptr) {
        m_unlockButton->setVisible(false);
    }
    m_hotBadge->setVisible(m_record->getIsHot());
    // On a reward row the own-song mark stays hidden whatever the record says.
    m_ownBadge->setVisible(m_record->getIsOwnSong() && !m_isRewardItem);
    if (m_record->isAvailableForPlay()) {
        m_startButton->setVisible(true);
        if (m_titleLabel != nullptr) {
            m_titleLabel->setTextColor(engine::Color4B(kTitleColor));
        }
        if (m_likeButton != nullptr) {
            m_likeButton->setVisible(true);
        }
        m_icon->setSpriteFrame("song/item_icon_enable.png");
        if (!m_isRewardItem && m_listenButton != nullptr) {
            m_listenButton->setVisible(true);
        }
        // A playable song is finished here; everything below is the locked face.
        return;
    }
    if (m_unlockButton != nullptr) {
        m_unlockButton->setVisible(true);
        // Hides all three overlays before the switch, because a recycled row may still show those
        // of its previous song. Each case then turns on just what it needs.
        m_videoIcon->setVisible(false);
        m_videoFreeBadge->setVisible(false);
        m_priceLabel->setVisible(false);
        switch (m_record->getUnlockType()) {
            case SONG_UNLOCK_DIAMOND:
                m_unlockButton->setSpriteFrame("song/item_unlock_diamond.png");
                m_priceLabel->setColor(kDiamondPrice);
                m_priceLabel->setVisible(true);
                break;
            case SONG_UNLOCK_GOLD:
                m_unlockButton->setSpriteFrame("song/item_unlock_gold.png");
                m_priceLabel->setColor(kGoldPrice);
                m_priceLabel->setVisible(true);
                break;
            case SONG_UNLOCK_VIDEO:
                m_unlockButton->setSpriteFrame("song/item_unlock_video.png");
                m_videoIcon->setVisible(true);
                m_videoFreeBadge->setVisible(true);
                break;
            // Any other unlock type shows the button with its current picture and without price or
            // video marks.
            default:
                break;
        }
    }
    m_icon->setSpriteFrame("song/item_icon_disable.png");
    if (m_likeButton != nullptr) {
        m_likeButton->setVisible(false);
    }
    if (m_listenButton != nullptr) {
        m_listenButton->setVisible(false);
    }
}

// m_record is replaced before anything else because bestScoreText, updateScoreView and
// initButtonView read the member, not the argument. The title is set before fitTitle so that the
// new text is the one measured.
void SongSelectItem::updateRecord(SongRecordModel* record, int indexNum) {
    if (record == nullptr) {
        return;
    }
    m_record = record;
    m_indexNum = indexNum;
    m_indexLabel->setString(std::to_string(indexNum));
    m_icon->setSpriteFrame(record->isAvailableForPlay() ? "song/item_icon_enable.png"
                                                        : "song/item_icon_disable.png");
    if (m_titleLabel != nullptr) {
        m_titleLabel->setString(record->getTitle());
    }
    fitTitle();
    if (m_bestScoreLabel != nullptr) {
        m_bestScoreLabel->setString(bestScoreText());
    }
    if (m_likeButton != nullptr) {
        m_likeButton->updateIsLike(record->getIsLiked());
    }
    if (m_priceLabel != nullptr) {
        // The price is written for every unlock type; initButtonView decides later whether it is
        // seen.
        m_priceLabel->setString(std::to_string(record->getUnlockVal()));
    }
    const int crowns = record->getCrownCount();
    for (int k = 0; k < 3; ++k) {
        m_crowns[k]->setSpriteFrame(crownFrame(k < crowns));
    }
    updateScoreView();
    initButtonView();
}

// Updates the record in memory as well as the stored flag, so a row re-targeted to this song later
// reads the right heart from the record.
void SongSelectItem::onLikeUpdated(engine::Ref*, bool liked) {
    m_record->setIsLiked(liked);
    SongRecordManager::getInstance()->saveIsLike(m_record->getID(), liked);
    if (liked) {
        char event[32];
        // The id is padded to three digits: 7 gives "song_007_likes", while 1234 keeps all four
        // digits. Removing a like sends no event.
        std::snprintf(event, sizeof event, "song_%03d_likes", m_record->getID());
        CPlatformDelegate::getInstance()->doEventByName(event);
    }
}

void SongSelectItem::onLanguageNotified(engine::Ref*) {
    const std::string font = MultiLanguageManager::getInstance()->getLanguageFont();
    for (engine::Label* label : {m_titleLabel, m_bestScoreLabel}) {
        if (label == nullptr) {
            continue;
        }
        // The current configuration is copied and only the font file is changed, so each label
        // keeps its own size.
        engine::TTFConfig config = label->getTTFConfig();
        config.fontFilePath = font;
        label->setTTFConfig(config);
    }
    if (m_titleLabel != nullptr) {
        m_titleLabel->setString(m_record->getTitle());
    }
    // Another font gives the same title another width, so the fit is worked out again.
    fitTitle();
    if (m_bestScoreLabel != nullptr) {
        m_bestScoreLabel->setString(bestScoreText());
    }
}

// The room is the span from the title's left edge to 12 points before the heart. For a row 600
// wide and a heart of 40 it is 579 - 40 - 12 - 180 = 347; without a heart it is 387. A hidden
// heart still counts, so locked and playable rows give the title equal room.
void SongSelectItem::fitTitle() {
    // The title runs from 0.3 of the row to a little short of the heart.
    const float w = getContentSize().width;
    const float heart = m_likeButton != nullptr ? m_likeButton->getContentSize().width : 0;
    qel_FitWidth(m_titleLabel, 0.965f * w - heart - 12 - 0.3f * w);
}

// Every row hears the notice and compares the current song with its own. That is how the row whose
// preview has stopped returns to the start picture while another one changes to pause.
void SongSelectItem::onListenNotified(engine::Ref*) {
    if (m_listenButton == nullptr || !m_record->isAvailableForPlay()) {
        return;
    }
    SongManager* songs = SongManager::getInstance();
    // Both tests are needed: the current song may be this one without a preview running.
    const bool playing = songs->getIsInListen() && songs->getCurSongID() == m_record->getID();
    // A reward row keeps its listen button hidden.
    if (!m_isRewardItem) {
        m_listenButton->setVisible(true);
    }
    m_listenButton->setSpriteFrame(playing ? "song/listen_pause.png" : "song/listen_start.png");
}
