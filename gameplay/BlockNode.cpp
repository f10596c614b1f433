// Tiles: view by type, touch rectangle, touch-begin logic, second notes, the
// start marker, themes, and the long tile's hold (see BlockNode.h).
#include "gameplay/BlockNode.h"

#include <cmath>
#include <cstdio>

#include "app/GameData.h"
#include "engine/base/Log.h"
#include "gameplay/BlockRow.h"
#include "gameplay/BlockSpot.h"
#include "gameplay/LongTileLayout.h"
#include "progression/ThemeManager.h"
#include "songs/SongManager.h"
#include "songs/SongNoteModel.h"

using engine::Sprite;
using engine::Vec2;

namespace {

constexpr int kZBody = 0;
constexpr int kZFill = 1;
constexpr int kZMarker = 2;
constexpr float kPressedOpacity = 100.0f;
constexpr float kLongTakeLimit = 1.6f;  // cells above the bottom a long tile is taken

// The frame name for the current theme, e.g. "block_%s.png" -> "block_pink.png".
std::string themed(const char* pattern) {
    char name[96];
    snprintf(name, sizeof name, pattern, ThemeManager::getInstance()->getThemeStr().c_str());
    return name;
}

Sprite* frameSprite(const std::string& name) {
    return Sprite::createWithSpriteFrameName(name);
}

// Points a sprite at another sheet frame; a missing frame leaves it as it is.
void retakeFrame(Sprite* sprite, const std::string& name) {
    if (!sprite) {
        return;
    }
    auto* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (frame) {
        sprite->setSpriteFrame(frame);
    }
}

engine::Color4B opaque(const engine::Color3B& c) {
    return engine::Color4B(c.r, c.g, c.b, 255);
}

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
    if (scoreFade_) {
        scoreFade_->release();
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
    const Vec2 centre(0.5f * cellWidth_, 0.5f * getContentSize().height);
    auto placeMain = [&](const std::string& name) {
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
    };
    auto placeIcon = [&](const std::string& name) {
        icon_ = frameSprite(name);
        if (!icon_) {
            return;
        }
        icon_->setPosition(centre);
        addChild(icon_, kZFill);
    };
    switch (blockType_) {
        case BLOCK_NORMAL:
            if (isLongTile_) {
                buildLongTile();
                break;
            }
            placeMain(themed("block_%s.png"));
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
            break;
        case BLOCK_GOLD:
            placeMain("block_gold.png");
            placeIcon("block_gold_icon.png");
            break;
        case BLOCK_DIAMOND:
            placeIcon("block_diamond_light.png");
            if (icon_) {
                auto* gem = frameSprite("block_diamond_icon.png");
                if (gem) {
                    const auto light = icon_->getContentSize();
                    gem->setPosition(0.5f * light.width, 0.5f * light.height);
                    icon_->addChild(gem);
                }
            }
            break;
        case BLOCK_RED:
            placeMain("block_red.png");
            break;
        case BLOCK_START: {
            isStartBlock_ = true;
            placeMain("block_start.png");
            startMarker_ = frameSprite("game_start.png");
            if (startMarker_) {
                startMarker_->setAnchorPoint(Vec2(0.5f, 0.5f));
                startMarker_->setPosition(centre);
                addChild(startMarker_, kZMarker);
            }
            if (!SongManager::getInstance()->getIsNotesPreloaded()) {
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
            break;
        }
    }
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

void BlockNode::buildLongTile() {
    auto* theme = ThemeManager::getInstance();
    const float w = cellWidth_;
    const float H = getContentSize().height;

    colorFill_ = engine::LayerColor::create(opaque(theme->getThemePressColor()), w, 1.0f);
    colorFill_->setPosition(0.0f, 0.0f);
    addChild(colorFill_, kZFill);

    pressTop_ = frameSprite(themed("block_%s_long_press_top.png"));
    if (pressTop_) {
        const auto size = pressTop_->getContentSize();
        const float s = longtile::pressTopScale(w, size.width);
        pressTop_->setScale(s);
        pressTop_->setAnchorPoint(Vec2(0.5f, 0.0f));
        pressTop_->setPosition(0.5f * w, 0.0f);
        pressTop_->setVisible(false);
        addChild(pressTop_, kZFill);
        topHeight_ = longtile::pressTopHeight(size.height, s);
    }

    for (int i = 0; i < tilesCount_; ++i) {
        const bool last = i == tilesCount_ - 1;
        const char* pattern = i == 0 ? "block_%s_long_a.png"
                              : last ? "block_%s_long_c.png"
                                     : "block_%s_long_b.png";
        auto* part = frameSprite(themed(pattern));
        bodyParts_.push_back(part);  // a missing frame keeps its slot as null
        if (!part) {
            continue;
        }
        const auto size = part->getContentSize();
        // The bottom and middle parts reach a point into the next cell so no
        // seam shows between them.
        const float partHeight = last ? cellHeight_ : cellHeight_ + 1.0f;
        if (size.width > 0) {
            part->setScaleX(w / size.width);
        }
        if (size.height > 0) {
            part->setScaleY(partHeight / size.height);
        }
        part->setAnchorPoint(Vec2(0.5f, 0.0f));
        part->setPosition(0.5f * w, i * cellHeight_);
        addChild(part, kZBody);
    }

    scoreLabel_ =
        engine::LabelAtlas::create("/0", "img/number/game_long_tile_score.png", 51, 87, 47);
    if (scoreLabel_) {
        scoreLabel_->setColor(theme->getThemeScoreColor());
        scoreLabel_->setOpacity(180);
        scoreLabel_->setScale(0.9f);
        scoreLabel_->setAnchorPoint(Vec2(0.5f, 0.0f));
        scoreLabel_->setPosition(0.5f * getContentSize().width, H + 20.0f);
        scoreLabel_->setVisible(false);
        addChild(scoreLabel_, kZMarker);
        // The label's fade at completion, made now so the hold builds nothing.
        scoreFade_ = engine::Sequence::create(engine::DelayTime::create(0.5f),
                                              engine::FadeOut::create(0.3f), nullptr);
        if (scoreFade_) {
            scoreFade_->retain();
        }
    }

    flash_ = BlockSpot::create();
    if (flash_) {
        flash_->setPosition(0.5f * w, 0.0f);
        addChild(flash_, kZMarker);
    }
    buildLightSpots();
}

void BlockNode::buildLightSpots() {
    if (secondNotes_.size() < 2 || !mainNote_) {
        return;
    }
    const float H = getContentSize().height;
    const int mainBeats = mainNote_->getNoteBeats();
    int beatsBefore = 0;
    for (size_t j = 0; j < secondNotes_.size(); ++j) {
        SongNoteModel* note = secondNotes_[j];
        if (j >= 1 && note && !note->getIsEmpty()) {
            auto* spot = frameSprite(themed("block_%s_light_spot.png"));
            if (spot) {
                spot->setPosition(0.5f * cellWidth_,
                                  longtile::spotBaseY(beatsBefore, mainBeats, H));
                spot->setUserData(note);
                spot->setVisible(false);
                addChild(spot, kZFill);
                lightSpots_.push_back(spot);
            }
        }
        if (note) {
            beatsBefore += note->getNoteBeats();
        }
    }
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
    const float H = getContentSize().height;
    const float T = topHeight_;
    const float y = longtile::pressTopStartY(p, H, T);
    if (pressTop_) {
        pressTop_->setVisible(true);
        pressTop_->setPositionY(y);
    }
    if (colorFill_) {
        colorFill_->setContentSize(engine::Size(cellWidth_, y));
    }
    if (lightSpots_.empty()) {
        return;
    }
    const float shift = longtile::spotShift(y, T, lightSpots_.back()->getPositionY(), H);
    for (auto* spot : lightSpots_) {
        spot->setPositionY(spot->getPositionY() + shift);
        spot->setVisible(true);
    }
}

void BlockNode::continueHold() {
    const float topY = pressTop_ ? pressTop_->getPositionY() : 0.0f;
    const float b = topY + topHeight_;
    const int spots = static_cast<int>(lightSpots_.size());
    while (nextSpot_ < spots && b >= lightSpots_[nextSpot_]->getPositionY()) {
        onPlaySecondNote();
        lightSpots_[nextSpot_]->setVisible(false);
        ++nextSpot_;
    }
    if (nextSpot_ >= 1 && flash_) {
        flash_->setPositionY(b);
        flash_->startSpot();
    }
    holding_ = true;
    schedule(schedule_selector(BlockNode::onLongNoteUpdate), 0.0f);
}

void BlockNode::onLongNoteUpdate(float dt) {
    if (holdComplete_) {
        return;
    }
    const float H = getContentSize().height;
    const float step = GameData::getInstance()->getBlockMoveSpeed() * dt;
    const float topY = pressTop_ ? pressTop_->getPositionY() : 0.0f;
    const float b = topY + topHeight_;
    // Every spot the bar passes this frame sounds, in order: a long frame
    // (or a slow frame rate) may pass several.
    const int spots = static_cast<int>(lightSpots_.size());
    bool passed = false;
    while (nextSpot_ < spots && lightSpots_[nextSpot_]->getPositionY() <= b + step) {
        onPlaySecondNote();
        lightSpots_[nextSpot_]->setVisible(false);
        ++nextSpot_;
        passed = true;
    }
    if (passed && flash_) {
        flash_->startSpot();
    }
    if (b > H) {
        completeHold();
        return;
    }
    const float newY = topY + step;
    if (pressTop_) {
        pressTop_->setPositionY(newY);
    }
    if (flash_) {
        flash_->setPositionY(newY + topHeight_);
    }
    if (colorFill_) {
        colorFill_->setContentSize(engine::Size(cellWidth_, newY + 1.0f));
    }
}

void BlockNode::completeHold() {
    holdComplete_ = true;
    if (pressTop_) {
        pressTop_->removeFromParent();
        pressTop_ = nullptr;
    }
    if (colorFill_) {
        colorFill_->setContentSize(engine::Size(cellWidth_, getContentSize().height));
    }
    score_ += tilesCount_;
    if (scoreLabel_) {
        char text[24];
        snprintf(text, sizeof text, "/%d", score_);
        scoreLabel_->setString(text);
        scoreLabel_->setVisible(true);
        if (scoreFade_) {
            scoreLabel_->runAction(scoreFade_);  // made with the tile: nothing is built now
        }
    }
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
    if (holdComplete_) {
        for (auto* part : bodyParts_) {
            if (part) {
                part->setVisible(false);
            }
        }
        if (colorFill_) {
            colorFill_->setOpacity(100);
        }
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
        skinLongTile();
    } else {
        skinShortTile();
    }
}

void BlockNode::skinShortTile() {
    retakeFrame(mainPicture_, themed("block_%s.png"));
    retakeFrame(pressedPicture_, themed("block_%s_pressed.png"));
}

void BlockNode::skinLongTile() {
    auto* theme = ThemeManager::getInstance();
    if (colorFill_) {
        colorFill_->setColor(theme->getThemePressColor());
    }
    retakeFrame(pressTop_, themed("block_%s_long_press_top.png"));
    if (scoreLabel_) {
        scoreLabel_->setColor(theme->getThemeScoreColor());
    }
    const int parts = static_cast<int>(bodyParts_.size());
    for (int i = 0; i < parts; ++i) {
        const char* pattern = i == 0           ? "block_%s_long_a.png"
                              : i == parts - 1 ? "block_%s_long_c.png"
                                               : "block_%s_long_b.png";
        retakeFrame(bodyParts_[i], themed(pattern));
    }
}
