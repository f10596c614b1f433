// UnlockSongDialog: the panel's content, the button faces, stepping between
// songs and what a confirm does for each unlock type.
#include "screens/UnlockSongDialog.h"

#include <string>

#include "app/GameData.h"
#include "dialogs/MySprite.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/Label.h"
#include "engine/2d/LabelAtlas.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/ui/Button.h"
#include "gui/qelSprite.h"
#include "language/CStrinCfg.h"
#include "language/MultiLangLabelTTF.h"
#include "language/MultiLanguageManager.h"
#include "platform/CAdsDelegate.h"
#include "platform/CPlatformDelegate.h"
#include "screens/PurchaseDialog.h"
#include "songs/SongManager.h"
#include "songs/SongRecordManager.h"
#include "songs/SongRecordModel.h"

using engine::Vec2;

// Presents one song on a dialog panel, plays its preview and turns the confirm button into the
// action its unlock type calls for. The first onEnter builds the content; after that, stepping to
// another song only swaps m_record and calls reset, which refreshes the title, the price and the
// button face and starts the new preview. updateButtonView picks that face from the record's
// state, and onConfirmClick decides from the record again when the button is pressed. A confirm
// ends in the confirm callback, an alert, the exchange dialog or the base class's handling.
UnlockSongDialog* UnlockSongDialog::create(SongRecordModel* record) {
    auto* dialog = new UnlockSongDialog(record);
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

// The pictures and the confirm button are handed to the base class here so that they are in place
// when create calls init.
UnlockSongDialog::UnlockSongDialog(SongRecordModel* record) : m_record(record) {
    setBgPNG("img/dialog_bg_short.png");
    setTopBgPNG("img/dialog_unlock_top.png");
    setConfirmBtn(engine::ui::Button::create("img/button/unlock_dialog_confirm.png",
                                             "img/button/unlock_dialog_confirm_pressed.png"));
}

UnlockSongDialog::~UnlockSongDialog() = default;

void UnlockSongDialog::onEnter() {
    BaseDialog::onEnter();
    GameData::getInstance()->setBannterAdsVisible(true);
    // A dialog that re-enters (its scene was covered) keeps its content and
    // only starts the preview again.
    if (m_isContentBuilt) {
        reset();
        return;
    }
    // Set before building, so a build that gives up early isn't tried again on the next entry.
    m_isContentBuilt = true;
    buildContent();
}

// Runs both when the dialog closes and when its scene is covered, so the preview doesn't play on
// behind another scene; onEnter turns the banner and the preview on again.
void UnlockSongDialog::onExit() {
    GameData::getInstance()->setBannterAdsVisible(false);
    SongManager::getInstance()->stopPlaySong();
    BaseDialog::onExit();
}

// Everything is placed by fractions of the panel's size, in the panel's own coordinates. Without a
// panel nothing is built.
void UnlockSongDialog::buildContent() {
    engine::Sprite* bg = getBgSprite();
    if (bg == nullptr) {
        return;
    }
    const engine::Size b = bg->getContentSize();
    if (getCloseButton() != nullptr) {
        // The cancel picture below takes the place of the base dialog's close button.
        getCloseButton()->setVisible(false);
    }
    MySprite* cancel = MySprite::createWithSpriteFrameName(
        "unlock/cancel.png", [this](engine::Ref* sender) { onCancelClick(sender); },
        CLICK_EFFECT_SHRINK);
    if (cancel != nullptr) {
        cancel->setName("cancel");
        cancel->setTouchAreaSizeScale(2);
        cancel->setPosition(0.94f * b.width, 0.91f * b.height);
        bg->addChild(cancel, 2);
    }
    // Without a record the panel holds only the cancel button; the methods that use the record
    // check for null themselves.
    if (m_record == nullptr) {
        return;
    }

    const std::string font = MultiLanguageManager::getInstance()->getLanguageFont();
    engine::Sprite* titleBg = qel_CreateSprite("unlock/title_bg.png");
    titleBg->setPosition(0.5f * b.width, 0.324f * b.height);
    bg->addChild(titleBg);
    m_titleLabel = engine::Label::createWithTTF(m_record->getTitle(), font, 35);
    m_titleLabel->setName("title");
    m_titleLabel->setTextColor(engine::Color4B(255, 255, 255, 255));
    m_titleLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_titleLabel->setPosition(0.5f * b.width, 0.324f * b.height);
    bg->addChild(m_titleLabel, 1);
    const float barWidth = titleBg->getContentSize().width;
    // The title may fill its bar less 40 points: a bar of 500 leaves 460. A bar picture without
    // width falls back to the panel's. The room is kept in a member because reset fits each new
    // title to it.
    m_titleRoom = (barWidth > 0 ? barWidth : b.width) - 40;
    qel_FitWidth(m_titleLabel, m_titleRoom);

    // The arrows go in first so that the disc covers their inner ends.
    const Vec2 discCentre(0.5f * b.width, 0.765f * b.height);
    MySprite* last = MySprite::createWithSpriteFrameName(
        "unlock/listen_last.png", [this](engine::Ref* sender) { onLastCallback(sender); },
        CLICK_EFFECT_GRAY);
    MySprite* next = MySprite::createWithSpriteFrameName(
        "unlock/listen_next.png", [this](engine::Ref* sender) { onNextCallback(sender); },
        CLICK_EFFECT_GRAY);
    if (last != nullptr) {
        last->setName("last");
        // Both arrows are placed on the disc's centre, this one anchored by its right edge and the
        // other by its left, so they reach outwards in opposite directions. They share the disc's
        // drawing order, so only the order of adding puts the disc on top.
        last->setAnchorPoint(Vec2(1, 0.5f));
        last->setPosition(discCentre);
        bg->addChild(last);
    }
    if (next != nullptr) {
        next->setName("next");
        next->setAnchorPoint(Vec2(0, 0.5f));
        next->setPosition(discCentre);
        bg->addChild(next);
    }
    m_disc = qel_CreateSprite("unlock/disc_bg.png");
    m_disc->setName("disc");
    m_disc->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_disc->setPosition(discCentre);
    bg->addChild(m_disc);
    // Children of the disc count from its lower left corner, so its middle is half its size.
    const Vec2 inDisc(m_disc->getContentSize().width / 2, m_disc->getContentSize().height / 2);
    engine::Sprite* rotate = qel_CreateSprite("unlock/disc_rotate.png");
    rotate->setName("rotate");
    rotate->setPosition(inDisc);
    m_disc->addChild(rotate);
    // Half a turn in 3 s, so 6 s for a full one. The front picture is a sibling, not a child, and
    // so stays still.
    rotate->runAction(engine::RepeatForever::create(engine::RotateBy::create(3.0f, 180)));
    engine::Sprite* front = qel_CreateSprite("unlock/disc_front.png");
    front->setPosition(inDisc);
    m_disc->addChild(front);

    engine::ui::Button* button = getConfirmBtn();
    if (button != nullptr) {
        button->setName("confirm");
        button->setPositionY(0.136f * b.height);
        const engine::Size c = button->getContentSize();
        // The x values given here are only starting points: updateButtonView moves the icon it
        // shows once the width beside it is known.
        auto addIcon = [button, &c](const char* frame, const char* name, float x) {
            engine::Sprite* icon = qel_CreateSprite(frame);
            icon->setName(name);
            icon->setAnchorPoint(Vec2(1, 0.5f));
            icon->setPosition(x, c.height / 2);
            button->addChild(icon, 1);
            return icon;
        };
        m_videoIcon = addIcon("unlock/unlock_btn_video.png", "video", c.width / 2 - 10);
        m_diamondIcon = addIcon("unlock/unlock_btn_diamond.png", "diamond", 0.45f * c.width);
        m_goldIcon = addIcon("unlock/unlock_btn_gold.png", "gold", 0.45f * c.width);
        // One label serves two faces: alone for a playable song, and beside the video icon.
        m_playLabel = MultiLangLabelTTF::create("btn_play", 37, engine::Color3B(255, 255, 255));
        if (m_playLabel != nullptr) {
            m_playLabel->setName("play");
            m_playLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
            m_playLabel->setPosition(c.width / 2, c.height / 2);
            button->addChild(m_playLabel, 1);
        }
        // The atlas starts at "0", so the price must be a plain number without a sign.
        m_priceLabel = engine::LabelAtlas::create(std::to_string(m_record->getUnlockVal()),
                                                  "img/number/dialog_confirm_val.png", 23, 34, '0');
        m_priceLabel->setName("price");
        m_priceLabel->setColor(engine::Color3B(255, 255, 255));
        m_priceLabel->setAnchorPoint(Vec2(0, 0.5f));
        m_priceLabel->setPosition(c.width / 2, c.height / 2);
        button->addChild(m_priceLabel, 1);
    }
    // Needs the icons and labels made above; it does nothing when there was no confirm button to
    // hold them.
    updateButtonView();
    SongManager::getInstance()->playSong(m_record->getID());
}

// Hides every piece of the button, then shows the ones for the current song, because the same
// button is reused as the user steps between songs.
void UnlockSongDialog::updateButtonView() {
    engine::ui::Button* button = getConfirmBtn();
    // The price label is the last piece buildContent makes, so once it exists the icons exist too
    // and are used below without a check. The play label can still be null.
    if (button == nullptr || m_priceLabel == nullptr || m_record == nullptr) {
        return;
    }
    // The casts give the list a single element type, which the loop over a braced list requires.
    for (engine::Node* node :
         {static_cast<engine::Node*>(m_playLabel), static_cast<engine::Node*>(m_videoIcon),
          static_cast<engine::Node*>(m_diamondIcon), static_cast<engine::Node*>(m_goldIcon),
          static_cast<engine::Node*>(m_priceLabel)}) {
        if (node != nullptr) {
            node->setVisible(false);
        }
    }
    const float half = button->getContentSize().width / 2;
    // The price's width depends on its digits, so reset must set the new price before it calls
    // updateButtonView.
    const float n = m_priceLabel->getContentSize().width;
    const float p = m_playLabel != nullptr ? m_playLabel->getContentSize().width : 0;
    // A playable song shows "play" whatever its unlock type, so this test comes before the switch.
    if (m_record->isAvailableForPlay()) {
        if (m_playLabel != nullptr) {
            m_playLabel->setPositionX(half);
            m_playLabel->setVisible(true);
        }
        return;
    }
    // Icon, a 10-point gap and the price (or "play") are centred together;
    // the icons are anchored at their right edge.
    auto showPrice = [&](engine::Sprite* icon) {
        const float g = icon->getContentSize().width;
        // Example: half = 150, an icon of 40 and a price of 60 give (40 - 60) / 2 = -10. The
        // icon's right edge lands at 135 and the price's left edge at 145, so the pair spans 95 to
        // 205, centred on 150.
        icon->setPositionX((g - n) / 2 + half - 5);
        icon->setVisible(true);
        m_priceLabel->setPositionX((g - n) / 2 + half + 5);
        m_priceLabel->setVisible(true);
    };
    switch (m_record->getUnlockType()) {
        case SONG_UNLOCK_GOLD:
            showPrice(m_goldIcon);
            break;
        case SONG_UNLOCK_DIAMOND:
            showPrice(m_diamondIcon);
            break;
        case SONG_UNLOCK_VIDEO: {
            const float v = m_videoIcon->getContentSize().width;
            m_videoIcon->setPositionX((v - p) / 2 + half - 10);
            m_videoIcon->setVisible(true);
            if (m_playLabel != nullptr) {
                // The play label is anchored at its middle, so it needs half its own width on top
                // of the 10-point gap: with the icon ending at 120 and a label of 80, its centre
                // is 170 and its left edge 130.
                m_playLabel->setPositionX(m_videoIcon->getPositionX() + p / 2 + 10);
                m_playLabel->setVisible(true);
            }
            break;
        }
        // Other unlock types leave the button without icon or text.
        default:
            break;
    }
}

// The click sounds on each press, but without a neighbouring song the dialog keeps the current one
// and its preview isn't restarted.
void UnlockSongDialog::step(bool forward) {
    SongManager::getInstance()->playClickEffect();
    if (m_record == nullptr) {
        return;
    }
    SongRecordModel* other =
        SongRecordManager::getInstance()->getNextSong(m_record->getID(), forward);
    if (other == nullptr) {
        return;
    }
    // Swapped before reset, which reads all it shows from m_record.
    m_record = other;
    reset();
}

void UnlockSongDialog::onLastCallback(engine::Ref*) {
    step(false);
}

void UnlockSongDialog::onNextCallback(engine::Ref*) {
    step(true);
}

void UnlockSongDialog::reset() {
    if (m_record == nullptr) {
        return;
    }
    if (m_titleLabel != nullptr) {
        // The text is set before the fitting below, which has to work on the new title's width.
        m_titleLabel->setString(m_record->getTitle());
    }
    qel_FitWidth(m_titleLabel, m_titleRoom);
    if (m_priceLabel != nullptr) {
        m_priceLabel->setString(std::to_string(m_record->getUnlockVal()));
    }
    updateButtonView();
    SongManager::getInstance()->playSong(m_record->getID());
}

// The exchange goes onto the scene rather than into this dialog, which stays open so that the user
// can confirm again afterwards.
void UnlockSongDialog::openExchange(bool diamondFace) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    PurchaseDialog* exchange =
        PurchaseDialog::create(diamondFace ? PURCHASE_DIAMOND : PURCHASE_GOLD);
    if (scene == nullptr || exchange == nullptr) {
        return;
    }
    exchange->setName(diamondFace ? "purchase_diamond" : "purchase_gold");
    scene->addChild(exchange, 101);
}

void UnlockSongDialog::onConfirmClick(engine::Ref* sender) {
    SongRecordModel* record = m_record;
    // Without a record this is false, so both special cases are skipped and the click goes
    // straight to the base class.
    const bool locked = record != nullptr && !record->getIsUnlcoked();
    if (locked && record->getUnlockType() == SONG_UNLOCK_VIDEO) {
        // The callback runs only when a rewarded ad is ready; otherwise the user gets an alert and
        // the song's state is left alone.
        if (CAdsDelegate::getInstance()->isRewardedAdLoaded()) {
            // The dialog stays open: it offers "play" once the video was watched.
            if (confirmCallback()) {
                // Called through a local copy, which outlasts any change the call makes to the
                // dialog's own callback.
                DialogCallback callback = confirmCallback();
                callback(this);
            }
        } else {
            CPlatformDelegate::getInstance()->doAlert(getLocalString("video_not_available"));
        }
        // Taken in both video cases, so the base class's confirm handling is never reached for a
        // locked video song.
        return;
    }
    // The balance matters only if there is a callback to carry out the purchase and the song can't
    // be played already.
    if (locked && confirmCallback() && !record->isAvailableForPlay()) {
        GameData* data = GameData::getInstance();
        if (record->getUnlockType() == SONG_UNLOCK_DIAMOND &&
            data->getDiamondNum() < record->getUnlockVal()) {
            openExchange(true);
            return;
        }
        if (record->getUnlockType() == SONG_UNLOCK_GOLD &&
            data->getGoldNum() < record->getUnlockVal()) {
            openExchange(false);
            return;
        }
    }
    // Reached for unlocked or playable songs, for a sufficient balance, and when no confirm
    // callback is set.
    BaseDialog::onConfirmClick(sender);
}
