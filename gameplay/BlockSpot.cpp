// The flash node of a long tile's hold (see BlockSpot.h).
#include "gameplay/BlockSpot.h"

#include <algorithm>
#include <cmath>

#include "app/GameData.h"
#include "progression/ThemeManager.h"

namespace {

// Plays the flash from a clock: startSpot puts the pictures at their starting look and zeroes the
// clock, and update works out scale and opacity from the time elapsed. Nothing is accumulated from
// frame to frame except that clock, so a long frame lands on the end state.
constexpr float kScaleSeconds = 0.2f;  // both pictures reach their end scale
constexpr float kFadeSeconds = 0.3f;   // picture 2 is gone

engine::Sprite* themedFrame(const char* pattern) {
    char name[96];
    snprintf(name, sizeof name, pattern, ThemeManager::getInstance()->getThemeStr().c_str());
    return engine::Sprite::createWithSpriteFrameName(name);
}

}  // namespace

BlockSpot* BlockSpot::create() {
    auto* spot = new (std::nothrow) BlockSpot();
    if (spot && spot->init()) {
        spot->autorelease();
        return spot;
    }
    delete spot;
    return nullptr;
}

bool BlockSpot::init() {
    if (!Sprite::init()) {
        return false;
    }
    const float side = 0.5f * GameData::getInstance()->getBlockUnitWidth();
    setContentSize(engine::Size(side, side));
    const engine::Vec2 centre(0.5f * side, 0.5f * side);
    m_inner = themedFrame("block_%s_light_spot_1.png");
    m_outer = themedFrame("block_%s_light_spot_2.png");
    m_inner->setName("spot_1");
    m_outer->setName("spot_2");
    for (auto* picture : {m_inner, m_outer}) {
        picture->setPosition(centre);
        addChild(picture);
    }
    setVisible(false);
    return true;
}

void BlockSpot::onEnter() {
    Sprite::onEnter();
    scheduleUpdate();
}

void BlockSpot::onExit() {
    unscheduleUpdate();
    // Leaving the stage drops a running burst, so it does not carry on when the node comes back;
    // the pictures keep their last look until startSpot or reset.
    m_bursting = false;
    Sprite::onExit();
}

void BlockSpot::startSpot() {
    setVisible(true);
    m_outer->setOpacity(255);
    m_inner->setScale(1.0f);
    m_outer->setScale(1.0f);
    m_elapsed = 0.0f;
    m_bursting = true;
}

void BlockSpot::reset() {
    setVisible(false);
    m_bursting = false;
    m_elapsed = 0.0f;
    for (auto* picture : {m_inner, m_outer}) {
        if (picture) {
            picture->setScale(1.0f);
            picture->setOpacity(255);
        }
    }
}

void BlockSpot::update(float dt) {
    if (!m_bursting) {
        return;
    }
    m_elapsed += dt;
    // At 0.1 s grow is 0.5 and fade a third: picture 1 is at scale 0.505, picture 2 at 2.0 with
    // opacity 170. From 0.2 to 0.3 s the scales hold and the fade goes on.
    const float grow = std::min(m_elapsed / kScaleSeconds, 1.0f);
    const float fade = std::min(m_elapsed / kFadeSeconds, 1.0f);
    m_inner->setScale(1.0f + (0.01f - 1.0f) * grow);
    m_outer->setScale(1.0f + (3.0f - 1.0f) * grow);
    m_outer->setOpacity(static_cast<uint8_t>(std::lround(255.0f * (1.0f - fade))));
    if (fade >= 1.0f) {
        // The node stays visible after a burst, with picture 2 fully transparent and picture 1 at
        // a hundredth of its size.
        m_bursting = false;
    }
}
