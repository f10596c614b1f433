// Tiles: view by type, touch rectangle, touch-begin logic, second notes, the
// start marker and themes; a long tile's hold is its LongTileHold.
#include "gameplay/BlockNode.h"

#include <cmath>
#include <iterator>

#include "app/GameData.h"
#include "engine/base/Log.h"
#include "gameplay/BlockRow.h"
#include "gameplay/TileFrames.h"
#include "songs/SongManager.h"
#include "songs/SongNoteModel.h"

using engine::Sprite;
using engine::Vec2;

using tileframes::frameSprite;
using tileframes::kZBody;
using tileframes::kZFill;
using tileframes::kZMarker;
using tileframes::retakeFrame;
using tileframes::themed;

namespace {

constexpr float kPressedOpacity = 100.0f;
constexpr float kLongTakeLimit = 1.6f;  // cells above the bottom a long tile is taken

}  // namespace

BlockNode* BlockNode::create(BLOCK_TYPE type) {
    return create(nullptr, {}, type);
}

BlockNode* BlockNode::create(SongNoteModel* note, const NoteList& secondNotes, BLOCK_TYPE type) {
    auto* tile = new (std::nothrow) BlockNode();
    if (!tile) {
        return nullptr;
    }
    tile->blockType_ = type;
    tile->setMainNote(note);
    tile->secondNotes_ = secondNotes;
    if (note && type == BLOCK_NORMAL) {
        const float length = note->getTileLength();
        // A note without a positive length still needs one cell to be played.
        tile->tilesCount_ = length > 1.0f ? static_cast<int>(std::ceil(length)) : 1;
    }
    if (tile->init()) {
        tile->autorelease();
        return tile;
    }
    delete tile;
    return nullptr;
}

BlockNode::~BlockNode() {
    if (observingPreload_) {
        engine::NotificationCenter::getInstance()->removeObserver(this, "preload");
    }
    if (listener_) {  // normally gone at onExit; never inside a callback here
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
        listener_->release();
        listener_ = nullptr;
    }
    if (mainNote_) {
        mainNote_->release();
    }
    if (pressGrow_) {
        pressGrow_->release();
    }
    if (pressFade_) {
        pressFade_->release();
    }
}

void BlockNode::setColIndex(int v) {
    // Reported loudly; a row still refuses a tile outside its columns.
    ENGINE_CHECK(v >= 0 && v < BlockRow::kColumns, "tiles",
                 "setColIndex(%d): a tile's column is 0 to %d", v, BlockRow::kColumns - 1);
    colIndex_ = v;
}

void BlockNode::setMainNote(SongNoteModel* note) {
    if (note == mainNote_) {
        return;
    }
    if (note) {
        note->retain();
    }
    if (mainNote_) {
        mainNote_->release();
    }
    mainNote_ = note;
}

bool BlockNode::init() {
    if (!Sprite::init()) {
        return false;
    }
    auto* data = GameData::getInstance();
    cellWidth_ = data->getBlockUnitWidth();
    cellHeight_ = data->getBlockUnitHeight();
    isLongTile_ = tilesCount_ > 1;
    const float height = isLongTile_ ? cellHeight_ * tilesCount_ : cellHeight_;
    setContentSize(engine::Size(cellWidth_, height));
    buildView();
    return true;
}

void BlockNode::buildView() {
    if (blockType_ == BLOCK_NORMAL && isLongTile_) {
        hold_.build(this, cellWidth_, cellHeight_, tilesCount_, mainNote_, secondNotes_);
        return;
    }
    // What each type shows, by BLOCK_TYPE: the main picture ("%s" is the
    // theme's colour), the icon over it, and what else the type adds.
    struct View {
        const char* main;                                      // null: none
        const char* icon;                                      // null: none
        void (BlockNode::*extra)(const engine::Vec2& centre);  // null: nothing more
    };
    static const View kViews[] = {
        {"block_%s.png", nullptr, &BlockNode::addPressedPicture},         // BLOCK_NORMAL
        {"block_gold.png", "block_gold_icon.png", nullptr},               // BLOCK_GOLD
        {nullptr, "block_diamond_light.png", &BlockNode::addDiamondGem},  // BLOCK_DIAMOND
        {"block_start.png", nullptr, &BlockNode::addStartMarkers},        // BLOCK_START
        {"block_red.png", nullptr, nullptr},                              // BLOCK_RED
    };
    if (blockType_ < 0 || blockType_ >= static_cast<int>(std::size(kViews))) {
        return;  // no such type: an empty tile
    }
    const View& view = kViews[blockType_];
    const Vec2 centre(0.5f * cellWidth_, 0.5f * getContentSize().height);
    if (view.main) {
        placeMain(themed(view.main), centre);
    }
    if (view.icon) {
        placeIcon(view.icon, centre);
    }
    if (view.extra) {
        (this->*view.extra)(centre);
    }
}

void BlockNode::placeMain(const std::string& name, const Vec2& centre) {
    mainPicture_ = frameSprite(name);
    if (!mainPicture_) {
        return;
    }
    const auto size = mainPicture_->getContentSize();
    if (size.width > 0 && size.height > 0) {
        fillScale_ = Vec2(cellWidth_ / size.width, cellHeight_ / size.height);
    }
    mainPicture_->setScaleX(fillScale_.x);
    mainPicture_->setScaleY(fillScale_.y);
    mainPicture_->setPosition(centre);
    addChild(mainPicture_, kZBody);
}

void BlockNode::placeIcon(const std::string& name, const Vec2& centre) {
    icon_ = frameSprite(name);
    if (!icon_) {
        return;
    }
    icon_->setPosition(centre);
    addChild(icon_, kZFill);
}

void BlockNode::addPressedPicture(const Vec2& centre) {
    pressedPicture_ = frameSprite(themed("block_%s_pressed.png"));
    if (pressedPicture_) {
        pressedPicture_->setPosition(centre);
        pressedPicture_->setScaleX(0.85f * fillScale_.x);
        pressedPicture_->setScaleY(0.85f * fillScale_.y);
        pressedPicture_->setOpacity(static_cast<uint8_t>(kPressedOpacity));
        pressedPicture_->setVisible(false);
        addChild(pressedPicture_, kZFill);
        pressGrow_ = engine::ScaleTo::create(0.3f, fillScale_.x, fillScale_.y);
        if (pressGrow_) {
            pressGrow_->retain();
        }
    }
    pressFade_ = mainPicture_ ? engine::FadeOut::create(0.3f) : nullptr;
    if (pressFade_) {
        pressFade_->retain();
    }
}

void BlockNode::addDiamondGem(const Vec2&) {
    if (!icon_) {
        return;
    }
    auto* gem = frameSprite("block_diamond_icon.png");
    if (gem) {
        const auto light = icon_->getContentSize();
        gem->setPosition(0.5f * light.width, 0.5f * light.height);
        icon_->addChild(gem);
    }
}

void BlockNode::addStartMarkers(const Vec2& centre) {
    isStartBlock_ = true;
    startMarker_ = frameSprite("game_start.png");
    if (startMarker_) {
        startMarker_->setAnchorPoint(Vec2(0.5f, 0.5f));
        startMarker_->setPosition(centre);
        addChild(startMarker_, kZMarker);
    }
    if (SongManager::getInstance()->getIsNotesPreloaded()) {
        return;
    }
    if (startMarker_) {
        startMarker_->setVisible(false);
    }
    loading_ = frameSprite("block_start_loading.png");
    if (loading_) {
        loading_->setPosition(0.5f * cellWidth_, 0.6f * cellHeight_);
        addChild(loading_, kZMarker);
    }
    schedule(schedule_selector(BlockNode::onLoadingTurn), 0.2f, 1000, 0.0f);
    engine::NotificationCenter::getInstance()->addObserver(
        this, callfuncO_selector(BlockNode::onPreload), "preload", nullptr);
    observingPreload_ = true;
}

void BlockNode::onLoadingTurn(float) {
    if (loading_) {
        loading_->setRotation(loading_->getRotation() - 45.0f);
    }
}

void BlockNode::onPreload(engine::Ref*) {
    scheduleOnce(schedule_selector(BlockNode::onPreloadSettled), 1.0f);
}

void BlockNode::onPreloadSettled(float) {
    if (!isStartBlock_ || !SongManager::getInstance()->getIsNotesPreloaded()) {
        return;
    }
    if (startMarker_) {
        startMarker_->setVisible(true);
    }
    if (loading_) {
        loading_->setVisible(false);
    }
    unschedule(schedule_selector(BlockNode::onLoadingTurn));
}

engine::Rect BlockNode::getTouchRect() const {
    const auto size = getContentSize();
    if (blockType_ == BLOCK_NORMAL) {
        return engine::Rect(0.0f, -0.5f * cellHeight_, size.width, size.height + cellHeight_);
    }
    return engine::Rect(0.0f, 0.0f, size.width, size.height);
}

void BlockNode::onEnter() {
    Sprite::onEnter();
    addListener();
}

void BlockNode::onExit() {
    removeListener();
    unscheduleAllCallbacks();
    holding_ = false;
    if (startMarker_) {
        startMarker_->stopAllActions();
    }
    Sprite::onExit();
}

void BlockNode::addListener() {
    if (listener_) {
        return;
    }
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
        return onTouchBegan(t, e);
    };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) {
        onTouchCancelled(t, e);
    };
    listener->retain();
    listener_ = listener;
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, this);
}

void BlockNode::removeListener() {
    if (!listener_) {
        return;
    }
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
    // Deferred: this may run inside one of the listener's own callbacks.
    listener_->autorelease();
    listener_ = nullptr;
}

bool BlockNode::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (blockType_ == BLOCK_RED) {
        return false;
    }
    if (blockType_ == BLOCK_START && !SongManager::getInstance()->getIsNotesPreloaded()) {
        return false;
    }
    if (!event || !event->getCurrentTarget()) {
        return false;
    }
    const Vec2 point = convertToNodeSpace(touch->getLocation());
    if (!getTouchRect().containsPoint(point)) {
        return false;
    }
    TouchBeginImp(point);
    return true;  // claimed even when the logic ignored it
}

void BlockNode::TouchBeginImp(const Vec2& point) {
    if (touched_) {
        return;
    }
    if (touchCheck_ && !touchCheck_(this)) {
        return;
    }
    if (isLongTile_ && point.y > kLongTakeLimit * cellHeight_) {
        return;
    }

    setIsPlayed(true);
    touched_ = true;
    switch (blockType_) {
        case BLOCK_NORMAL: {
            score_ += 1;
            if (isLongTile_) {
                startHold(point.y);
            } else {
                // The press actions are made with the tile: a touch builds none.
                if (pressedPicture_ && pressGrow_) {
                    pressedPicture_->setVisible(true);
                    pressedPicture_->runAction(pressGrow_);
                }
                if (mainPicture_ && pressFade_) {
                    mainPicture_->runAction(pressFade_);
                }
            }
            if (isHalfBlock_ && associate_ && !associate_->getIsPlayed()) {
                // Whichever tile of a double row is touched first plays the
                // row's first note.
                SongNoteModel* mine = mainNote_;
                SongNoteModel* theirs = associate_->mainNote_;
                if (mine) {
                    mine->retain();
                }
                setMainNote(theirs);
                associate_->setMainNote(mine);
                if (mine) {
                    mine->release();
                }
            }
            SongManager::getInstance()->playNote(mainNote_, true);
            if (!secondNotes_.empty()) {
                onPlaySecondNote();
            }
            if (isLongTile_) {
                continueHold();
            }
            break;
        }
        case BLOCK_GOLD:
        case BLOCK_DIAMOND:
            if (icon_) {
                icon_->setVisible(false);
            }
            if (mainPicture_) {
                mainPicture_->runAction(engine::FadeOut::create(0.2f));
            }
            break;
        case BLOCK_START:
            if (mainPicture_) {
                mainPicture_->setOpacity(80);
            }
            break;
        case BLOCK_RED:
            break;
    }
    if (touchStart_) {
        touchStart_(this);
    }
}

void BlockNode::onPlaySecondNote() {
    if (nextSecondNote_ >= 0 && nextSecondNote_ < static_cast<int>(secondNotes_.size())) {
        SongManager::getInstance()->playNote(secondNotes_[nextSecondNote_], false);
    }
    ++nextSecondNote_;
}

void BlockNode::startHold(float p) {
    hold_.start(p);
}

void BlockNode::continueHold() {
    for (int n = hold_.passCoveredSpots(); n > 0; --n) {
        onPlaySecondNote();
    }
    holding_ = true;
    schedule(schedule_selector(BlockNode::onLongNoteUpdate), 0.0f);
}

void BlockNode::onLongNoteUpdate(float dt) {
    if (hold_.isComplete()) {
        return;
    }
    const auto step = hold_.advance(dt, GameData::getInstance()->getBlockMoveSpeed());
    for (int n = step.spotsPassed; n > 0; --n) {
        onPlaySecondNote();
    }
    if (step.reachedTop) {
        completeHold();
    }
}

void BlockNode::completeHold() {
    score_ += tilesCount_;
    hold_.complete(score_);
    fireTouchEnd();
    stopHold();
}

void BlockNode::stopHoldForGood() {
    if (!holding_) {
        return;
    }
    stopHold();
    retain();  // the end callback may remove the tile's row
    fireTouchEnd();
    autorelease();
}

void BlockNode::fireTouchEnd() {
    if (endReported_) {
        return;
    }
    endReported_ = true;
    if (touchEnd_) {
        touchEnd_(this);
    }
}

void BlockNode::stopHold() {
    if (!holding_) {
        return;
    }
    holding_ = false;
    unschedule(schedule_selector(BlockNode::onLongNoteUpdate));
}

void BlockNode::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!touched_) {
        return;
    }
    const Vec2 point = convertToNodeSpace(touch->getLocation());
    if (getTouchRect().containsPoint(point)) {
        return;
    }
    // Slid out: the touch ends here, but a long tile's bar keeps rising.
    touched_ = false;
    retain();  // the end callback may remove the tile's row
    removeListener();
    fireTouchEnd();
    autorelease();
}

void BlockNode::onTouchEnded(engine::Touch*, engine::Event*) {
    if (!touched_) {
        return;
    }
    touched_ = false;
    retain();
    if (hold_.isComplete()) {
        hold_.dimAfterRelease();
    }
    fireTouchEnd();
    stopHold();
    removeListener();
    autorelease();
}

void BlockNode::onTouchCancelled(engine::Touch*, engine::Event* event) {
    if (!touched_ || !event || !event->getCurrentTarget()) {
        return;
    }
    touched_ = false;
    retain();
    fireTouchEnd();
    stopHold();
    removeListener();
    autorelease();
}

void BlockNode::enableStartMode() {
    if (blockType_ == BLOCK_START) {
        return;
    }
    auto* marker = frameSprite("game_start.png");
    resumeMarker_ = marker;
    if (marker) {
        marker->setScale(0.8f);
        marker->setAnchorPoint(Vec2(0.5f, 0.5f));
        marker->setPosition(0.5f * cellWidth_, (isLongTile_ ? 0.1f : 0.5f) * cellHeight_);
        addChild(marker, kZMarker);
        marker->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::ScaleTo::create(0.5f, 1.05f), engine::ScaleTo::create(0.5f, 0.85f), nullptr)));
    }
    setIsStartBlock(true);
}

void BlockNode::changeTheme() {
    if (blockType_ != BLOCK_NORMAL) {
        return;
    }
    if (isLongTile_) {
        hold_.reskin();
    } else {
        skinShortTile();
    }
}

void BlockNode::skinShortTile() {
    retakeFrame(mainPicture_, themed("block_%s.png"));
    retakeFrame(pressedPicture_, themed("block_%s_pressed.png"));
}
