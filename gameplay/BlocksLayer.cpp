// The tile field: scrolling, touch rules, misses, modes, pause, relive and
// row generation (see BlocksLayer.h).
#include "gameplay/BlocksLayer.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "app/GameData.h"
#include "engine/base/Log.h"
#include "songs/SongManager.h"
#include "songs/SongModel.h"
#include "songs/SongNoteModel.h"
#include "songs/SongRecordManager.h"

using engine::Vec2;

namespace {

constexpr float kSampleSeconds = 10.0f;    // best-speed window
constexpr float kGameOverDelay = 1.0f;     // miss or wrong touch to the game-over step
constexpr double kEndlessGrowth = 0.0003;  // speed gain per 1/60 s, in cell heights

// A uniform draw in 0 … 2147483647 from the shared engine.
int32_t drawNonNegative() {
    std::uniform_int_distribution<int32_t> dist(0, std::numeric_limits<int32_t>::max());
    return dist(engine::random());
}

}  // namespace

BlocksLayer::BlocksLayer(int W, int F, int C, int R)
    : W_(static_cast<float>(W)),
      F_(static_cast<float>(F)),
      C_(C),
      R_(R),
      cellW_(static_cast<float>(W) / C),
      cellH_(static_cast<float>(F) / R) {
    auto* data = GameData::getInstance();
    data->setBlockUnitWidth(cellW_);
    data->setBlockUnitHeight(cellH_);
    nextRowY_ = cellH_;
}

BlocksLayer* BlocksLayer::create(int W, int F, int C, int R) {
    if (W <= 0 || F <= 0 || C <= 0 || R <= 0 || C > rowplan::kMaxColumns) {
        ENGINE_LOG_ERROR("field",
                         "BlocksLayer::create: a field of %d x %d points with %d columns and %d "
                         "rows cannot be built (sizes must be positive, at most %d columns)",
                         W, F, C, R, rowplan::kMaxColumns);
        return nullptr;
    }
    auto* field = new (std::nothrow) BlocksLayer(W, F, C, R);
    if (field && field->init()) {
        field->autorelease();
        return field;
    }
    delete field;
    return nullptr;
}

BlocksLayer::~BlocksLayer() {
    if (listener_) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
        listener_->release();
    }
}

bool BlocksLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        if (isGameOver_) {
            return false;
        }
        const Vec2 point = convertToNodeSpace(touch->getLocation());
        if (!engine::Rect(0.0f, 0.0f, W_, F_).containsPoint(point)) {
            return false;
        }
        touchOnError(point);
        return true;
    };
    listener->retain();
    listener_ = listener;
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, this);
    return true;
}

void BlocksLayer::onEnter() {
    Layer::onEnter();
    if (viewBuilt_) {
        return;  // re-entering the stage keeps the rows it has
    }
    viewBuilt_ = true;
    setContentSize(engine::Size(W_, F_));
    addFirstBlock();
    addBlocks();
    for (int i = 1; i < C_; ++i) {
        auto* separator = engine::Sprite::create("img/game_seperator.png");
        if (!separator) {
            continue;
        }
        separator->setAnchorPoint(Vec2(0.5f, 0.0f));
        separator->setPosition(i * cellW_, 0.0f);
        separator->setColor(engine::Color3B(255, 255, 255));
        const float height = separator->getContentSize().height;
        if (height > 0) {
            separator->setScaleY(F_ / height);
        }
        addChild(separator, 1);
    }
}

void BlocksLayer::onExit() {
    // The rows stay with their view and the engine pauses the update and
    // the game-over step, so a field that comes back plays on where it was.
    Layer::onExit();
}

BlocksLayerHost* BlocksLayer::host() const {
    return dynamic_cast<BlocksLayerHost*>(getParent());
}

bool BlocksLayer::isUsedColumn(int column) const {
    return column >= 0 && column < C_ && usedColumns_[column];
}

void BlocksLayer::markColumn(int column) {
    if (column >= 0 && column < C_) {
        usedColumns_[column] = true;
    }
}

// ---- speed and the next row ---------------------------------------------

void BlocksLayer::updateMoveSpeed(SongChapterModel* chapter) {
    if (!chapter) {
        SongModel* song = SongManager::getInstance()->getSong();
        if (song) {
            chapter = song->getChapter(0);
        }
    }
    if (!chapter) {
        return;
    }
    const float bpm = static_cast<float>(chapter->getBPM());
    const float speed = bpm * F_ * (1.0f + 0.2f * playTimes_) / 120.0f;
    GameData::getInstance()->setBlockMoveSpeed(speed);
    speedChapter_ = chapter;
}

BlockRow* BlocksLayer::getNextBlockForPlay() const {
    for (auto* row : rows_) {
        if (row->getBlockType() == BLOCK_NORMAL && !row->getIsPlayed()) {
            return row;
        }
    }
    return nullptr;
}

// ---- touches ----------------------------------------------------------------

bool BlocksLayer::onBlockTouchCheck(BlockNode* tile) {
    if (tile->getIsStartBlock()) {
        return !isGameOver_;
    }
    if (tile->getBlockType() == BLOCK_NORMAL) {
        return isStarted_ && !isGameOver_ && !isPaused_ &&
               tile->getRowIndex() == lastPlayedRow_ + 1;
    }
    return true;
}

void BlocksLayer::onBlockTouchStarted(BlockNode* tile) {
    const BLOCK_TYPE type = tile->getBlockType();
    if (tile->getIsStartBlock()) {
        if (!isStarted_) {
            isStarted_ = true;
            isPaused_ = false;
            scheduleUpdate();
            sampleActive_ = true;
            sampleTimer_ = kSampleSeconds;
            sampleCount_ = 0;
        }
        if (gameStart_) {
            gameStart_(this);
        }
    } else if (type == BLOCK_GOLD || type == BLOCK_DIAMOND) {
        auto* row = tile->getParent();
        const Vec2 rowPos = row ? row->getPosition() : Vec2(0.0f, 0.0f);
        const Vec2 centre(rowPos.x + tile->getColIndex() * cellW_ + 0.5f * cellW_,
                          rowPos.y + 0.5f * cellH_);
        if (auto* scene = host()) {
            if (type == BLOCK_GOLD) {
                scene->pokeGold(centre);
            } else {
                scene->pokeDiamond(centre);
            }
        }
    } else if (gameMode_ == GAME_MODE_SONG || gameMode_ == GAME_MODE_BONUS) {
        // A chapter's tempo starts with its first row the player touches
        // (the generator is rows ahead of the player).
        SongNoteModel* note = tile->getMainNote();
        SongPeriodModel* period = note ? note->getPeriodModel() : nullptr;
        SongChapterModel* chapter = period ? period->getChapterModel() : nullptr;
        if (chapter && chapter != speedChapter_) {
            updateMoveSpeed(chapter);
        }
    }

    if (BlockRow* next = getNextBlockForPlay()) {
        next->addBlocksListener();
    }

    if (type == BLOCK_START) {
        lastPlayedRow_ = tile->getRowIndex();
        return;
    }
    if (type == BLOCK_GOLD || type == BLOCK_DIAMOND) {
        return;
    }

    auto* row = dynamic_cast<BlockRow*>(tile->getParent());
    if (!tile->getIsHalfBlock() || (row && row->getIsPlayed())) {
        lastPlayedRow_ = tile->getRowIndex();
    }
    ++playedTiles_;
    ++sampleCount_;
    if (tile->getIsLongTile()) {
        return;  // a long tile scores when its touch ends
    }
    scoreTotal_ += tile->getScore();
    if (scored_) {
        scored_(this, scoreTotal_);
    }
}

void BlocksLayer::onBlockTouchEnded(BlockNode* tile) {
    if (!tile->getIsLongTile()) {
        return;
    }
    scoreTotal_ += tile->getScore();
    if (scored_) {
        scored_(this, scoreTotal_);
    }
}

void BlocksLayer::touchOnError(const Vec2& point) {
    if (!isStarted_ || rows_.empty()) {
        return;
    }
    BlockRow* row = getNextBlockForPlay();
    if (!row) {
        return;
    }
    const float bottom = row->getPositionY();
    if (point.y < bottom || point.y > bottom + row->getContentSize().height) {
        return;
    }

    stopHolds();
    isGameOver_ = true;
    if (isStarted_) {
        unscheduleUpdate();
        isStarted_ = false;
    }
    SongManager::getInstance()->playErrorEffect();
    if (auto* marker = BlockNode::create(BLOCK_RED)) {
        marker->setAnchorPoint(Vec2(0.0f, 0.0f));
        // A touch on the field's right edge still marks the last column.
        const int column = static_cast<int>(point.x / cellW_);
        marker->setColIndex(column < C_ ? column : C_ - 1);
        row->addBlock(marker);
        marker->runAction(engine::Sequence::create(engine::Blink::create(1.0f, 4),
                                                   engine::RemoveSelf::create(), nullptr));
    }
    scheduleGameOverStep();
}

// ---- the frame ----------------------------------------------------------------

void BlocksLayer::update(float dt) {
    if (isGameOver_) {
        return;
    }
    auto* data = GameData::getInstance();
    const float speed = data->getBlockMoveSpeed();
    const float step = speed * dt;
    if (gameMode_ == GAME_MODE_ENDLESS) {
        // Per 1/60 s of play, so the growth is the same at any frame rate.
        const double frames = static_cast<double>(dt) * 60.0;
        data->setBlockMoveSpeed(static_cast<float>(speed + cellH_ * kEndlessGrowth * frames));
    }

    bool removed = false;
    for (size_t i = rows_.size(); i-- > 0;) {
        BlockRow* row = rows_[i];
        const float y = row->getPositionY() - step;
        if (row->getBlockType() == BLOCK_NORMAL && !row->getIsPlayed() && y <= -cellH_) {
            row->runAction(engine::Sequence::create(engine::DelayTime::create(0.3f),
                                                    engine::Blink::create(1.0f, 4), nullptr));
            isGameOver_ = true;
            SongManager::getInstance()->playErrorEffect();
            row->setPositionY(y);
            riseBack_ = std::fabs(y);
        } else if (y <= -row->getContentSize().height) {
            row->removeFromParent();
            rows_.erase(i);
            removed = true;
        } else {
            row->setPositionY(y);
        }
    }
    nextRowY_ -= step;
    if (removed) {
        addBlocks();
    }

    if (isGameOver_) {
        stopHolds();
        unscheduleUpdate();
        isStarted_ = false;
        for (auto* row : rows_) {
            row->runAction(engine::MoveBy::create(0.5f, Vec2(0.0f, riseBack_)));
        }
        nextRowY_ += riseBack_;
        scheduleGameOverStep();
        return;
    }
    if (rows_.empty()) {
        onNextGameModeStart();
    }
    sampleBestSpeed(dt);
}

void BlocksLayer::sampleBestSpeed(float dt) {
    if (!sampleActive_) {
        return;
    }
    if (sampleTimer_ > 0.0f) {
        sampleTimer_ -= dt;
        return;
    }
    const float rate = sampleCount_ / (kSampleSeconds - sampleTimer_);
    if (rate > bestSpeed_) {
        bestSpeed_ = rate;
    }
    sampleTimer_ = kSampleSeconds;
    sampleCount_ = 0;
}

void BlocksLayer::scheduleGameOverStep() {
    if (gameOverPending_) {
        return;
    }
    gameOverPending_ = true;
    scheduleOnce(schedule_selector(BlocksLayer::onGameOver), kGameOverDelay);
}

void BlocksLayer::onGameOver(float) {
    gameOverPending_ = false;
    isGameOver_ = true;
    isStarted_ = false;
    if (gameOver_) {
        gameOver_(this);
    }
}

// ---- modes, pause, relive, theme ------------------------------------------

void BlocksLayer::onNextGameModeStart() {
    switch (gameMode_) {
        case GAME_MODE_SONG: {
            ++playTimes_;
            const int id = SongManager::getInstance()->getCurSongID();
            auto* records = SongRecordManager::getInstance();
            if (records->getIsPlayed(id)) {
                setGameMode(GAME_MODE_ENDLESS);
            } else {
                setGameMode(GAME_MODE_BONUS);
                records->saveIsPlayed(id, true);
            }
            break;
        }
        case GAME_MODE_BONUS: {
            auto* scene = host();
            if (scene && scene->getGameMode() == GAME_MODE_FIRST_SONG) {
                scheduleGameOverStep();
            } else {
                setGameMode(GAME_MODE_ENDLESS);
            }
            break;
        }
        default:
            break;
    }
}

void BlocksLayer::setGameMode(EGAME_MODE mode) {
    gameMode_ = mode;
    if (mode == GAME_MODE_BONUS || mode == GAME_MODE_ENDLESS) {
        nextRowY_ = 4.0f * F_;
    }
    if (mode == GAME_MODE_ENDLESS) {
        SongManager::getInstance()->reset();
        rowsAtSongStart_ = rowCounter_;
    }
    if (mode == GAME_MODE_BONUS) {
        SongModel* song = SongManager::getInstance()->getSong();
        const auto budget = rowplan::budgetForDifficulty(song ? song->getDifficult() : 1.0f);
        goldCount_ = budget.gold;
        diamondCount_ = budget.diamonds;
    }
    addBlocks();
    if (gameChange_) {
        gameChange_(this, mode);
    }
}

void BlocksLayer::moveAllRows(float dy) {
    for (auto* row : rows_) {
        row->setPositionY(row->getPositionY() + dy);
    }
    nextRowY_ += dy;
}

void BlocksLayer::stopHolds() {
    for (auto* row : rows_) {
        for (int c = 0; c < BlockRow::kColumns; ++c) {
            if (BlockNode* tile = row->getBlock(c)) {
                tile->stopHoldForGood();
            }
        }
    }
}

void BlocksLayer::bringIntoView(BlockRow* row) {
    const float y = row->getPositionY();
    if (y < 0.0f) {
        moveAllRows(-y);
    } else if (y > cellH_) {
        moveAllRows(-(y - cellH_));
    }
}

void BlocksLayer::pauseGame() {
    if (!isStarted_ || isPaused_ || gameMode_ == GAME_MODE_BONUS) {
        return;
    }
    // Without a next row nothing could carry the start marker and the run
    // could never resume: such a pause is refused before anything changes.
    BlockRow* row = getNextBlockForPlay();
    if (!row) {
        return;
    }
    stopHolds();
    isStarted_ = false;
    unscheduleUpdate();
    isPaused_ = true;
    row->enableStartMode();
    bringIntoView(row);
}

void BlocksLayer::reliveGame() {
    if (!isGameOver_) {
        return;
    }
    isGameOver_ = false;
    isPaused_ = false;
    if (gameOverPending_) {  // a relive before the game-over step cancels it
        unschedule(schedule_selector(BlocksLayer::onGameOver));
        gameOverPending_ = false;
    }
    if (BlockRow* row = getNextBlockForPlay()) {
        row->enableStartMode();
        // A wrong touch low on the screen leaves the row partly below it.
        bringIntoView(row);
    }
}

void BlocksLayer::changeTheme() {
    for (size_t i = rows_.size(); i-- > 0;) {
        rows_[i]->changeTheme();
    }
}

// ---- row generation ---------------------------------------------------------

int BlocksLayer::getNextBlockIndex(const std::string& name, bool avoidPartner) {
    const int64_t a =
        name.empty() ? static_cast<int64_t>(drawNonNegative())
                     : static_cast<int64_t>(SongManager::getInstance()->getNoteIndex(name)) + 1;
    const int column = rowplan::chooseColumn(a, usedColumns_, C_, avoidPartner);
    for (auto& used : usedColumns_) {
        used = false;
    }
    return column;
}

void BlocksLayer::addFirstBlock() {
    auto* row = BlockRow::create(BLOCK_START);
    auto* tile = BlockNode::create(BLOCK_START);
    if (!row || !tile) {
        return;
    }
    row->setBlockRowIndex(rowCounter_);
    row->setContentSize(engine::Size(W_, cellH_));
    row->setPositionY(nextRowY_);
    addChild(row);
    tile->setColIndex(rowplan::startColumn(drawNonNegative()) % C_);
    tile->setTouchStartCallback([this](BlockNode* t) { onBlockTouchStarted(t); });
    tile->setTouchCheckCallback([this](BlockNode* t) { return onBlockTouchCheck(t); });
    row->addBlock(tile);
    rows_.pushBack(row);
    nextRowY_ += cellH_;
    markColumn(tile->getColIndex());
    updateMoveSpeed(nullptr);
    ++rowCounter_;
}

void BlocksLayer::addBlocks() {
    const size_t buffer = static_cast<size_t>(R_) + 2;
    while (rows_.size() < buffer) {
        if (gameMode_ == GAME_MODE_BONUS) {
            if (goldCount_ <= 0 && diamondCount_ <= 0) {
                return;
            }
            if (!addNextGoldBlocks()) {
                return;
            }
        } else {
            if (!addNextBlock()) {
                return;
            }
        }
    }
}

BlockNode* BlocksLayer::makeTile(SongNoteModel* note, const BlockNode::NoteList& second) {
    auto* tile = BlockNode::create(note, second, BLOCK_NORMAL);
    if (!tile) {
        return nullptr;
    }
    tile->setTouchStartCallback([this](BlockNode* t) { onBlockTouchStarted(t); });
    tile->setTouchCheckCallback([this](BlockNode* t) { return onBlockTouchCheck(t); });
    tile->setTouchEndCallback([this](BlockNode* t) { onBlockTouchEnded(t); });
    return tile;
}

bool BlocksLayer::addNextBlock() {
    auto* songs = SongManager::getInstance();
    BlockNode::NoteList second;
    SongNoteModel* half = SongNoteModel::create("");
    SongNoteModel* main = half ? songs->nextTile(second, *half) : nullptr;
    if (!main || main->getLength() <= 0) {
        return false;
    }

    const auto& names = main->getNames();
    const int column = getNextBlockIndex(names.empty() ? std::string() : names.front(), true);
    const float tileLength = main->getTileLength();
    const float rowHeight = cellH_ * std::ceil(tileLength > 0.0f ? tileLength : 1.0f);

    bool silent = main->getIsEmpty();
    for (auto* note : second) {
        silent = silent && (!note || note->getIsEmpty());
    }
    if (silent) {
        nextRowY_ += rowHeight;  // a rest leaves a gap
        if (songs->getIsSongFinished() && gameMode_ == GAME_MODE_ENDLESS) {
            // A whole pass of rests would start the song again for ever:
            // with nothing to play, the buffer stops filling.
            if (rowCounter_ == rowsAtSongStart_) {
                return false;
            }
            songs->reset();
            rowsAtSongStart_ = rowCounter_;
            ++playTimes_;
        }
        return true;
    }

    auto* row = BlockRow::create(BLOCK_NORMAL);
    BlockNode* tile = makeTile(main, second);
    if (!row || !tile) {
        return false;
    }
    row->setBlockRowIndex(rowCounter_);
    row->setPositionY(nextRowY_);
    row->setContentSize(engine::Size(cellW_, rowHeight));
    addChild(row);

    const bool shortNote = tileLength < 1.0f;
    const float halfLength = half->getTileLength();
    if (shortNote && half->getNoteBeats() >= 1 && halfLength > 0.0f && halfLength < 1.0f) {
        SongNoteModel* copy = SongNoteModel::create(*half);
        BlockNode* partner = copy ? makeTile(copy, {}) : nullptr;
        if (partner) {
            partner->setAssociateBlock(tile);
            partner->setIsHalfBlock(true);
            partner->setColIndex((column + 2) % C_);
            markColumn(partner->getColIndex());
            row->addBlock(partner);
        }
    }
    tile->setColIndex(column);
    if (shortNote) {
        tile->setIsHalfBlock(true);
    }
    row->addBlock(tile);
    markColumn(column);

    if (songs->getIsSongFinished() && gameMode_ == GAME_MODE_ENDLESS) {
        songs->reset();
        rowsAtSongStart_ = rowCounter_ + 1;  // this row belongs to the pass just ended
        ++playTimes_;
    }
    if (gameMode_ == GAME_MODE_ENDLESS && rows_.empty()) {
        row->addBlocksListener();
    }
    rows_.pushBack(row);
    ++rowCounter_;
    nextRowY_ += rowHeight;
    return true;
}

bool BlocksLayer::addNextGoldBlocks() {
    auto* row = BlockRow::create(BLOCK_GOLD);
    if (!row) {
        return false;
    }
    row->setBlockRowIndex(rowCounter_);
    row->setContentSize(engine::Size(W_, cellH_));
    row->setPositionY(nextRowY_);
    addChild(row);
    for (int i = 0; i < C_; ++i) {
        const float x = rowplan::unitFromDraw(static_cast<uint32_t>(engine::random()()));
        const auto cell = rowplan::takeBonusCell(x, goldCount_, diamondCount_);
        if (cell != rowplan::BonusCell::Empty) {
            auto* tile =
                BlockNode::create(cell == rowplan::BonusCell::Gold ? BLOCK_GOLD : BLOCK_DIAMOND);
            if (tile) {
                tile->setColIndex(i);
                tile->setTouchStartCallback([this](BlockNode* t) { onBlockTouchStarted(t); });
                row->addBlock(tile);
            }
        }
        if (rowplan::bonusBudgetSpent(goldCount_, diamondCount_)) {
            rows_.pushBack(row);
            nextRowY_ += cellH_;
            return false;
        }
    }
    rows_.pushBack(row);
    nextRowY_ += cellH_;
    return true;
}
