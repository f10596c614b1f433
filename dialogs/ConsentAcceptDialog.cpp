// The consent dialog: "img/consent/bg.png" popped in at the panel height,
// its texts in the current language's font, the accept and privacy buttons.
#include "dialogs/ConsentAcceptDialog.h"

#include <algorithm>

#include "app/GameData.h"
#include "app/GameSettings.h"
#include "dialogs/BaseDialog.h"
#include "dialogs/MySprite.h"
#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "gui/qelSprite.h"
#include "language/MultiLanguageManager.h"
#include "platform/CPlatformDelegate.h"

namespace {

constexpr float kPanelMargin = 10;  // the panel picture's shadow room on each side
constexpr float kButtonInset = 14;  // room between the panel's edge and a button

// A text label of key in the current language's font.
engine::Label* makeLabel(const char* key, float size, engine::Size box, engine::TextHAlignment h,
                         engine::TextVAlignment v) {
    // The result may be null: the title and description are tested where they are made, and
    // addCaption tests the captions.
    return engine::Label::createWithTTF(getLocalString(key),
                                        MultiLanguageManager::getInstance()->getLanguageFont(),
                                        size, box, h, v);
}

// Puts a caption at the middle of a button.
void addCaption(engine::Node* button, engine::Label* caption) {
    // Either argument may be null, since callers pass makeLabel's result straight in; a caption
    // that could not be made leaves the button without text.
    if (button == nullptr || caption == nullptr) {
        return;
    }
    const engine::Size size = button->getContentSize();
    caption->setPosition(size.width * 0.5f, size.height * 0.5f);
    button->addChild(caption, 1);
}

}  // namespace

// Returns an autoreleased dialog, so the caller must add it to a parent or retain it before the
// pool drains. If init fails, the object is not in the pool yet and is deleted directly.
ConsentAcceptDialog* ConsentAcceptDialog::create() {
    auto* dialog = new ConsentAcceptDialog();
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

void ConsentAcceptDialog::initView() {
    // Runs before the panel is added, so whatever the base adds at the same z-order is drawn
    // beneath the panel.
    NinePNGBaseDialog::initView();
    const engine::Size win = engine::Director::getInstance()->getVisibleSize();

    m_panel = qel_CreateSprite("img/consent/bg.png");
    // The same 0.54 as kPanelY in BaseDialog.cpp, which is local to that file; change both to keep
    // the panels at one height.
    m_panel->setPosition(win.width * 0.5f, win.height * 0.54f);
    addChild(m_panel);
    runDialogPopIn(m_panel);
    const engine::Size bg = m_panel->getContentSize();

    if (engine::Label* title =
            makeLabel("consent_title", 35, engine::Size(0, 0), engine::TextHAlignment::CENTER,
                      engine::TextVAlignment::TOP)) {
        title->setName("title");
        title->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        title->setPosition(bg.width * 0.5f, bg.height * 0.88f);
        m_panel->addChild(title);
    }

    if (engine::Label* desc =
            makeLabel("consent_desc", 32, engine::Size(400, 200), engine::TextHAlignment::LEFT,
                      engine::TextVAlignment::CENTER)) {
        desc->setName("desc");
        desc->setTextColor(engine::Color4B(37, 151, 220, 255));
        // Fixed panel coordinates, unlike the title's fractions: a background picture of another
        // size moves the title and the accept button but not this text.
        desc->setPosition(472, 250);
        m_panel->addChild(desc);
    }

    MySprite* accept = MySprite::createWithSpriteFrameName(
        "consent/accept.png", [this](engine::Ref* sender) { onAcceptClicked(sender); },
        CLICK_EFFECT_SHRINK);
    if (accept != nullptr) {
        accept->setName("accept");
        accept->setPosition(bg.width * 0.5f, bg.height * 0.113f);
        m_panel->addChild(accept);
        addCaption(accept, makeLabel("consent_accept", 30, engine::Size(0, 0),
                                     engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP));
    }

    MySprite* privacy = MySprite::createWithSpriteFrameName(
        "consent/songbook.png", [this](engine::Ref* sender) { openPrivacyUrl(sender); },
        CLICK_EFFECT_SHRINK);
    if (privacy != nullptr) {
        privacy->setName("privacy");
        // Its left edge stands clear of the panel's edge (the picture keeps
        // kPanelMargin of room for the shadow around the panel).
        const float half = privacy->getContentSize().width * 0.5f;
        // The inset sum is 10 + 14 = 24, so 72 holds while half is at most 48, a picture up to 96
        // wide. At width 120, half is 60 and x becomes 84, which keeps the left edge at 24.
        privacy->setPosition(std::max(72.0f, kPanelMargin + kButtonInset + half), 340);
        m_panel->addChild(privacy);
        addCaption(privacy,
                   makeLabel("consent_private", 14, engine::Size(124, 60),
                             engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER));
    }

    CPlatformDelegate::getInstance()->doEventByName("consent_show");
}

// The flag is stored before the event and the callback, so a second tap, or a callback that leads
// back here, returns at the check and nothing is reported or run twice. The callback comes before
// closeDialog and receives a dialog that is still open.
void ConsentAcceptDialog::onAcceptClicked(engine::Ref*) {
    GameData* data = GameData::getInstance();
    if (data->getConsentDialogAccepted()) {
        return;
    }
    data->setConsentDialogAccepted(true);
    CPlatformDelegate::getInstance()->doEventByName("consent_accept");
    if (m_onConfirmCallback) {
        // Calling a copy keeps the running function alive if it replaces m_onConfirmCallback.
        DialogCallback callback = m_onConfirmCallback;
        callback(this);
    }
    closeDialog();
}

// Leaves the consent flag alone and the dialog open, so the player can still accept after reading
// the page.
void ConsentAcceptDialog::openPrivacyUrl(engine::Ref*) {
    CPlatformDelegate::getInstance()->doEventByName("consent_link");
    CPlatformDelegate::getInstance()->openWebUrl(GameSettings::getInstance().getPrivacyPolicyUrl());
}
