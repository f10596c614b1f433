// The heart toggle: frame switching and its own touch handling, with a hit
// area half the button's size larger on every side.
#include "screens/LikeButton.h"

#include <cmath>

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListener.h"
#include "engine/base/Touch.h"
#include "songs/SongManager.h"

namespace {
constexpr float kMaxVerticalDrag = 5.0f;  // points a tap may drift up or down
}

LikeButton* LikeButton::create(bool isLike, const std::string& likeFrame,
                               const std::string& likeDisableFrame) {
    auto* button = new LikeButton();
    // The frame names and the state are stored only after the sprite has loaded its first picture.
    // A failed load happens before autorelease, so the button is deleted directly.
    if (!button->initWithSpriteFrameName(isLike ? likeFrame : likeDisableFrame)) {
        delete button;
        return nullptr;
    }
    button->m_likeStr = likeFrame;
    button->m_likeDisableStr = likeDisableFrame;
    button->m_isLike = isLike;
    button->autorelease();
    return button;
}

LikeButton::~LikeButton() {
    removeListener();
}

void LikeButton::updateIsLike(bool like) {
    // setIsLike only stores the flag. Code that calls it alone leaves the old picture showing.
    setIsLike(like);
    setSpriteFrame(like ? m_likeStr : m_likeDisableStr);
}

// Has no effect before onEnter has made the listener, and does not last: initListener starts each
// new listener with swallowing off.
void LikeButton::setSwallowTouches(bool swallow) {
    if (m_listener != nullptr) {
        m_listener->setSwallowTouches(swallow);
    }
}

void LikeButton::initListener() {
    // A second listener would flip the heart twice on one tap.
    if (m_listener != nullptr) {
        return;
    }
    m_listener = engine::EventListenerTouchOneByOne::create();
    // Balanced by the release in removeListener, so m_listener stays valid whatever the dispatcher
    // does with its own reference.
    m_listener->retain();
    m_listener->setSwallowTouches(false);
    m_listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
        return onTouchBegan(t, e);
    };
    m_listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    m_listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    m_listener->onTouchCancelled = [this](engine::Touch*, engine::Event*) { m_isCancelled = true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        m_listener, this);
}

void LikeButton::removeListener() {
    if (m_listener == nullptr) {
        return;
    }
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(m_listener);
    m_listener->release();
    m_listener = nullptr;
}

void LikeButton::onEnter() {
    engine::Sprite::onEnter();
    initListener();
}

void LikeButton::onExit() {
    removeListener();
    engine::Sprite::onExit();
}

bool LikeButton::isInHitArea(const engine::Vec2& local) const {
    const engine::Size size = getContentSize();
    // A 60 by 50 button accepts x from -30 to 90 and y from -25 to 75 in its own coordinates.
    return engine::Rect(-size.width * 0.5f, -size.height * 0.5f, size.width * 2, size.height * 2)
        .containsPoint(local);
}

bool LikeButton::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!isVisible()) {
        return false;
    }
    const engine::Vec2 local = convertToNodeSpace(touch->getLocation());
    if (!isInHitArea(local)) {
        return false;
    }
    m_touchStart = local;
    m_isCancelled = false;
    return true;
}

void LikeButton::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (m_isCancelled) {
        return;
    }
    const engine::Vec2 local = convertToNodeSpace(touch->getLocation());
    // The drift is measured from where the touch began, not from the last move: a touch starting
    // at y = 20 survives y = 25 but not 25.5. Coming back does not revive it.
    if (!isInHitArea(local) || std::fabs(local.y - m_touchStart.y) > kMaxVerticalDrag) {
        m_isCancelled = true;
    }
}

void LikeButton::onTouchEnded(engine::Touch*, engine::Event*) {
    if (m_isCancelled) {
        return;
    }
    updateIsLike(!m_isLike);
    // m_isLike already holds the new state, so the click belongs to taking a like back. The
    // callback comes last and receives the same new state.
    if (!m_isLike) {
        SongManager::getInstance()->playClickEffect();
    }
    if (m_callback) {
        m_callback(this, m_isLike);
    }
}
