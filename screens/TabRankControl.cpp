// TabRankControl: layout of the segments, which pieces each choice shows,
// and the tap that must begin and end in the same third.
#include "screens/TabRankControl.h"

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Touch.h"
#include "engine/base/TouchListening.h"
#include "gui/qelSprite.h"
#include "language/MultiLangLabelTTF.h"
#include "songs/SongManager.h"

using engine::Vec2;

// Builds three equal touch zones out of sprite pieces and turns a tap on one of them into a stored
// rank type and a callback. The constructor only makes an empty object; initWithType lays out the
// pieces and ends by calling updateRankType, which shows the pieces of one segment. A touch passes
// from onTouchBegan, which notes its segment, through onTouchMoved, which can only spoil it, to
// onTouchEnded, which acts on it. m_pressedSegment and m_isCancelled carry the state between those
// calls. The touch listener lives from onEnter to onExit.
TabRankControl* TabRankControl::create(SONG_RANK_TYPE type) {
    auto* control = new TabRankControl();
    if (!control->initWithType(type)) {
        delete control;
        return nullptr;
    }
    control->autorelease();
    return control;
}

TabRankControl::~TabRankControl() {
    removeListener();
}

bool TabRankControl::initWithType(SONG_RANK_TYPE type) {
    m_rankType = type;
    if (!initWithSpriteFrameName("rank/bg.png")) {
        return false;
    }
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    const engine::Color3B white(255, 255, 255);
    // Pieces go in at order 0 and captions at order 1, so a caption is drawn above its segment
    // whichever is added first.
    auto addPiece = [this](const char* frame, const Vec2& anchor, const Vec2& at) {
        engine::Sprite* piece = qel_CreateSprite(frame);
        piece->setAnchorPoint(anchor);
        piece->setPosition(at);
        addChild(piece);
        return piece;
    };
    auto addCaption = [this, &white](const char* key, const Vec2& at) {
        // A caption that can't be created is left out and the bar still works, since no member
        // points to it.
        if (auto* caption = MultiLangLabelTTF::create(key, 35, white)) {
            caption->setAnchorPoint(Vec2(0.5f, 0.5f));
            caption->setPosition(at);
            caption->setName(key);
            addChild(caption, 1);
        }
    };

    // The outer segments are anchored at the bar's ends, so a caption's centre is half a piece
    // width in: a left piece 200 wide puts its caption at x = 100.
    m_left = addPiece("rank/left.png", Vec2(0, 0.5f), Vec2(0, h / 2));
    addCaption("rank_songs", Vec2(m_left->getContentSize().width / 2, h / 2));
    m_leftSelect = addPiece("rank/left_select.png", Vec2(0, 0), Vec2(2, 3));
    m_center = addPiece("rank/center.png", Vec2(0.5f, 0.5f), Vec2(w / 2, h / 2));
    addCaption("rank_chart", Vec2(w / 2, h / 2));
    m_centerSelect = addPiece("rank/center_select.png", Vec2(0.5f, 0), Vec2(w / 2, 3));
    m_right = addPiece("rank/right.png", Vec2(1, 0.5f), Vec2(w, h / 2));
    addCaption("rank_favorite", Vec2(w - m_right->getContentSize().width / 2, h / 2));
    m_rightSelect = addPiece("rank/right_select.png", Vec2(1, 0), Vec2(w - 2, 3));
    // The splits stand on the centre piece's two edges: with a bar 600 wide and a centre piece of
    // 200, at x = 200 and x = 400.
    const float centerHalf = m_center->getContentSize().width / 2;
    m_leftSplit = addPiece("rank/split.png", Vec2(0.5f, 0.5f), Vec2(w / 2 - centerHalf, h / 2));
    m_rightSplit = addPiece("rank/split.png", Vec2(0.5f, 0.5f), Vec2(w / 2 + centerHalf, h / 2));
    m_leftSplit->setName("left_split");
    m_rightSplit->setName("right_split");
    // Must stay last: it uses the segment, select and split pointers without checking them.
    updateRankType(m_rankType);
    return true;
}

void TabRankControl::updateRankType(SONG_RANK_TYPE type) {
    m_rankType = type;
    // An out-of-range type leaves the pieces as they were last shown.
    if (type < SONG_RANK_SONGS || type > SONG_RANK_FAVORITE) {
        return;
    }
    const bool left = type == SONG_RANK_SONGS;
    const bool center = type == SONG_RANK_CHART;
    const bool right = type == SONG_RANK_FAVORITE;
    m_left->setVisible(left);
    m_leftSelect->setVisible(left);
    m_center->setVisible(center);
    m_centerSelect->setVisible(center);
    m_right->setVisible(right);
    m_rightSelect->setVisible(right);
    // The split between the two unselected segments is the one drawn.
    m_leftSplit->setVisible(right);
    // With the chart segment chosen neither split shows, because both border it.
    m_rightSplit->setVisible(left);
}

// Each border belongs to the segment on its right: in a bar 600 wide, x = 199 gives 0, 200 gives
// 1, 399 gives 1 and 400 gives 2.
int TabRankControl::segmentAt(const Vec2& local) const {
    const engine::Size& size = getContentSize();
    if (!engine::Rect(0, 0, size.width, size.height).containsPoint(local)) {
        return -1;
    }
    if (local.x < size.width / 3) {
        return 0;
    }
    return local.x < 2 * size.width / 3 ? 1 : 2;
}

void TabRankControl::initListener() {
    // A second registration would overwrite the only pointer to the first listener, which could
    // then no longer be removed.
    if (m_listener != nullptr) {
        return;
    }
    m_listener = engine::listenToTouches(
        this, true, &TabRankControl::onTouchBegan, &TabRankControl::onTouchMoved,
        &TabRankControl::onTouchEnded, &TabRankControl::onTouchCancelled);
}

bool TabRankControl::onTouchBegan(engine::Touch* touch) {
    const int segment = segmentAt(convertToNodeSpace(touch->getLocation()));
    if (segment < 0) {
        // Refusing the touch leaves it to whatever lies beneath, and no move or end follows for it
        // here.
        return false;
    }
    m_pressedSegment = segment;
    m_isCancelled = false;
    return true;
}

void TabRankControl::onTouchMoved(engine::Touch* touch) {
    if (m_isCancelled) {
        return;
    }
    if (segmentAt(convertToNodeSpace(touch->getLocation())) != m_pressedSegment) {
        // Final for this touch: sliding back to the first segment doesn't revive the tap.
        m_isCancelled = true;
    }
}

void TabRankControl::onTouchEnded(engine::Touch*) {
    if (m_isCancelled) {
        return;
    }
    // The new type is stored and shown before the callback runs, so a callback that asks
    // getRankType gets the new value.
    if (m_pressedSegment != m_rankType) {
        updateRankType(static_cast<SONG_RANK_TYPE>(m_pressedSegment));
    }
    retain();  // the callback may rebuild the page around this control
    if (m_selectCallback) {
        m_selectCallback(this, m_rankType);
    }
    SongManager::getInstance()->playClickEffect();
    // This may destroy the control, so nothing may use a member after it.
    release();
}

void TabRankControl::onTouchCancelled(engine::Touch*) {
    m_isCancelled = true;
}

void TabRankControl::removeListener() {
    if (m_listener == nullptr) {
        return;
    }
    getEventDispatcher()->removeEventListener(m_listener);
    m_listener->release();
    // Clearing the pointer makes the destructor's call harmless after onExit and lets the next
    // onEnter register again.
    m_listener = nullptr;
}

void TabRankControl::onEnter() {
    Sprite::onEnter();
    initListener();
}

void TabRankControl::onExit() {
    removeListener();
    Sprite::onExit();
}
