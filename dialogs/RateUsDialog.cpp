// The rating dialog's pictures, buttons and what its answers record.
#include "dialogs/RateUsDialog.h"

#include "dialogs/RateData.h"
#include "engine/2d/Sprite.h"
#include "engine/ui/Button.h"
#include "gui/qelSprite.h"
#include "language/MultiLangLabelTTF.h"

namespace {

// Decides when to ask for a rating, builds the dialog and records the answer in RateData. The
// caller tests shouldShow first, since create does not check it. The pictures, title and yes
// button are set in init; the stars, the captions and the no button are added in onEnter, once the
// base has run and the panel can be fetched. The two click overrides then write the answer, which
// later shouldShow calls read.
constexpr int kSongsBeforeAsking = 5;  // the sixth song of a day asks
constexpr int kMostRefusals = 2;       // a third refusal stops the asking

// A localised caption centred on a button.
void addCaption(engine::Node* button, const char* key, const engine::Color3B& color) {
    auto* caption = MultiLangLabelTTF::create(key, 35, color);
    if (caption == nullptr) {
        return;
    }
    const engine::Size size = button->getContentSize();
    caption->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    caption->setPosition(size.width * 0.5f, size.height * 0.5f);
    button->addChild(caption, 1);
}

}  // namespace

RateUsDialog* RateUsDialog::create() {
    auto* dialog = new RateUsDialog();
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool RateUsDialog::shouldShow() {
    RateData* rate = RateData::getInstance();
    // The song count must match exactly: a count of 5 asks, but one more song makes it 6 and the
    // question waits for another day that reaches 5. Refusal counts 0, 1 and 2 pass and 3 fails.
    // Nothing is changed here, so the result stays true until an answer or another song.
    return !rate->getIsRateDone() && rate->getIgnoreTimes() <= kMostRefusals &&
           rate->getTodaySongsPlayed() == kSongsBeforeAsking;
}

bool RateUsDialog::init() {
    if (!BaseDialog::init()) {
        return false;
    }
    setName("rate_dialog");
    setBgPNG("img/dialog_bg.png");
    setTopBgPNG("img/dialog_rateus_top.png");
    setTitleLabelTTF(MultiLangLabelTTF::create("dialog_rate_title", 45, engine::Size(580, 120),
                                               engine::TextHAlignment::CENTER,
                                               engine::TextVAlignment::CENTER));
    setConfirmBtn(engine::ui::Button::create("img/button/rateus_yes.png",
                                             "img/button/rateus_yes_pressed.png"));
    return true;
}

void RateUsDialog::onEnter() {
    BaseDialog::onEnter();
    engine::Sprite* panel = getBgSprite();
    if (panel == nullptr) {
        return;
    }
    const engine::Size size = panel->getContentSize();

    engine::Sprite* stars = qel_CreateSprite("rate/five_stars.png");
    stars->setPosition(size.width * 0.5f, size.height * 0.327f);
    panel->addChild(stars);

    if (engine::ui::Button* yes = getConfirmBtn()) {
        yes->setName("yes");
        yes->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // Yes and no mirror each other about the panel's middle, 0.225 of the width to either
        // side: on a panel 1000 wide they sit at 725 and 275.
        yes->setPosition(engine::Vec2(size.width * 0.725f, size.height * 0.09f));
        addCaption(yes, "dialog_rate_yes", engine::Color3B(255, 255, 255));
    }
    auto* no =
        engine::ui::Button::create("img/button/rateus_no.png", "img/button/rateus_no_pressed.png");
    if (no != nullptr) {
        no->setName("no");
        no->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        no->setPosition(engine::Vec2(size.width * 0.275f, size.height * 0.09f));
        no->addClickEventListener([this](engine::Ref* sender) { onCancelClick(sender); });
        panel->addChild(no, 1);
        addCaption(no, "dialog_rate_no", engine::Color3B(159, 165, 255));
    }
}

void RateUsDialog::onConfirmClick(engine::Ref* sender) {
    // The base handles the click first. What follows touches only the shared record and no member
    // of the dialog, so it does not depend on the dialog still being open.
    BaseDialog::onConfirmClick(sender);
    RateData::getInstance()->setIsRateDone(true);
}

void RateUsDialog::onCancelClick(engine::Ref* sender) {
    BaseDialog::onCancelClick(sender);
    // Goes from 2 to 3 on the third refusal, which shouldShow then rejects on later days and after
    // a restart, as the setter stores the count at once.
    RateData::getInstance()->setIgnoreTimes(RateData::getInstance()->getIgnoreTimes() + 1);
}
