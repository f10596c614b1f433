// The language row: name label, check mark, the tap that changes language.
#include "language/LanguageListItem.h"

#include <cmath>

#include "engine/2d/Label.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListener.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Touch.h"
#include "language/MultiLanguageManager.h"
#include "songs/SongManager.h"

namespace {

// Shows one language as a list row and switches to it when tapped. create stores the type and name
// before init builds the label, check mark and touch listener from them. A touch counts as a tap
// only if it starts and ends on the row without travelling too far vertically. The row does not
// move the check mark itself after a tap: each row listens for the language notification and
// compares its own type with the current one.
constexpr float kDragLimit = 5;  // points of vertical travel before a tap becomes a scroll
const engine::Color3B kNameColour(108, 177, 192);

}  // namespace

// The callback captures this, which is why the destructor has to remove the observer. It is
// registered before init has made the check mark, so refreshCheckMark must cope with a null one.
LanguageListItem::LanguageListItem() {
    engine::NotificationCenter::getInstance()->addObserver(
        this, [this](engine::Ref*) { refreshCheckMark(); }, MultiLanguageManager::kNotifyLanguage,
        nullptr);
}

LanguageListItem::~LanguageListItem() {
    engine::NotificationCenter::getInstance()->removeObserver(
        this, MultiLanguageManager::kNotifyLanguage);
}

// The type and name have to be set before init, which picks the label's text and font from them.
// On failure the new object is released and null returned; on success it is autoreleased, so the
// caller must add or retain it to keep it.
LanguageListItem* LanguageListItem::create(int type, const std::string& displayName) {
    auto* item = new LanguageListItem();
    item->m_languageType = type;
    item->m_languageDisplayName = displayName;
    if (!item->init()) {
        item->release();
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool LanguageListItem::init() {
    // The sprite's own initialisers call init() again, so the frame is set here.
    if (!Sprite::init()) {
        return false;
    }
    engine::SpriteFrame* picture =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("language/item_bg.png");
    // Without its background picture the row is not created at all.
    if (picture == nullptr) {
        return false;
    }
    setSpriteFrame(picture);
    // Read after the frame is set, because the positions below are fractions of the picture's
    // size. At a width of 600 the name starts at 28.2 and the check mark is centred at 561.6.
    const engine::Size size = getContentSize();

    m_nameLabel = engine::Label::createWithTTF(
        m_languageDisplayName, MultiLanguageManager::getInstance()->getLanguageFont(m_languageType),
        40, engine::Size(0, 0), engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
    m_nameLabel->setName("name");
    // Anchored at its left edge, so names of any length start at the same place.
    m_nameLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
    m_nameLabel->setPosition(size.width * 0.047f, size.height * 0.5f);
    m_nameLabel->setColor(kNameColour);
    addChild(m_nameLabel);

    m_checkMark = engine::Sprite::createWithSpriteFrameName("language/item_selected.png");
    m_checkMark->setName("check");
    m_checkMark->setPosition(size.width * 0.936f, size.height * 0.5f);
    addChild(m_checkMark);
    // Sets the first state, as no notification arrives for a language that is already current.
    refreshCheckMark();

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);  // the list still scrolls
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        m_touchStart = convertToNodeSpace(touch->getLocation());
        // Refusing the touch here means its later moves and its end are not delivered to this row.
        if (!isInside(touch)) {
            return false;
        }
        m_isTouchCancelled = false;
        return true;
    };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
        if (m_isTouchCancelled) {
            return;
        }
        const engine::Vec2 at = convertToNodeSpace(touch->getLocation());
        // From a start at y 30, moving to 35 is still a tap and 36 is not. Sideways travel matters
        // only when it leaves the row. Once cancelled, a touch stays cancelled even if the finger
        // comes back.
        if (!isInside(touch) || std::fabs(at.y - m_touchStart.y) > kDragLimit) {
            m_isTouchCancelled = true;
        }
    };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        if (m_isTouchCancelled || !isInside(touch)) {
            return;
        }
        // The click sounds for a tap on the current language too, but the language is changed only
        // if it differs.
        SongManager::getInstance()->playClickEffect();
        MultiLanguageManager* languages = MultiLanguageManager::getInstance();
        if (m_languageType != languages->getCurLanguageType()) {
            languages->changeLanguage(m_languageType);
        }
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

// Works in the row's own coordinates, so the rectangle starts at 0, 0 wherever the list has
// scrolled the row.
bool LanguageListItem::isInside(engine::Touch* touch) const {
    const engine::Vec2 at = convertToNodeSpace(touch->getLocation());
    const engine::Size size = getContentSize();
    return engine::Rect(0, 0, size.width, size.height).containsPoint(at);
}

// Gives an existing row another language without rebuilding it. init must have succeeded, since
// the label is used unchecked.
void LanguageListItem::updateView(int type, const std::string& displayName) {
    m_languageType = type;
    m_languageDisplayName = displayName;
    m_nameLabel->setString(displayName);
    // Each language keeps its own font for its own name.
    m_nameLabel->setFontName(MultiLanguageManager::getInstance()->getLanguageFont(type));
    refreshCheckMark();
}

void LanguageListItem::refreshCheckMark() {
    if (m_checkMark != nullptr) {
        m_checkMark->setVisible(m_languageType ==
                                MultiLanguageManager::getInstance()->getCurLanguageType());
    }
}
