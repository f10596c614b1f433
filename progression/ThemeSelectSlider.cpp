// The theme strip: background scaled like every full-width picture, one
// swatch per listed theme (tagged with its type) and the marker.
#include "progression/ThemeSelectSlider.h"

#include <string>

#include "app/GameConfig.h"
#include "dialogs/MySprite.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "gui/qelSprite.h"
#include "platform/CPlatformDelegate.h"
#include "progression/ThemeManager.h"
#include "songs/SongManager.h"

// Builds the strip once from the theme manager's list and then only reacts to taps. Each swatch
// carries its theme type in its tag, and onColorClicked() reads it back from there, so no separate
// table links swatches to themes. A tap does not change the theme here: it moves the marker and
// hands the type to the callback, and the manager is then asked for the name to report.
ThemeSelectSlider* ThemeSelectSlider::create() {
    auto* slider = new ThemeSelectSlider();
    if (!slider->init()) {
        delete slider;
        return nullptr;
    }
    slider->autorelease();
    return slider;
}

bool ThemeSelectSlider::init() {
    if (!Node::init()) {
        return false;
    }
    const float winWidth = engine::Director::getInstance()->getWinSize().width;

    m_bg = qel_CreateSprite("color/select_bg.png");
    m_bg->setScale(GameConfig::getInstance()->getBgScale());
    const float height = m_bg->getContentSize().height;
    setContentSize(engine::Size(winWidth, height));
    m_bg->setPosition(winWidth * 0.5f, height * 0.5f);
    addChild(m_bg, -1);

    m_status = qel_CreateSprite("color/select_status.png");
    m_status->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    m_status->setPositionY(height * 0.5f + 39);
    addChild(m_status, 1);

    ThemeManager* themes = ThemeManager::getInstance();
    const int count = themes->getThemeCount();
    if (count < 1) {
        // A strip without themes is still valid: it shows the background and the marker, which
        // keeps its default x.
        return true;
    }
    // Centres the whole row: with a window 640 wide and 3 themes, the swatches stand at 320 - 2 x
    // 82 / 2 = 238, then 320 and 402.
    const float firstX = winWidth * 0.5f - (count - 1) * kSwatchSpacing * 0.5f;
    for (int i = 0; i < count; ++i) {
        const int type = themes->getThemeList()[i]->getType();
        MySprite* swatch = MySprite::createWithSpriteFrameName(
            "color/icon_" + std::string(themeTypeName(type)) + ".png",
            [this](engine::Ref* sender) { onColorClicked(sender); }, CLICK_EFFECT_NONE);
        // A swatch that could not be made leaves a gap; the others keep their places because x
        // depends on the list index.
        if (swatch == nullptr) {
            continue;
        }
        swatch->setPosition(firstX + i * kSwatchSpacing, height * 0.5f);
        swatch->setTag(type);
        swatch->setName("swatch_" + std::string(themeTypeName(type)));
        addChild(swatch);
        if (type == themes->getCurrentThemeType()) {
            m_status->setPositionX(swatch->getPositionX());
        }
    }
    return true;
}

void ThemeSelectSlider::setBgVisible(bool visible) {
    m_bg->setVisible(visible);
}

void ThemeSelectSlider::onColorClicked(engine::Ref* sender) {
    auto* swatch = dynamic_cast<engine::Node*>(sender);
    ThemeManager* themes = ThemeManager::getInstance();
    if (swatch == nullptr || swatch->getTag() == themes->getCurrentThemeType()) {
        return;
    }
    SongManager::getInstance()->playClickEffect();
    m_status->setPositionX(swatch->getPositionX());
    // Calling an empty std::function would throw, so a strip without a callback skips this step.
    if (m_themeCallback) {
        m_themeCallback(static_cast<THEME_TYPE>(swatch->getTag()));
    }
    // Sent after the callback, because the name comes from the manager and is the new theme's only
    // once the callback has made it current.
    CPlatformDelegate::getInstance()->doEventByName("theme_select_" + themes->getThemeStr());
}
