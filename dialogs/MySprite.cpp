// The touchable sprite: its touch handlers, press effects and factories.
// Relies on the engine's touch dispatch (scene-graph priority), scheduler and
// scale actions.
#include "dialogs/MySprite.h"

#include <cmath>

#include "engine/2d/ActionInterval.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListener.h"
#include "engine/base/Touch.h"
#include "engine/base/TouchListening.h"

namespace {

// Turns a finger press on a picture into a call of a stored callback. The factories load the
// picture, which also sets the touch area, and then enable the sprite; entering the stage
// registers a touch listener and leaving it drops the listener. An accepted touch starts the press
// effect, a move can cancel it, and the release undoes the effect and runs activate, at once for
// grey and through the scheduler otherwise. The held touch id and the cancelled flag carry the
// press from one handler to the next.
constexpr float kPressDuration = 0.05f;   // seconds of the shrink/grow and its undo
constexpr float kActivateDelay = 0.05f;   // seconds from release to the tap (not grey)
constexpr float kDragCancelDistance = 5;  // points along the scrolling axis
constexpr float kShrinkFactor = 0.95f;
constexpr float kGrowFactor = 1.05f;

template <class Init>
MySprite* makeSprite(MySprite* sprite, Init init, const MySprite::ClickCallback& callback,
                     EClickEffect effect) {
    if (!init(sprite)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    sprite->initWithCallback(callback);
    sprite->setClickEffect(effect);
    return sprite;
}

}  // namespace

// A derived type so the factories can reach the protected constructor.
struct MySpriteFactory : MySprite {
    static MySprite* make() { return new MySpriteFactory(); }
};

MySprite* MySprite::create(const std::string& fileName, const ClickCallback& callback,
                           EClickEffect effect) {
    return makeSprite(
        MySpriteFactory::make(), [&](MySprite* s) { return s->initWithFile(fileName.c_str()); },
        callback, effect);
}

MySprite* MySprite::createWithSpriteFrameName(const std::string& frameName,
                                              const ClickCallback& callback, EClickEffect effect) {
    return makeSprite(
        MySpriteFactory::make(), [&](MySprite* s) { return s->initFrameName(frameName); }, callback,
        effect);
}

MySprite::~MySprite() {
    unscheduleAllCallbacks();  // a pending tap is dropped
    stopAllActions();
    if (m_listener) {  // normally gone at onExit
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(m_listener);
        m_listener->release();
        m_listener = nullptr;
    }
    m_callback = nullptr;
}

bool MySprite::initWithFile(const char* fileName) {
    if (fileName == nullptr || !Sprite::initWithFile(std::string(fileName))) {
        return false;
    }
    m_touchAreaSize = getContentSize();
    m_isSwallowTouch = true;
    return true;
}

bool MySprite::initFrameName(const std::string& frameName) {
    if (!Sprite::initWithSpriteFrameName(frameName)) {
        return false;
    }
    m_touchAreaSize = getContentSize();
    m_isSwallowTouch = true;
    return true;
}

void MySprite::initWithCallback(const ClickCallback& callback) {
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_callback = callback;
    m_isEnabled = true;
}

void MySprite::setTouchAreaSizeScale(float f) {
    setTouchAreaSizeScale(f, f);
}

void MySprite::setTouchAreaSizeScale(float fx, float fy) {
    // Scales the content size, not the current touch area, so repeated calls do not add up: a 100
    // x 60 picture with factor 1.5 gets 150 x 90 however often this runs.
    const engine::Size& size = getContentSize();
    m_touchAreaSize = engine::Size(size.width * fx, size.height * fy);
}

void MySprite::setIsSwallowTouch(bool swallow) {
    m_isSwallowTouch = swallow;
    if (m_listener) {
        m_listener->setSwallowTouches(swallow);
    }
}

void MySprite::setVisible(bool visible) {
    Sprite::setVisible(visible);
    // Showing the sprite also enables it, so a caller that wants it visible but disabled must call
    // setEnabled(false) after this.
    m_isEnabled = visible;
}

void MySprite::activate(float) {
    // Checked again here because the sprite may have been disabled or hidden in the delay after
    // the release; the tap is then dropped.
    if (m_isEnabled && m_callback) {
        // The callback may replace itself or remove the sprite (a dialog's
        // close button): keep both alive until the end of the frame.
        ClickCallback callback = m_callback;
        retain();
        autorelease();
        callback(this);
    }
}

void MySprite::restoreOrigin() {
    switch (m_clickEffect) {
        case CLICK_EFFECT_GRAY:
            setColor(engine::Color3B::WHITE);
            break;
        case CLICK_EFFECT_SHRINK:
        case CLICK_EFFECT_GROW:
            // A quick release can come while the press is still scaling, and both actions would
            // then drive the scale together. Other actions running on the sprite stop too.
            stopAllActions();
            runAction(engine::ScaleTo::create(kPressDuration, m_originScale));
            break;
        case CLICK_EFFECT_NONE:
            break;
    }
}

void MySprite::applyPressEffect() {
    switch (m_clickEffect) {
        case CLICK_EFFECT_GRAY:
            setColor(engine::Color3B::GRAY);
            break;
        case CLICK_EFFECT_SHRINK:
        case CLICK_EFFECT_GROW:
            // ScaleTo takes an absolute target, so the scale before the press is kept to return
            // to: from 2.0, shrink goes to 1.9 and grow to 2.1.
            m_originScale = getScale();
            runAction(engine::ScaleTo::create(
                kPressDuration,
                m_originScale *
                    (m_clickEffect == CLICK_EFFECT_SHRINK ? kShrinkFactor : kGrowFactor)));
            break;
        case CLICK_EFFECT_NONE:
            break;
    }
}

void MySprite::onEnter() {
    Sprite::onEnter();
    if (m_listener) {
        return;
    }
    m_listener = engine::listenToTouches(this, m_isSwallowTouch, &MySprite::onTouchBegan,
                                         &MySprite::onTouchMoved, &MySprite::onTouchEnded,
                                         &MySprite::onTouchCancelled);
}

void MySprite::onExit() {
    if (m_listener) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(m_listener);
        // Deferred: leaving the stage may happen inside one of its own callbacks.
        m_listener->autorelease();
        m_listener = nullptr;
    }
    // The removed listener will not report the end of a press under way; a kept id would make
    // onTouchBegan refuse new touches after the sprite enters again.
    m_heldTouchId = -1;
    Sprite::onExit();
}

bool MySprite::isInTouchArea(const engine::Vec2& worldPoint) const {
    engine::Vec2 local = convertToNodeSpace(worldPoint);
    const engine::Size& size = getContentSize();
    // Local coordinates start at the content's lower left corner, so the area is shifted to share
    // its centre: content 100 x 60 with area 150 x 90 starts at (-25, -15) and ends at (125, 75).
    engine::Rect area((size.width - m_touchAreaSize.width) / 2,
                      (size.height - m_touchAreaSize.height) / 2, m_touchAreaSize.width,
                      m_touchAreaSize.height);
    return area.containsPoint(local);
}

bool MySprite::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!m_isEnabled || !m_callback) {
        return false;
    }
    // The count rises only on a release inside the area, so a cancelled press does not use up the
    // single click.
    if (m_isOnlyOnceClick && m_clickCount >= 1) {
        return false;
    }
    // A second finger while one is pressing would remember the shrunken
    // scale as the one to go back to.
    if (m_heldTouchId >= 0) {
        return false;
    }
    m_touchStart = convertToNodeSpace(touch->getLocation());
    if (!isInTouchArea(touch->getLocation())) {
        return false;
    }
    m_isTouchCancelled = false;
    m_heldTouchId = touch->getID();
    applyPressEffect();
    return true;
}

void MySprite::cancelTouch() {
    // Final for this touch: sliding back into the area does not revive it. The held id stays set,
    // so a second finger is still refused until the first one lifts.
    m_isTouchCancelled = true;
    restoreOrigin();
}

void MySprite::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (m_isTouchCancelled) {
        return;
    }
    if (!isInTouchArea(touch->getLocation())) {
        cancelTouch();
        return;
    }
    if (!m_isSwallowTouch) {
        engine::Vec2 point = convertToNodeSpace(touch->getLocation());
        float drag = m_isSwallowVertical ? point.y - m_touchStart.y : point.x - m_touchStart.x;
        // Measured in the sprite's own units: for a press that began at y 20, a move to y 25 is
        // still a tap and y 26 cancels it.
        if (std::fabs(drag) > kDragCancelDistance) {
            cancelTouch();
        }
    }
}

void MySprite::onTouchCancelled(engine::Touch*, engine::Event*) {
    m_heldTouchId = -1;  // the press effect stays as it is
}

void MySprite::onTouchEnded(engine::Touch* touch, engine::Event*) {
    m_heldTouchId = -1;
    if (m_isTouchCancelled) {
        return;
    }
    restoreOrigin();
    if (!isInTouchArea(touch->getLocation())) {
        return;
    }
    ++m_clickCount;  // first: the grey tap's callback may remove the sprite
    if (m_clickEffect == CLICK_EFFECT_GRAY) {
        activate(0);
    } else {
        // The wait is as long as the scale's way back, and the destructor unschedules it, so a
        // destroyed sprite is never called.
        scheduleOnce(schedule_selector(MySprite::activate), kActivateDelay);
    }
}

MySprite* qel_CreateMySprite(const std::string& name, const MySprite::ClickCallback& callback,
                             EClickEffect effect) {
    MySprite* sprite = nullptr;
    // Sheet frames win over files, so a sheet must be loaded before this call or its frame name is
    // tried as a file path.
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
        sprite = MySprite::createWithSpriteFrameName(name, callback, effect);
    } else if (!name.empty()) {
        sprite = MySprite::create(name, callback, effect);
    }
    if (sprite) {
        sprite->setName(name);
    }
    return sprite;
}
