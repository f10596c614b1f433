// The relive offer: its buttons by offer type, the countdown ring and counter,
// and the one decision it reports.
#include "gameplay/GameReliveDialog.h"

#include <cmath>
#include <cstdio>

#include "app/GameData.h"
#include "engine/2d/LabelAtlas.h"
#include "engine/2d/ProgressTimer.h"
#include "engine/2d/Sprite.h"
#include "engine/ui/Button.h"
#include "gui/qelSprite.h"
#include "language/MultiLangLabelTTF.h"
#include "songs/SongManager.h"

namespace {

const char* const kConfirmPNG = "img/button/relive_dialog_confirm.png";
const char* const kConfirmPressedPNG = "img/button/relive_dialog_confirm_pressed.png";
const char* const kVideoPNG = "img/button/relive_dialog_confirm_short.png";
const char* const kVideoPressedPNG = "img/button/relive_dialog_confirm_short_pressed.png";
const char* const kDiamondPNG = "img/button/relive_dialog_confirm_short_2.png";
const char* const kDiamondPressedPNG = "img/button/relive_dialog_confirm_short_2_pressed.png";
const char* const kTopPNG = "img/dialog_relive_top.png";
const char* const kVideoIcon = "relive/video_icon.png";
const char* const kDiamondIcon = "relive/diamond_icon.png";
const char* const kRingPicture = "relive/count_down_round.png";
// The two atlases start at '0', so they can draw only strings whose characters run on from '0'. A
// minus sign or a decimal point lies before that cell, so the texts must be whole numbers of zero
// or more.
const char* const kPriceAtlas = "img/number/dialog_confirm_val.png";  // 23 x 34 cells from '0'
const char* const kCounterAtlas = "img/number/relive_counter.png";    // 56 x 80 cells from '0'
const char* const kDiamondSound = "audio/bonus_diamond.mp3";
const engine::Color3B kCounterColor(61, 190, 245);
constexpr float kTitleFontSize = 57;
constexpr float kButtonY = 0.1f;   // buttons, fraction of the panel height
constexpr float kRingY = 0.3125f;  // ring and counter, fraction of the panel height

// The result is in the node's own coordinates, which is what a child's setPosition expects; it
// does not depend on where the node stands in its parent.
engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return engine::Vec2(size.width * 0.5f, size.height * 0.5f);
}

}  // namespace

GameReliveDialog* GameReliveDialog::create(GAME_RELIVE_TYPE type) {
    // An enum over int can carry a cast value such as 0 or 4, which the switch in addContent would
    // pass over, leaving an offer with no way to accept it.
    if (type != RELIVE_BOTH && type != RELIVE_VIDEO && type != RELIVE_DIAMOND) {
        return nullptr;
    }
    auto* dialog = new GameReliveDialog(type);
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    // Up to here a failed init is cleaned up by delete. From here the autorelease pool holds the
    // dialog, so the caller must add it to a node or retain it before the pool is drained.
    dialog->autorelease();
    return dialog;
}

bool GameReliveDialog::init() {
    if (!BaseDialog::init()) {
        return false;
    }
    // RELIVE_BOTH gets no confirm button of its own; its two buttons are made in addContent.
    if (m_reliveType != RELIVE_BOTH) {
        setConfirmBtn(engine::ui::Button::create(kConfirmPNG, kConfirmPressedPNG));
    }
    setTopBgPNG(kTopPNG);
    setTitleLabelTTF(
        MultiLangLabelTTF::create("dialog_revive_title", kTitleFontSize, engine::Color3B::WHITE));
    return true;
}

void GameReliveDialog::onEnter() {
    BaseDialog::onEnter();
    // The ring doubles as the mark that the content exists, so entering again adds no second set
    // of buttons.
    if (m_ring == nullptr) {
        addContent();
    }
    // onExit drops the schedule but m_remainingTime survives, so an offer entered again goes on
    // from where it stopped. A decided or expired offer does not start counting again.
    if (!m_isDecided && m_remainingTime > 0) {
        schedule(schedule_selector(GameReliveDialog::countDown));
    }
}

void GameReliveDialog::onExit() {
    unscheduleAllCallbacks();
    BaseDialog::onExit();
}

void GameReliveDialog::addContent() {
    // Called after BaseDialog::onEnter. The panel must exist by now, and its size places
    // everything below as fractions: on a panel 800 wide, the two buttons centre at 200 and 600.
    engine::Node* panel = getBgSprite();
    const engine::Size bg = panel->getContentSize();

    switch (m_reliveType) {
        case RELIVE_BOTH:
            m_videoBtn = engine::ui::Button::create(kVideoPNG, kVideoPressedPNG);
            m_videoBtn->setPosition(engine::Vec2(bg.width * 0.25f, bg.height * kButtonY));
            m_videoBtn->addClickEventListener([this](engine::Ref* b) { onVideoBtnCallback(b); });
            decorateVideo(m_videoBtn);
            m_videoBtn->setName("video");
            panel->addChild(m_videoBtn, 1);

            m_diamondBtn = engine::ui::Button::create(kDiamondPNG, kDiamondPressedPNG);
            m_diamondBtn->setPosition(engine::Vec2(bg.width * 0.75f, bg.height * kButtonY));
            m_diamondBtn->addClickEventListener(
                [this](engine::Ref* b) { onDiamondBtnCallback(b); });
            decorateDiamond(m_diamondBtn);
            m_diamondBtn->setName("diamond");
            panel->addChild(m_diamondBtn, 1);
            break;
        case RELIVE_VIDEO:
            if (getConfirmBtn()) {
                decorateVideo(getConfirmBtn());
            }
            break;
        case RELIVE_DIAMOND:
            if (getConfirmBtn()) {
                decorateDiamond(getConfirmBtn());
            }
            break;
    }

    const engine::Vec2 ringAt(bg.width * 0.5f, bg.height * kRingY);
    m_ring = engine::ProgressTimer::create(qel_CreateSprite(kRingPicture));
    m_ring->setType(engine::ProgressTimer::Type::RADIAL);
    m_ring->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_ring->setPosition(ringAt);
    m_ring->setPercentage(100);
    m_ring->setName("countdown_ring");
    panel->addChild(m_ring);

    // The cast is exact for the starting 5.0 and gives "5", which matches the rounding up that
    // countDown uses afterwards.
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(m_remainingTime));
    m_counter = engine::LabelAtlas::create(text, kCounterAtlas, 56, 80, '0');
    m_counter->setColor(kCounterColor);
    m_counter->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_counter->setPosition(ringAt);
    m_counter->setName("counter");
    panel->addChild(m_counter);
}

void GameReliveDialog::decorateVideo(engine::Node* button) {
    engine::Sprite* icon = qel_CreateSprite(kVideoIcon);
    icon->setPosition(centreOf(button));
    button->addChild(icon, 1);
}

void GameReliveDialog::decorateDiamond(engine::Node* button) {
    engine::Sprite* icon = qel_CreateSprite(kDiamondIcon);
    // The two anchors do the layout: the icon's right edge and the price's left edge meet at the
    // button's centre, whatever the width of either.
    icon->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
    icon->setPosition(centreOf(button));
    button->addChild(icon, 1);

    auto* price =
        engine::LabelAtlas::create(std::to_string(kDiamondPrice), kPriceAtlas, 23, 34, '0');
    price->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    price->setPosition(centreOf(button));
    button->addChild(price, 1);
}

// Runs each frame while the offer is open. Rounding up keeps the digit above 0 until time is
// really out: with 4.2 seconds left the counter reads 5 and the ring stands at 84 percent.
void GameReliveDialog::countDown(float dt) {
    m_remainingTime -= dt;
    if (m_remainingTime > 0) {
        m_counter->setString(std::to_string(static_cast<int>(std::ceil(m_remainingTime))));
        m_ring->setPercentage(m_remainingTime * 100.0f / kCountdownSeconds);
        return;
    }
    m_ring->setPercentage(0);
    unschedule(schedule_selector(GameReliveDialog::countDown));
    // Expiry takes the same path as the close button, so decide also settles a tie between the
    // countdown and a tap.
    onCancelClick(this);
}

// Each way of ending the offer passes through here, and the first one wins. Stopping the countdown
// at the same moment keeps it from dismissing an offer that was just accepted.
bool GameReliveDialog::decide() {
    if (m_isDecided) {
        return false;
    }
    m_isDecided = true;
    unschedule(schedule_selector(GameReliveDialog::countDown));
    return true;
}

void GameReliveDialog::onCancelClick(engine::Ref*) {
    // The run ends once: a second tap on the close button, or the countdown
    // running out while the scene is already leaving, changes nothing.
    if (!dismissCallback() || !decide()) {
        return;
    }
    // The local copy keeps the closure alive for the whole call, even if the callback changes the
    // one the dialog stores.
    DialogCallback callback = dismissCallback();
    callback(this);
}

void GameReliveDialog::onConfirmClick(engine::Ref* sender) {
    if (!confirmCallback()) {
        return;
    }
    // This check comes before decide, so a refused tap uses nothing up: the countdown runs on and
    // the offer can still be dismissed.
    if (m_reliveType == RELIVE_DIAMOND && !GameData::getInstance()->hasEnoughDiamondForRelive()) {
        return;
    }
    if (!decide()) {
        return;
    }
    BaseDialog::onConfirmClick(sender);
}

void GameReliveDialog::onVideoBtnCallback(engine::Ref*) {
    if (!confirmCallback() || !decide()) {
        return;
    }
    // The type must change before the callback runs, because the game scene reads getReliveType
    // inside it to learn which option to carry out.
    m_reliveType = RELIVE_VIDEO;
    DialogCallback callback = confirmCallback();
    callback(this);
    closeDialog();
}

void GameReliveDialog::onDiamondBtnCallback(engine::Ref*) {
    // A diamond relive the player can no longer pay for is not taken.
    if (!confirmCallback() || !GameData::getInstance()->hasEnoughDiamondForRelive()) {
        return;
    }
    if (!decide()) {
        return;
    }
    // The sound waits until the tap has passed both the diamond check and decide, so a refused or
    // repeated tap stays silent.
    SongManager::getInstance()->playEffect(kDiamondSound);
    m_reliveType = RELIVE_DIAMOND;
    DialogCallback callback = confirmCallback();
    callback(this);
    closeDialog();
}
