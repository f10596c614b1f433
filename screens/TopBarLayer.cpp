// TopBarLayer: layout of the two counter boxes, the change animation and the
// exchange dialog openers.
#include "screens/TopBarLayer.h"

#include <string>

#include "app/GameData.h"
#include "dialogs/MySprite.h"
#include "engine/2d/ActionInstant.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/LabelAtlas.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/NotificationCenter.h"
#include "gui/qelSprite.h"
#include "screens/CCInt.h"
#include "screens/PurchaseDialog.h"
#include "songs/SongManager.h"

using engine::Vec2;

namespace {

// Shows two currency counts read from GameData and keeps them current through notifications. init
// builds the boxes with fillBox, fills in the counts with updateView and then subscribes; from
// there each posted change runs through its observer into animateChange. Taps on a box take the
// other path, through its callback to openExchange, which puts a dialog on the running scene. The
// boxes are independent: if one can't be created, its label stays null and the code for it is
// skipped.
engine::LabelAtlas* makeCounter(const std::string& text) {
    return engine::LabelAtlas::create(text, TopBarLayer::kDigits, 19, 30, '.');
}

// Opens a face of the exchange dialog on the running scene.
void openExchange(PURCHASE_TYPE type, const char* name) {
    // The click sounds even when no dialog can be opened.
    SongManager::getInstance()->playClickEffect();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    PurchaseDialog* dialog = PurchaseDialog::create(type);
    if (scene == nullptr || dialog == nullptr) {
        return;
    }
    // The name tells the two faces apart among the scene's children.
    dialog->setName(name);
    scene->addChild(dialog, 101);
}

}  // namespace

TopBarLayer* TopBarLayer::create() {
    auto* bar = new TopBarLayer();
    if (!bar->init()) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

TopBarLayer::~TopBarLayer() {
    // The observers' lambdas hold a bare pointer to this bar, so they must not outlive it.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

bool TopBarLayer::init() {
    if (!Node::init()) {
        return false;
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setContentSize(engine::Size(win.width, 0.054f * win.height));
    // Half of the bar's height, which puts the boxes on its middle line: a window 1000 high gives
    // a bar of 54 and a = 27.
    const float a = 0.027f * win.height;

    m_diamondBox = MySprite::createWithSpriteFrameName(
        "top/gold_bg.png", [this](engine::Ref* sender) { onDiamondCallback(sender); },
        CLICK_EFFECT_NONE);
    if (m_diamondBox != nullptr) {
        m_diamondBox->setName("diamond_box");
        m_diamondBox->setAnchorPoint(Vec2(1, 0.5f));
        m_diamondBox->setPosition(0.966f * win.width, a);
        addChild(m_diamondBox);
        m_diamondLabel = fillBox(m_diamondBox, "top/diamond.png");
    }
    m_goldBox = MySprite::createWithSpriteFrameName(
        "top/gold_bg.png", [this](engine::Ref* sender) { onGoldCallback(sender); },
        CLICK_EFFECT_NONE);
    if (m_goldBox != nullptr) {
        m_goldBox->setName("gold_box");
        m_goldBox->setAnchorPoint(Vec2(1, 0.5f));
        // Both boxes are anchored at their right edge, so the gold box ends 40 points left of the
        // diamond box. In a window 1000 wide with a diamond box of 200, the right edges are at 966
        // and 726; without a diamond box the gold one ends at 926.
        const float diamondWidth =
            m_diamondBox != nullptr ? m_diamondBox->getContentSize().width : 0;
        m_goldBox->setPosition(0.966f * win.width - diamondWidth - 40, a);
        addChild(m_goldBox);
        m_goldLabel = fillBox(m_goldBox, "top/gold.png");
    }
    // Replaces the "0" that fillBox puts in each label, so the bar shows real counts before any
    // notification arrives.
    updateView();

    auto* center = engine::NotificationCenter::getInstance();
    center->addObserver(
        this, [this](engine::Ref* value) { onDiamondUpdated(value); }, kDiamondUp);
    center->addObserver(
        this, [this](engine::Ref* value) { onGoldUpdated(value); }, kGoldUp);
    return true;
}

engine::LabelAtlas* TopBarLayer::fillBox(MySprite* box, const char* icon) {
    const engine::Size size = box->getContentSize();
    engine::Sprite* iconSprite = qel_CreateSprite(icon);
    // Placed at x = 0 with the sprite's default centre anchor, the icon hangs half outside the
    // box.
    iconSprite->setPosition(0, size.height / 2);
    box->addChild(iconSprite, 1);
    engine::Sprite* plus = qel_CreateSprite("top/add.png");
    plus->setAnchorPoint(Vec2(1, 0.5f));
    plus->setPosition(size.width - 5, size.height / 2);
    box->addChild(plus, 1);
    engine::LabelAtlas* label = makeCounter("0");
    label->setName("count");
    label->setPosition(size.width / 2, size.height / 2);
    box->addChild(label, 1);
    return label;
}

void TopBarLayer::updateView() {
    GameData* data = GameData::getInstance();
    if (m_diamondLabel != nullptr) {
        m_diamondLabel->setString(std::to_string(data->getDiamondNum()));
    }
    if (m_goldLabel != nullptr) {
        m_goldLabel->setString(std::to_string(data->getGoldNum()));
    }
}

// The shown count comes from the caller, not from adding up changes, so a missed post can't make
// the label drift. The posted value only feeds the floating text.
void TopBarLayer::animateChange(engine::Ref* value, MySprite* box, engine::LabelAtlas* label,
                                int count) {
    if (box == nullptr || label == nullptr) {
        return;
    }
    auto* change = dynamic_cast<CCInt*>(value);
    // Set before the type check, so a post without a CCInt still refreshes the number and only
    // goes without animation.
    label->setString(std::to_string(count));
    if (change == nullptr) {
        return;
    }
    const int v = change->getValue();
    // A change of 250 is written ".250" and one of -30 "/30"; a change of 0 gives no floating text
    // but still pulses the label.
    if (v != 0) {
        // "." and "/" are the atlas's plus and minus signs.
        const std::string text = v > 0 ? "." + std::to_string(v) : "/" + std::to_string(-v);
        engine::LabelAtlas* floating = makeCounter(text);
        floating->setName("change");
        floating->setScale(0.7f);
        floating->setAnchorPoint(Vec2(0.5f, 0.5f));
        // The label and the floating text are both children of the box, so the label's position
        // can be used directly; the text starts 30 points below it.
        floating->setPosition(label->getPosition() - Vec2(0, 30));
        box->addChild(floating, 2);
        // The text rises 10 points in the first second, rests for half a second and then removes
        // itself. Quick changes each get their own text.
        floating->runAction(
            engine::Spawn::create(engine::MoveBy::create(1.0f, Vec2(0, 10)),
                                  engine::Sequence::create(engine::DelayTime::create(1.5f),
                                                           engine::RemoveSelf::create(), nullptr),
                                  nullptr));
    }
    // Two steps of 0.1 s: to full size, then to 0.9, where the label rests.
    label->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.0f),
                                              engine::ScaleTo::create(0.1f, 0.9f), nullptr));
}

void TopBarLayer::onDiamondUpdated(engine::Ref* value) {
    // The count is read here, at the time of the post, so GameData must already hold the new
    // balance when "diamond_up" is sent; the same goes for gold.
    animateChange(value, m_diamondBox, m_diamondLabel, GameData::getInstance()->getDiamondNum());
}

void TopBarLayer::onGoldUpdated(engine::Ref* value) {
    animateChange(value, m_goldBox, m_goldLabel, GameData::getInstance()->getGoldNum());
}

void TopBarLayer::onDiamondCallback(engine::Ref*) {
    openExchange(PURCHASE_DIAMOND, "purchase_diamond");
}

void TopBarLayer::onGoldCallback(engine::Ref*) {
    openExchange(PURCHASE_GOLD, "purchase_gold");
}
