// The settings switch: pictures per state, the dot's slide, a swallowing
// touch listener that ignores taps while the dot moves.
#include "screens/Switcher.h"

#include "engine/2d/ActionInstant.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListener.h"
#include "engine/base/Touch.h"

namespace {

const char* trackFrame(SWITCHER_STATUS status) {
    return status == SWITCHER_ON ? "person/switch_bg_enable.png" : "person/switch_bg_disable.png";
}

}  // namespace

Switcher* Switcher::create(SWITCHER_STATUS status) {
    auto* switcher = new Switcher();
    if (!switcher->initWithStatus(status)) {
        delete switcher;
        return nullptr;
    }
    switcher->autorelease();
    return switcher;
}

// Nothing is added to the node until the track picture has loaded, so create() can simply delete a
// switch that failed.
bool Switcher::initWithStatus(SWITCHER_STATUS status) {
    if (!initWithSpriteFrameName(trackFrame(status))) {
        return false;
    }
    m_status = status;
    const engine::Size size = getContentSize();
    // The dot rests at three quarters of the track for on and one quarter for off: 60 and 20 on a
    // track 80 wide.
    m_onX = size.width * 0.75f;
    m_offX = size.width * 0.25f;
    m_dot = engine::Sprite::createWithSpriteFrameName("person/switch_dot.png");
    m_dot->setName("dot");
    m_dot->setPosition(status == SWITCHER_ON ? m_onX : m_offX, size.height * 0.5f);
    addChild(m_dot);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        // Returning false leaves the touch unclaimed, so it is not swallowed and can reach
        // listeners further down.
        if (m_isSwitching || !isInside(touch)) {
            return false;
        }
        m_isCancelled = false;
        return true;
    };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
        if (!isInside(touch)) {
            // Leaving the switch once cancels the tap for good; sliding back in before lifting
            // does not restore it. Only a new touch clears the flag.
            m_isCancelled = true;
        }
    };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        if (!m_isCancelled && isInside(touch)) {
            startSwitch();
        }
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

bool Switcher::isInside(engine::Touch* touch) const {
    // The touch is converted to the switch's own space, so the test holds wherever its parents
    // place or scale it.
    const engine::Vec2 local = convertToNodeSpace(touch->getLocation());
    const engine::Size size = getContentSize();
    return engine::Rect(0, 0, size.width, size.height).containsPoint(local);
}

void Switcher::startSwitch() {
    // Two fingers can both begin before the slide starts; this stops the second one, when lifted,
    // from starting another slide.
    if (m_isSwitching) {
        return;
    }
    m_isSwitching = true;
    // m_status still holds the old state during the 0.2 second slide, so the target is the
    // opposite side.
    const float toX = m_status == SWITCHER_ON ? m_offX : m_onX;
    m_dot->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.2f, engine::Vec2(toX, m_dot->getPositionY())),
        engine::CallFunc::create([this] { finishSwitch(); }), nullptr));
}

// Runs at the end of the slide. The state and track change before the callback, which receives the
// new state as true for on. Touches are refused until the callback has returned, because
// m_isSwitching is cleared last.
void Switcher::finishSwitch() {
    m_status = m_status == SWITCHER_ON ? SWITCHER_OFF : SWITCHER_ON;
    setSpriteFrame(trackFrame(m_status));
    if (m_changedCallback) {
        m_changedCallback(m_status == SWITCHER_ON);
    }
    m_isSwitching = false;
}
