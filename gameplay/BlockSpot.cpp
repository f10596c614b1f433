// The flash node of a long tile's hold (see BlockSpot.h).
#include "gameplay/BlockSpot.h"

#include <algorithm>
#include <cmath>

#include "app/GameData.h"
#include "progression/ThemeManager.h"

namespace {

constexpr float kScaleSeconds = 0.2f;  // both pictures reach their end scale
constexpr float kFadeSeconds = 0.3f;   // picture 2 is gone

// The pattern needs exactly one %s, which takes the theme string.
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
    inner_ = themedFrame("block_%s_light_spot_1.png");
    outer_ = themedFrame("block_%s_light_spot_2.png");
    for (auto* picture : {inner_, outer_}) {
        // A missing picture leaves its member null and the burst runs with the other one, hence
        // the null checks in startSpot and update.
        if (!picture) {
            continue;
        }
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

// Drops a running burst, so a node that re-enters stays still until the next startSpot.
void BlockSpot::onExit() {
    unscheduleUpdate();
    bursting_ = false;
    Sprite::onExit();
}

// A call during a burst starts it over, as everything update changes is reset.
void BlockSpot::startSpot() {
    setVisible(true);
    if (outer_) {
        outer_->setOpacity(255);
    }
    if (inner_) {
        inner_->setScale(1.0f);
    }
    if (outer_) {
        outer_->setScale(1.0f);
    }
    elapsed_ = 0.0f;
    bursting_ = true;
}

void BlockSpot::update(float dt) {
    if (!bursting_) {
        return;
    }
    elapsed_ += dt;
    // Both fractions stop at 1, so a long frame cannot push the opacity below 0 before the cast.
    // At 0.1 s grow is 0.5 and fade 1/3: the inner scale is 0.505, the outer 2.0 and the opacity
    // 170.
    const float grow = std::min(elapsed_ / kScaleSeconds, 1.0f);
    const float fade = std::min(elapsed_ / kFadeSeconds, 1.0f);
    if (inner_) {
        inner_->setScale(1.0f + (0.01f - 1.0f) * grow);
    }
    if (outer_) {
        outer_->setScale(1.0f + (3.0f - 1.0f) * grow);
        outer_->setOpacity(static_cast<uint8_t>(std::lround(255.0f * (1.0f - fade))));
    }
    // Fading takes longer than scaling, so both are done here; the node itself stays visible.
    if (fade >= 1.0f) {
        bursting_ = false;
    }
}
