// TabUiControl: the bar's pieces, the half a touch lies in, and the tap.
#include "screens/TabUiControl.h"

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Touch.h"
#include "engine/base/TouchListening.h"
#include "gui/qelSprite.h"
#include "songs/SongManager.h"

using engine::Vec2;

// Lays out a two-half bar and switches the active index when a tap stays within one half. sideAt
// reduces a touch to a half; onTouchBegan stores it, onTouchMoved compares against it and
// onTouchEnded passes it to ActiveTab. ActiveTab is the one place that moves the highlight and
// tells the owner through the callback. The listener is registered on entering the stage and
// dropped on leaving it.
TabUiControl* TabUiControl::create() {
    auto* control = new TabUiControl();
    if (!control->initControl()) {
        delete control;
        return nullptr;
    }
    control->autorelease();
    return control;
}

TabUiControl::~TabUiControl() {
    removeListener();
}

bool TabUiControl::initControl() {
    if (!initWithSpriteFrameName("menu/bg.png")) {
        return false;
    }
    // The icons are spaced by the window's width, not the picture's, so they keep their distance
    // when the picture is wider than the screen. With a window of 640 and a picture of 800 they
    // stand at x = 240 and x = 560, 160 to each side of the middle.
    const float W = engine::Director::getInstance()->getWinSize().width;
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    auto add = [this](const char* frame, const Vec2& anchor, const Vec2& at) {
        engine::Sprite* piece = qel_CreateSprite(frame);
        piece->setAnchorPoint(anchor);
        piece->setPosition(at);
        addChild(piece);
        return piece;
    };
    m_leftHighlight = add("menu/left.png", Vec2(1, 0), Vec2(w / 2, 0));
    add("menu/music.png", Vec2(0.5f, 0.5f), Vec2(w / 2 - 0.25f * W, h / 2));
    m_rightHighlight = add("menu/right.png", Vec2(0, 0), Vec2(w / 2, 0));
    // Matches the initial index 0 without going through ActiveTab, so creation reports nothing.
    m_rightHighlight->setVisible(false);
    add("menu/setting.png", Vec2(0.5f, 0.5f), Vec2(w / 2 + 0.25f * W, h / 2));
    return true;
}

void TabUiControl::ActiveTab(int index, bool) {
    m_activeIndex = index;
    // A negative index is stored but leaves the highlights as they are and skips the callback.
    if (index < 0) {
        return;
    }
    m_leftHighlight->setVisible(index == 0);
    m_rightHighlight->setVisible(index != 0);
    if (m_tabCallback) {
        m_tabCallback(index);
    }
}

int TabUiControl::sideAt(const Vec2& worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    const engine::Size& size = getContentSize();
    if (!engine::Rect(0, 0, size.width, size.height).containsPoint(local)) {
        return -1;
    }
    // The middle line belongs to the right half: with a width of 800, x = 399 gives 0 and 400
    // gives 1.
    return local.x >= size.width / 2 ? 1 : 0;
}

void TabUiControl::initListener() {
    if (m_listener != nullptr) {
        return;
    }
    // The bar lies over the song list: a tap on it is for the bar alone.
    m_listener = engine::listenToTouches(this, true, &TabUiControl::onTouchBegan,
                                         &TabUiControl::onTouchMoved, &TabUiControl::onTouchEnded,
                                         &TabUiControl::onTouchCancelled);
}

bool TabUiControl::onTouchBegan(engine::Touch* touch) {
    const int side = sideAt(touch->getLocation());
    if (side < 0) {
        return false;
    }
    m_pressedSide = side;
    m_isCancelled = false;
    return true;
}

void TabUiControl::onTouchMoved(engine::Touch* touch) {
    if (m_isCancelled) {
        return;
    }
    // Leaving the bar gives -1, which never equals a pressed side, so one test covers both
    // crossing over and leaving.
    if (sideAt(touch->getLocation()) != m_pressedSide) {
        m_isCancelled = true;
    }
}

void TabUiControl::onTouchEnded(engine::Touch*) {
    if (m_isCancelled) {
        return;
    }
    // Any index but 0 counts as the right tab, as it does for the highlights: with 2 stored, a tap
    // on the left switches to 0 and one on the right only clicks.
    const bool otherTab = m_pressedSide == 1 ? m_activeIndex == 0 : m_activeIndex != 0;
    if (otherTab) {
        ActiveTab(m_pressedSide);
    }
    SongManager::getInstance()->playClickEffect();
}

void TabUiControl::onTouchCancelled(engine::Touch*) {
    m_isCancelled = true;
}

void TabUiControl::removeListener() {
    if (m_listener == nullptr) {
        return;
    }
    // Taken out of the dispatcher first, then the bar's own reference is given up; the null
    // pointer lets a later onEnter register anew.
    getEventDispatcher()->removeEventListener(m_listener);
    m_listener->release();
    m_listener = nullptr;
}

void TabUiControl::onEnter() {
    Sprite::onEnter();
    initListener();
}

void TabUiControl::onExit() {
    removeListener();
    Sprite::onExit();
}
