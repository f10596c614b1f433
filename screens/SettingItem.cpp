// The settings row: row picture, icon, title, arrow and descriptions laid
// out along the row's middle line.
#include "screens/SettingItem.h"

#include "engine/2d/SpriteFrame.h"
#include "gui/qelSprite.h"
#include "language/MultiLangLabelTTF.h"

namespace {

constexpr const char* kRowPicture = "img/setting_item_bg.png";
const engine::Color3B kTitleColour(83, 129, 182);

}  // namespace

// Both create() overloads share initRow and differ only in which title member they set. That
// member is set before initRow, which receives the title as a plain node and cannot tell the two
// kinds apart. The other member stays null, and the update methods use that null to ignore the
// wrong kind of title.
SettingItem* SettingItem::create(engine::Sprite* icon, const ClickCallback& action,
                                 MultiLangLabelTTF* title, bool hasArraw,
                                 const engine::Color3B& arrawColor) {
    auto* item = new SettingItem();
    item->m_titleTTF = title;
    if (!item->initRow(icon, action, title, hasArraw, arrawColor)) {
        delete item;
        return nullptr;
    }
    return item;
}

SettingItem* SettingItem::create(engine::Sprite* icon, const ClickCallback& action,
                                 engine::Sprite* title, bool hasArraw,
                                 const engine::Color3B& arrawColor) {
    auto* item = new SettingItem();
    item->m_title = title;
    if (!item->initRow(icon, action, title, hasArraw, arrawColor)) {
        delete item;
        return nullptr;
    }
    return item;
}

// Returns false only before autorelease(), so create() can delete a failed row without the pool
// holding it too. The picture is loaded first because every position below is a fraction of its
// size.
bool SettingItem::initRow(engine::Sprite* icon, const ClickCallback& action, engine::Node* title,
                          bool hasArraw, const engine::Color3B& arrawColor) {
    if (!initWithFile(kRowPicture)) {
        return false;
    }
    autorelease();
    initWithCallback(action);
    setClickEffect(CLICK_EFFECT_SHRINK);
    setIsSwallowTouch(false);  // the page scrolls under a finger that drags on a row
    m_hasArraw = hasArraw;
    m_arrawColor = arrawColor;
    const engine::Size size = getContentSize();

    m_icon = icon;
    if (m_icon != nullptr) {
        m_icon->setAnchorPoint(engine::Vec2(0, 0.5f));
        m_icon->setPosition(0, size.height * 0.5f);
        addChild(m_icon);
    }
    if (title != nullptr) {
        title->setAnchorPoint(engine::Vec2(0, 0.5f));
        title->setPosition(size.width * 0.205f, size.height * 0.5f);
        // The tint is applied to picture titles as well as to text ones.
        title->setColor(kTitleColour);
        addChild(title);
    }
    // The arrow sprite is built only here, from the values given to create().
    if (m_hasArraw) {
        engine::Sprite* arrow = qel_CreateSprite("person/item_arrow.png");
        arrow->setAnchorPoint(engine::Vec2(1, 0.5f));
        arrow->setPosition(size.width * 0.967f, size.height * 0.5f);
        arrow->setColor(m_arrawColor);
        addChild(arrow);
    }
    return true;
}

void SettingItem::addDescription(engine::Sprite* sprite) {
    if (sprite == nullptr) {
        return;
    }
    const engine::Size size = getContentSize();
    // At most one of the two title members is set by create(); a row without either starts its
    // description at half the width.
    engine::Node* title = m_title != nullptr ? static_cast<engine::Node*>(m_title) : m_titleTTF;
    // Scale counts: a title at x 123, 200 wide and scaled to 0.5, gives 123 + 100 + 15 = 238. The
    // value is taken once, at the time of the call.
    const float x = title != nullptr ? title->getPositionX() +
                                           title->getContentSize().width * title->getScaleX() + 15
                                     : size.width * 0.5f;
    sprite->setAnchorPoint(engine::Vec2(0, 0.5f));
    sprite->setPosition(x, size.height * 0.5f);
    addChild(sprite);
}

void SettingItem::updateIcon(engine::SpriteFrame* frame) {
    if (frame != nullptr && m_icon != nullptr) {
        m_icon->setSpriteFrame(frame);
    }
}

void SettingItem::updateTitle(engine::SpriteFrame* frame) {
    if (frame != nullptr && m_title != nullptr) {
        m_title->setSpriteFrame(frame);
    }
}

void SettingItem::updateTitleStringKey(const std::string& key) {
    if (m_titleTTF != nullptr) {
        m_titleTTF->updateView(key);
    }
}
