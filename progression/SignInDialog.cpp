// SignInDialog: the pulsing rings, the sign-in button and the two reward items.
#include "progression/SignInDialog.h"

#include <string>

#include "app/GameData.h"
#include "engine/2d/ActionInstant.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/LabelAtlas.h"
#include "engine/2d/Sprite.h"
#include "engine/ui/Button.h"
#include "gui/qelSprite.h"
#include "language/MultiLanguageManager.h"

using engine::Vec2;

// Returns an autoreleased dialog, so the caller must add it to the scene or retain it. A dialog
// whose init() fails is deleted here and null is returned.
SignInDialog* SignInDialog::create() {
    auto* dialog = new SignInDialog();
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

SignInDialog::SignInDialog() {
    setBgPNG("img/dialog_bg_short.png");
    setTopBgPNG("img/dialog_signin_top.png");
}

// The content is built on the first enter, not in create(), so that the owner can set the rewards
// in between. Rewards set after that do not change the numbers shown.
void SignInDialog::onEnter() {
    BaseDialog::onEnter();
    GameData::getInstance()->setBannterAdsVisible(true);
    // The banner is switched on at each enter, since onExit() switches it off, but the content
    // below is built only once.
    if (m_isContentBuilt) {
        return;
    }
    m_isContentBuilt = true;
    buildContent();
}

void SignInDialog::onExit() {
    GameData::getInstance()->setBannterAdsVisible(false);
    BaseDialog::onExit();
}

void SignInDialog::startRing() {
    engine::Sprite* top = getTopBgSprite();
    if (top == nullptr) {
        return;
    }
    engine::Sprite* ring = qel_CreateSprite("sign_in_ring.png");
    ring->setName("ring");
    ring->setPosition(top->getContentSize().width / 2, top->getContentSize().height / 2);
    top->addChild(ring, 1);
    // Growing and fading run side by side, both for two seconds, so the ring is fully transparent
    // when it reaches its largest size.
    ring->runAction(engine::ScaleTo::create(2.0f, 1.517f));
    // The faded ring starts its successor and then removes itself, so each chain goes on with one
    // ring at a time and no old rings pile up.
    ring->runAction(engine::Sequence::create(engine::FadeOut::create(2.0f),
                                             engine::CallFunc::create([this] { startRing(); }),
                                             engine::RemoveSelf::create(), nullptr));
}

void SignInDialog::buildContent() {
    engine::Sprite* bg = getBgSprite();
    engine::Sprite* top = getTopBgSprite();
    if (bg == nullptr) {
        return;
    }
    const engine::Size b = bg->getContentSize();
    if (top != nullptr) {
        startRing();
        // Starts a second chain one second after the first. With two-second rings, one chain
        // starts at 0, 2, 4 seconds and the other at 1, 3, 5, so the pulses alternate evenly.
        top->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                                engine::CallFunc::create([this] { startRing(); }),
                                                nullptr));
        const std::string folder = MultiLanguageManager::getInstance()->getCurLanguageString();
        // PLIST makes these names sprite frames rather than files, so the sheet of the current
        // language must be loaded before the dialog enters.
        auto* button =
            engine::ui::Button::create("language/" + folder + "/button/sign_in.png",
                                       "language/" + folder + "/button/sign_in_pressed.png", "",
                                       engine::ui::Widget::TextureResType::PLIST);
        button->setName("sign_in");
        button->setAnchorPoint(Vec2(0.5f, 0.5f));
        button->setPosition(
            Vec2(top->getContentSize().width / 2, top->getContentSize().height / 2));
        button->addClickEventListener([this](engine::Ref* sender) { onConfirmClick(sender); });
        // Order 2 keeps the button above the rings, which are added at order 1.
        top->addChild(button, 2);
    }
    struct Item {
        const char* frame;
        float x;
        int value;
        engine::Color3B color;
        const char* name;
    };
    // The two boxes sit 0.225 of the panel width to the left and right of its middle.
    const Item items[] = {
        {"dialog_gold_item.png", 0.275f, m_goldReward, engine::Color3B(255, 189, 61), "gold"},
        {"dialog_diamond_item.png", 0.725f, m_diamondReward, engine::Color3B(7, 153, 244),
         "diamond"},
    };
    for (const Item& item : items) {
        engine::Sprite* box = qel_CreateSprite(item.frame);
        box->setPosition(item.x * b.width, 0.13f * b.height);
        bg->addChild(box, 1);
        // The atlas is cut into cells of 21 by 25 starting at '0', so '7' takes the eighth cell.
        auto* value = engine::LabelAtlas::create(std::to_string(item.value),
                                                 "img/number/over_gold_val.png", 21, 25, '0');
        value->setName(item.name);
        // Anchored at the right edge, so longer numbers grow to the left from 0.9 of the box
        // width.
        value->setAnchorPoint(Vec2(1, 0.5f));
        value->setPosition(0.9f * box->getContentSize().width, box->getContentSize().height / 2);
        value->setColor(item.color);
        box->addChild(value);
    }
}
