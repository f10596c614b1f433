// The quit dialog: the short panel with its sign-in top, a title and the
// yes and no buttons side by side, each with its caption.
#include "dialogs/QuitGameDialog.h"

#include "app/GameData.h"
#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/ui/Button.h"
#include "language/MultiLanguageManager.h"

namespace {

// A centred, top-aligned text label in the current language's font.
engine::Label* makeLabel(const char* key, float size) {
    return engine::Label::createWithTTF(
        getLocalString(key), MultiLanguageManager::getInstance()->getLanguageFont(), size,
        engine::Size(0, 0), engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
}

}  // namespace

QuitGameDialog* QuitGameDialog::create() {
    auto* dialog = new QuitGameDialog();
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->setName("quit_dialog");
    dialog->setBgPNG("img/dialog_bg_short.png");
    dialog->setTopBgPNG("img/dialog_signin_top.png");
    engine::ui::Button* yes =
        engine::ui::Button::create("img/button/relive_dialog_confirm_short_2.png",
                                   "img/button/relive_dialog_confirm_short_2_pressed.png");
    yes->setName("yes");
    dialog->setConfirmBtn(yes);
    dialog->autorelease();
    return dialog;
}

void QuitGameDialog::onEnter() {
    BaseDialog::onEnter();
    GameData::getInstance()->setBannterAdsVisible(true);
    initOwnView();
}

void QuitGameDialog::onExit() {
    GameData::getInstance()->setBannterAdsVisible(false);
    BaseDialog::onExit();
}

void QuitGameDialog::initOwnView() {
    engine::Sprite* panel = getBgSprite();
    const engine::Size size = panel->getContentSize();

    if (engine::Label* title = makeLabel("quit_title", 50)) {
        title->setName("title");
        // White with a deep blue outline: the top's bright burst sits right behind
        // the title, where a light blue text faded into it.
        title->setTextColor(engine::Color4B(255, 255, 255, 255));
        title->enableOutline(engine::Color4B(24, 104, 160, 255), 3);
        title->setPosition(size.width * 0.5f, size.height * 0.64f);
        panel->addChild(title);
    }

    engine::ui::Button* yes = getConfirmBtn();
    const engine::Size button = yes->getContentSize();
    yes->setPosition(engine::Vec2(size.width * 0.25f, size.height * 0.14f));
    if (engine::Label* caption = makeLabel("quit_yes", 30)) {
        caption->setPosition(button.width * 0.5f, button.height * 0.5f);
        yes->addChild(caption, 1);
    }

    m_noButton = engine::ui::Button::create("img/button/relive_dialog_confirm_short.png",
                                            "img/button/relive_dialog_confirm_short_pressed.png");
    m_noButton->setName("no");
    m_noButton->setPosition(engine::Vec2(size.width * 0.75f, size.height * 0.14f));
    m_noButton->addClickEventListener([this](engine::Ref* sender) { onCancelClick(sender); });
    panel->addChild(m_noButton, 1);
    // Both buttons share one size: the caption sits at the middle of either.
    if (engine::Label* caption = makeLabel("quit_no", 30)) {
        caption->setPosition(button.width * 0.5f, button.height * 0.5f);
        m_noButton->addChild(caption, 1);
    }
}
