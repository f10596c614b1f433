// The tile field: scrolling, touch rules, misses, modes, pause, relive and
// row generation (see BlocksLayer.h).
#include "gameplay/BlocksLayer.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "app/GameData.h"
#include "engine/2d/ActionInstant.h"
#include "engine/2d/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/base/Event.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListener.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Touch.h"
#include "songs/SongManager.h"
#include "songs/SongModel.h"
#include "songs/SongNoteModel.h"
#include "songs/SongRecordManager.h"

using engine::Vec2;

namespace {

// Runs the field as a queue of rows: each frame moves them down, takes away those that have left
// the bottom and adds new ones on top from the song or the bonus budget. Tile callbacks check the
// row order, count the play and give the next row its listeners; a touch that no tile takes
// reaches the field's own listener and can end the run. The started, paused and game-over flags
// gate these paths, and a miss or wrong touch stops the holds before the delayed game-over step.
// Rows and tiles circulate through spare lists.
constexpr float kSampleSeconds = 10.0f;    // best-speed window
constexpr float kGameOverDelay = 1.0f;     // miss or wrong touch to the game-over step
constexpr double kEndlessGrowth = 0.0003;  // speed gain per 1/60 s, in cell heights
const BlockNode::NoteList kNoNotes;        // for tiles without second notes

// Spares made when the field starts, per row of the buffer: a double row's
// two short tiles, one long tile, a bonus row's tiles; and the rows.
constexpr size_t kWarmShortPerRow = 2;
constexpr size_t kWarmLongPerRow = 1;
constexpr size_t kWarmDiamonds = 2;     // a bonus stretch places few
constexpr size_t kWarmSpareRows = 2;    // beyond the buffer
constexpr float kWarmLongCells = 2.0f;  // the shortest long tile; parts grow on demand

// A uniform draw in 0 … 2147483647 from the shared engine.
int32_t drawNonNegative() {
    std::uniform_int_distribution<int32_t> dist(0, std::numeric_limits<int32_t>::max());
    return dist(engine::random());
}

}  // namespace

BlocksLayer::BlocksLayer(int W, int F, int C, int R)
    : m_w(static_cast<float>(W)),
      m_f(static_cast<float>(F)),
      m_c(C),
      m_r(R),
      m_cellW(static_cast<float>(W) / C),
      m_cellH(static_cast<float>(F) / R) {
    // Tiles and rows read the cell size from GameData, so it is stored there before any of them is
    // made. A field of 400 by 600 points with 4 columns and 4 rows has cells of 100 by 150, and
    // its first row starts at height 150.
    auto* data = GameData::getInstance();
    data->setBlockUnitWidth(m_cellW);
    data->setBlockUnitHeight(m_cellH);
    m_nextRowY = m_cellH;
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
    // The listener's lambda captures this field, so it is unregistered before the field goes. The
    // null checks cover a field whose init returned before these objects were made.
    if (m_listener) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(m_listener);
        m_listener->release();
    }
    if (m_halfNote) {
        m_halfNote->release();
    }
    if (m_blankNote) {
        m_blankNote->release();
    }
}

bool BlocksLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        if (m_isGameOver) {
            return false;
        }
        const Vec2 point = convertToNodeSpace(touch->getLocation());
        if (!engine::Rect(0.0f, 0.0f, m_w, m_f).containsPoint(point)) {
            return false;
        }
        touchOnError(point);
        // Claimed even when touchOnError lets the touch pass, so a touch inside the field goes no
        // further while the game is not over.
        return true;
    };
    listener->retain();
    m_listener = listener;
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, this);
    // The blank note is never filled: addNextBlock copies it over the half note to clear what the
    // previous row left there.
    m_blankNote = SongNoteModel::create("");
    m_halfNote = SongNoteModel::create("");
    m_blankNote->retain();
    m_halfNote->retain();
    return true;
}

void BlocksLayer::onEnter() {
    Layer::onEnter();
    if (m_viewBuilt) {
        return;  // re-entering the stage keeps the rows it has
    }
    m_viewBuilt = true;
    setContentSize(engine::Size(m_w, m_f));
    // The spares come first because the rows built next already draw on them. The start row is
    // then placed before addBlocks stacks the song's rows above it.
    warmSpares();
    addFirstBlock();
    addBlocks();
    // One line fewer than there are columns. Order 1 keeps the lines above the rows, which are
    // added later at the default order.
    for (int i = 1; i < m_c; ++i) {
        auto* separator = engine::Sprite::create("img/game_seperator.png");
        separator->setAnchorPoint(Vec2(0.5f, 0.0f));
        separator->setPosition(i * m_cellW, 0.0f);
        separator->setColor(engine::Color3B(255, 255, 255));
        const float height = separator->getContentSize().height;
        if (height > 0) {
            separator->setScaleY(m_f / height);
        }
        addChild(separator, 1);
    }
}

void BlocksLayer::onExit() {
    // The rows stay with their view and the engine pauses the update and
    // the game-over step, so a field that comes back plays on where it was.
    Layer::onExit();
}

// Looked up on demand, and null when the parent is no host, so callers test the result.
BlocksLayerHost* BlocksLayer::host() const {
    return dynamic_cast<BlocksLayerHost*>(getParent());
}

// A mark says that the newest row uses the column; getNextBlockIndex reads the marks for the row
// above and then clears them.
void BlocksLayer::markColumn(int column) {
    if (column >= 0 && column < m_c) {
        m_usedColumns[column] = true;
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
    // With no song or no chapter the speed in force is left unchanged.
    if (!chapter) {
        return;
    }
    const float bpm = static_cast<float>(chapter->getBPM());
    // In points per second. At 120 beats per minute a field 600 points high moves at 600, one
    // field height per second, while m_playTimes is 0; at 1 the result is 720.
    const float speed = bpm * m_f * (1.0f + 0.2f * m_playTimes) / 120.0f;
    GameData::getInstance()->setBlockMoveSpeed(speed);
    m_speedChapter = chapter;
}

// Rows are stored in the order they were stacked, so the first match is the lowest unplayed one.
// Start and bonus rows are passed over, and a double row with one tile played is still the next
// row.
BlockRow* BlocksLayer::getNextBlockForPlay() const {
    for (auto* row : m_rows) {
        if (row->getBlockType() == BLOCK_NORMAL && !row->getIsPlayed()) {
            return row;
        }
    }
    return nullptr;
}

// ---- touches ----------------------------------------------------------------

bool BlocksLayer::onBlockTouchCheck(BlockNode* tile) {
    // Passes whether the run is waiting to start or paused, because this is the tile whose touch
    // sets it going.
    if (tile->getIsStartBlock()) {
        return !m_isGameOver;
    }
    if (tile->getBlockType() == BLOCK_NORMAL) {
        // With row 7 as the last one played, only row 8 is accepted. Both tiles of a double row
        // share a number, so they can be touched in either order.
        return m_isStarted && !m_isGameOver && !m_isPaused &&
               tile->getRowIndex() == m_lastPlayedRow + 1;
    }
    return true;
}

void BlocksLayer::onBlockTouchStarted(BlockNode* tile) {
    const BLOCK_TYPE type = tile->getBlockType();
    if (tile->getIsStartBlock()) {
        // Serves a fresh start as well as a resume after a pause or relive, since enableStartMode
        // marks an ordinary tile as a start block. The sample window begins afresh, which keeps
        // the time spent waiting out of the rate.
        if (!m_isStarted) {
            m_isStarted = true;
            m_isPaused = false;
            scheduleUpdate();
            m_sampleActive = true;
            m_sampleTimer = kSampleSeconds;
            m_sampleCount = 0;
        }
        if (m_gameStart) {
            m_gameStart(this);
        }
    } else if (type == BLOCK_GOLD || type == BLOCK_DIAMOND) {
        auto* row = tile->getParent();
        // The centre is in the field's space: with cells of 100 by 150, column 2 of a row at (0,
        // 300) gives (250, 375).
        const Vec2 rowPos = row ? row->getPosition() : Vec2(0.0f, 0.0f);
        const Vec2 centre(rowPos.x + tile->getColIndex() * m_cellW + 0.5f * m_cellW,
                          rowPos.y + 0.5f * m_cellH);
        if (auto* scene = host()) {
            if (type == BLOCK_GOLD) {
                scene->pokeGold(centre);
            } else {
                scene->pokeDiamond(centre);
            }
        }
    } else if (m_gameMode == GAME_MODE_SONG || m_gameMode == GAME_MODE_BONUS) {
        // A chapter's tempo starts with its first row the player touches
        // (the generator is rows ahead of the player).
        SongNoteModel* note = tile->getMainNote();
        SongPeriodModel* period = note ? note->getPeriodModel() : nullptr;
        SongChapterModel* chapter = period ? period->getChapterModel() : nullptr;
        // The speed is set once per change of chapter. Endless mode does not come this way, so the
        // gain that update has built up is not overwritten.
        if (chapter && chapter != m_speedChapter) {
            updateMoveSpeed(chapter);
        }
    }

    // Black rows get their listeners as play reaches them, so a touch on a row further up is not
    // taken by its tiles. When half of a double row was touched that same row is still next, and
    // addListener leaves a tile that already has its listener alone.
    if (BlockRow* next = getNextBlockForPlay()) {
        next->addBlocksListener();
    }

    if (type == BLOCK_START) {
        // The first black row carries the next number, so recording this one is what lets it pass
        // onBlockTouchCheck.
        m_lastPlayedRow = tile->getRowIndex();
        return;
    }
    if (type == BLOCK_GOLD || type == BLOCK_DIAMOND) {
        return;
    }

    auto* row = dynamic_cast<BlockRow*>(tile->getParent());
    // The order moves on from a double row only when both halves are played; doing so at the first
    // half would make the check refuse the second. This relies on the touched tile being marked as
    // played before the callback runs.
    if (!tile->getIsHalfBlock() || (row && row->getIsPlayed())) {
        m_lastPlayedRow = tile->getRowIndex();
    }
    ++m_playedTiles;
    ++m_sampleCount;
    if (tile->getIsLongTile()) {
        return;  // a long tile scores when its touch ends
    }
    m_scoreTotal += tile->getScore();
    if (m_scored) {
        m_scored(this, m_scoreTotal);
    }
}

void BlocksLayer::onBlockTouchEnded(BlockNode* tile) {
    if (!tile->getIsLongTile()) {
        return;
    }
    // Also reached through stopHolds, where an unfinished hold reports its end, so the points
    // earned up to then still enter the total.
    m_scoreTotal += tile->getScore();
    if (m_scored) {
        m_scored(this, m_scoreTotal);
    }
}

void BlocksLayer::touchOnError(const Vec2& point) {
    // Stray touches cost nothing before the start, during a pause or after a relive, as the run is
    // not started then.
    if (!m_isStarted || m_rows.empty()) {
        return;
    }
    BlockRow* row = getNextBlockForPlay();
    if (!row) {
        return;
    }
    // Only the height band of the next row counts as wrong. With that row at 200 and 150 high, a
    // touch at height 300 ends the run and one at 400 is ignored.
    const float bottom = row->getPositionY();
    if (point.y < bottom || point.y > bottom + row->getContentSize().height) {
        return;
    }

    // Another finger may still be holding a long tile; ending the hold now puts its points into
    // the total before the game-over callback.
    stopHolds();
    m_isGameOver = true;
    if (m_isStarted) {
        unscheduleUpdate();
        m_isStarted = false;
    }
    SongManager::getInstance()->playErrorEffect();
    if (auto* marker = BlockNode::create(BLOCK_RED)) {
        marker->setAnchorPoint(Vec2(0.0f, 0.0f));
        // A touch on the field's right edge still marks the last column.
        const int column = static_cast<int>(point.x / m_cellW);
        marker->setColIndex(column < m_c ? column : m_c - 1);
        row->addBlock(marker);
        // Blinks for the same second that the game-over step waits, then takes itself out of the
        // row.
        marker->runAction(engine::Sequence::create(engine::Blink::create(1.0f, 4),
                                                   engine::RemoveSelf::create(), nullptr));
    }
    scheduleGameOverStep();
}

// ---- the frame ----------------------------------------------------------------

void BlocksLayer::update(float dt) {
    if (m_isGameOver) {
        return;
    }
    auto* data = GameData::getInstance();
    const float speed = data->getBlockMoveSpeed();
    // Taken from the speed before the endless gain below, so a gain first shows in the next
    // frame's step.
    const float step = speed * dt;
    if (m_gameMode == GAME_MODE_ENDLESS) {
        // Per 1/60 s of play, so the growth is the same at any frame rate.
        const double frames = static_cast<double>(dt) * 60.0;
        // With cells 150 points high the gain is 0.045 points per second for each 1/60 s, or 2.7
        // for a full second of play.
        data->setBlockMoveSpeed(static_cast<float>(speed + m_cellH * kEndlessGrowth * frames));
    }

    bool removed = false;
    // Runs from the last row down to the first, so erasing one does not shift the rows still to be
    // visited.
    for (size_t i = m_rows.size(); i-- > 0;) {
        BlockRow* row = m_rows[i];
        const float y = row->getPositionY() - step;
        // A miss is a black row whose lower edge is one cell below the field, so a row two cells
        // high is missed with its upper cell still in view. This test has to precede the removal
        // below: a one-cell row meets both at the same height and would otherwise vanish without
        // ending the run.
        if (row->getBlockType() == BLOCK_NORMAL && !row->getIsPlayed() && y <= -m_cellH) {
            row->runAction(engine::Sequence::create(engine::DelayTime::create(0.3f),
                                                    engine::Blink::create(1.0f, 4), nullptr));
            m_isGameOver = true;
            SongManager::getInstance()->playErrorEffect();
            row->setPositionY(y);
            // Should two rows be missed in one frame, the lower one is visited last and its larger
            // distance stands, enough to lift both back.
            m_riseBack = std::fabs(y);
        } else if (y <= -row->getContentSize().height) {
            // Off the stage first, because retiring the tiles and resetting the row both require
            // it; the reference in m_rows keeps the row alive meanwhile.
            row->removeFromParent();
            keepRow(row);  // before the list lets go of it
            m_rows.erase(i);
            removed = true;
        } else {
            row->setPositionY(y);
        }
    }
    // The height for the next row scrolls with the others, so a new row lands flush on top of the
    // last one.
    m_nextRowY -= step;
    if (removed) {
        addBlocks();
    }

    if (m_isGameOver) {
        stopHolds();
        unscheduleUpdate();
        m_isStarted = false;
        for (auto* row : m_rows) {
            // A row missed at -160 lifts the whole field by 160 over half a second and so ends at
            // height 0. The height for the next row is raised at once below, to match where the
            // rows come to rest.
            row->runAction(engine::MoveBy::create(0.5f, Vec2(0.0f, m_riseBack)));
        }
        m_nextRowY += m_riseBack;
        scheduleGameOverStep();
        return;
    }
    // The generator had nothing more to add and the last row has scrolled out, so the current mode
    // is over.
    if (m_rows.empty()) {
        onNextGameModeStart();
    }
    sampleBestSpeed(dt);
}

void BlocksLayer::sampleBestSpeed(float dt) {
    if (!m_sampleActive) {
        return;
    }
    if (m_sampleTimer > 0.0f) {
        m_sampleTimer -= dt;
        return;
    }
    // The timer is at or below zero here, so the divisor includes the overshoot and cannot be
    // zero: 50 tiles with the timer at -0.02 give 50 / 10.02, about 4.99 tiles per second.
    const float rate = m_sampleCount / (kSampleSeconds - m_sampleTimer);
    if (rate > m_bestSpeed) {
        m_bestSpeed = rate;
    }
    m_sampleTimer = kSampleSeconds;
    m_sampleCount = 0;
}

void BlocksLayer::scheduleGameOverStep() {
    // When a first song's bonus is over the rows stay empty and update asks for this step on every
    // frame; without the flag the delay would be requested anew each time.
    if (m_gameOverPending) {
        return;
    }
    m_gameOverPending = true;
    scheduleOnce(schedule_selector(BlocksLayer::onGameOver), kGameOverDelay);
}

void BlocksLayer::onGameOver(float) {
    m_gameOverPending = false;
    // A bonus stretch can end the run without a miss or wrong touch, so the flags are set here
    // too; update then returns at its first test.
    m_isGameOver = true;
    m_isStarted = false;
    if (m_gameOver) {
        m_gameOver(this);
    }
}

// ---- modes, pause, relive, theme ------------------------------------------

void BlocksLayer::onNextGameModeStart() {
    switch (m_gameMode) {
        case GAME_MODE_SONG: {
            ++m_playTimes;
            const int id = SongManager::getInstance()->getCurSongID();
            auto* records = SongRecordManager::getInstance();
            // A song finished for the first time earns the bonus stretch, and the record saved
            // below sends later runs straight to endless mode.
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
        // Endless mode restarts its song inside addNextBlock, so an empty field changes nothing
        // here.
        default:
            break;
    }
}

void BlocksLayer::setGameMode(EGAME_MODE mode) {
    m_gameMode = mode;
    if (mode == GAME_MODE_BONUS || mode == GAME_MODE_ENDLESS) {
        // The new mode's rows start four field heights up, which gives a pause of about four
        // seconds at a speed of one field height per second.
        m_nextRowY = 4.0f * m_f;
    }
    if (mode == GAME_MODE_ENDLESS) {
        // The song has been read to its end by now, so it is rewound before addBlocks asks for
        // tiles. The row count noted below lets addNextBlock recognise a pass that placed no row.
        SongManager::getInstance()->reset();
        m_rowsAtSongStart = m_rowCounter;
    }
    if (mode == GAME_MODE_BONUS) {
        SongModel* song = SongManager::getInstance()->getSong();
        // The budget has to be in place before addBlocks runs, which returns at once in this mode
        // when both counts are zero. Without a song the difficulty counts as 1.
        const auto budget = rowplan::budgetForDifficulty(song ? song->getDifficult() : 1.0f);
        m_goldCount = budget.gold;
        m_diamondCount = budget.diamonds;
    }
    addBlocks();
    if (m_gameChange) {
        m_gameChange(this, mode);
    }
}

void BlocksLayer::moveAllRows(float dy) {
    for (auto* row : m_rows) {
        row->setPositionY(row->getPositionY() + dy);
    }
    // Moved by the same amount as the rows, or the next row would overlap the last one or leave a
    // gap.
    m_nextRowY += dy;
}

void BlocksLayer::stopHolds() {
    for (auto* row : m_rows) {
        for (int c = 0; c < BlockRow::kColumns; ++c) {
            if (BlockNode* tile = row->getBlock(c)) {
                tile->stopHoldForGood();
            }
        }
    }
}

void BlocksLayer::bringIntoView(BlockRow* row) {
    // Brings the row's lower edge between 0 and one cell height. With cells of 150, a row at -40
    // lifts everything by 40 and a row at 400 lowers everything by 250, to 150; a row already in
    // that range stays.
    const float y = row->getPositionY();
    if (y < 0.0f) {
        moveAllRows(-y);
    } else if (y > m_cellH) {
        moveAllRows(-(y - m_cellH));
    }
}

void BlocksLayer::pauseGame() {
    if (!m_isStarted || m_isPaused || m_gameMode == GAME_MODE_BONUS) {
        return;
    }
    // Without a next row nothing could carry the start marker and the run
    // could never resume: such a pause is refused before anything changes.
    BlockRow* row = getNextBlockForPlay();
    if (!row) {
        return;
    }
    stopHolds();
    m_isStarted = false;
    unscheduleUpdate();
    m_isPaused = true;
    // Touching the marked tile is what resumes the run: onBlockTouchStarted clears the pause and
    // schedules the update again.
    row->enableStartMode();
    bringIntoView(row);
}

void BlocksLayer::reliveGame() {
    if (!m_isGameOver) {
        return;
    }
    // Clearing the flag does not set the field moving: m_isStarted stays false until the player
    // touches the tile marked below.
    m_isGameOver = false;
    m_isPaused = false;
    if (m_gameOverPending) {  // a relive before the game-over step cancels it
        unschedule(schedule_selector(BlocksLayer::onGameOver));
        m_gameOverPending = false;
    }
    if (BlockRow* row = getNextBlockForPlay()) {
        row->enableStartMode();
        // A wrong touch low on the screen leaves the row partly below it.
        bringIntoView(row);
    }
}

void BlocksLayer::changeTheme() {
    for (size_t i = m_rows.size(); i-- > 0;) {
        m_rows[i]->changeTheme();
    }
}

// ---- row generation ---------------------------------------------------------

int BlocksLayer::getNextBlockIndex(const std::string& name, bool avoidPartner) {
    // A named note always gives the same number, and an unnamed one gets a random draw. The sum is
    // made in 64 bits, so adding 1 cannot overflow.
    const int64_t a =
        name.empty() ? static_cast<int64_t>(drawNonNegative())
                     : static_cast<int64_t>(SongManager::getInstance()->getNoteIndex(name)) + 1;
    const int column = rowplan::chooseColumn(a, m_usedColumns, m_c, avoidPartner);
    // The marks described the row below and have served their purpose; the caller now marks the
    // columns of the row it is building.
    for (auto& used : m_usedColumns) {
        used = false;
    }
    return column;
}

void BlocksLayer::addFirstBlock() {
    auto* row = takeRow(BLOCK_START);
    auto* tile = BlockNode::create(BLOCK_START);
    if (!row || !tile) {
        return;
    }
    row->setBlockRowIndex(m_rowCounter);
    row->setContentSize(engine::Size(m_w, m_cellH));
    row->setPositionY(m_nextRowY);
    addChild(row);
    // The remainder keeps the tile inside a field with fewer columns than startColumn may return.
    tile->setColIndex(rowplan::startColumn(drawNonNegative()) % m_c);
    tile->setTouchStartCallback([this](BlockNode* t) { onBlockTouchStarted(t); });
    tile->setTouchCheckCallback([this](BlockNode* t) { return onBlockTouchCheck(t); });
    row->addBlock(tile);
    m_rows.pushBack(row);
    m_nextRowY += m_cellH;
    markColumn(tile->getColIndex());
    // Null selects the song's first chapter, so a speed is set before the first touch.
    updateMoveSpeed(nullptr);
    ++m_rowCounter;
}

void BlocksLayer::addBlocks() {
    // Two rows more than fit in the field: with 4 rows it keeps 6. A rest adds height but no row,
    // so the loop reads on past it until the buffer is full or the source has nothing left.
    const size_t buffer = static_cast<size_t>(m_r) + 2;
    while (m_rows.size() < buffer) {
        if (m_gameMode == GAME_MODE_BONUS) {
            if (m_goldCount <= 0 && m_diamondCount <= 0) {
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
    return takeTile(BlockNode::cellsFor(note, BLOCK_NORMAL) > 1 ? kLongTile : kShortTile, note,
                    second);
}

bool BlocksLayer::addNextBlock() {
    auto* songs = SongManager::getInstance();
    const BlockNode::NoteList& second = m_secondNotes;
    SongNoteModel* half = m_halfNote;
    half->copyFrom(*m_blankNote);  // nextTile fills it only for a double row
    SongNoteModel* main = songs->nextTile(m_secondNotes, *half);
    // Nothing to place ends the filling; the rows already there scroll out, and update then
    // changes the mode.
    if (!main || main->getLength() <= 0) {
        return false;
    }

    const songs::NoteNames names = main->getNames();
    const int column =
        getNextBlockIndex(names.empty() ? std::string() : std::string(names.front()), true);
    const float tileLength = main->getTileLength();
    // The row is as high as its main tile: a tile length of 2.3 takes 3 cells, or 450 points with
    // cells of 150.
    const float rowHeight = m_cellH * float(BlockNode::cellsFor(main, BLOCK_NORMAL));

    // A row is a rest only if the main note and all second notes are empty; a null second note
    // counts as empty. The column was drawn before this test, so a rest has also cleared the
    // column marks.
    bool silent = main->getIsEmpty();
    for (auto* note : second) {
        silent = silent && (!note || note->getIsEmpty());
    }
    if (silent) {
        // The row counter stands still, so the rows on both sides of the gap have consecutive
        // numbers, as onBlockTouchCheck needs.
        m_nextRowY += rowHeight;  // a rest leaves a gap
        if (songs->getIsSongFinished() && m_gameMode == GAME_MODE_ENDLESS) {
            // A whole pass of rests would start the song again for ever:
            // with nothing to play, the buffer stops filling.
            if (m_rowCounter == m_rowsAtSongStart) {
                return false;
            }
            songs->reset();
            m_rowsAtSongStart = m_rowCounter;
            ++m_playTimes;
        }
        return true;
    }

    auto* row = takeRow(BLOCK_NORMAL);
    BlockNode* tile = makeTile(main, second);
    if (!row || !tile) {
        return false;
    }
    row->setBlockRowIndex(m_rowCounter);
    row->setPositionY(m_nextRowY);
    row->setContentSize(engine::Size(m_cellW, rowHeight));
    addChild(row);

    const bool shortNote = tileLength < 1.0f;
    const float halfLength = half->getTileLength();
    // A pair takes two notes shorter than one cell. The half note was blanked above, so with no
    // second half to play it fails this test and the row gets a single tile.
    if (shortNote && half->getNoteBeats() >= 1 && halfLength > 0.0f && halfLength < 1.0f) {
        // The tile needs a copy of its own because m_halfNote is overwritten for the next row
        // while this tile is still in the field.
        BlockNode* partner = makeTile(partnerCopy(*half), kNoNotes);
        if (partner) {
            partner->setAssociateBlock(tile);
            partner->setIsHalfBlock(true);
            // The partner sits two columns away, wrapping round: with 4 columns, a main tile in 0
            // pairs with 2 and one in 3 pairs with 1.
            partner->setColIndex((column + 2) % m_c);
            markColumn(partner->getColIndex());
            row->addBlock(partner);
        }
    }
    tile->setColIndex(column);
    if (shortNote) {
        // Set for a short note that stands alone too. Playing it completes its row, so
        // onBlockTouchStarted still moves the order on at once.
        tile->setIsHalfBlock(true);
    }
    row->addBlock(tile);
    markColumn(column);

    if (songs->getIsSongFinished() && m_gameMode == GAME_MODE_ENDLESS) {
        songs->reset();
        m_rowsAtSongStart = m_rowCounter + 1;  // this row belongs to the pass just ended
        ++m_playTimes;
    }
    // Listeners are normally handed on by the touch before. In an empty field there is no such
    // touch to come, so the first endless row gets its own here, and this has to be tested before
    // the row joins the list.
    if (m_gameMode == GAME_MODE_ENDLESS && m_rows.empty()) {
        row->addBlocksListener();
    }
    m_rows.pushBack(row);
    ++m_rowCounter;
    m_nextRowY += rowHeight;
    return true;
}

bool BlocksLayer::addNextGoldBlocks() {
    auto* row = takeRow(BLOCK_GOLD);
    if (!row) {
        return false;
    }
    // Bonus rows take the current number without advancing it, so the black rows before and after
    // the stretch stay consecutive and skipping bonus tiles does not block play.
    row->setBlockRowIndex(m_rowCounter);
    row->setContentSize(engine::Size(m_w, m_cellH));
    row->setPositionY(m_nextRowY);
    addChild(row);
    for (int i = 0; i < m_c; ++i) {
        const float x = rowplan::unitFromDraw(static_cast<uint32_t>(engine::random()()));
        const auto cell = rowplan::takeBonusCell(x, m_goldCount, m_diamondCount);
        if (cell != rowplan::BonusCell::Empty) {
            auto* tile = takeTile(cell == rowplan::BonusCell::Gold ? kGoldTile : kDiamondTile,
                                  nullptr, kNoNotes);
            if (tile) {
                tile->setColIndex(i);
                row->addBlock(tile);
            }
        }
        // The row in which the budget runs out still joins the field, perhaps with its last
        // columns empty. False tells addBlocks to stop, not that the row failed.
        if (rowplan::bonusBudgetSpent(m_goldCount, m_diamondCount)) {
            m_rows.pushBack(row);
            m_nextRowY += m_cellH;
            return false;
        }
    }
    m_rows.pushBack(row);
    m_nextRowY += m_cellH;
    return true;
}

// ---- reuse of rows, tiles and partner notes ----------------------------------

int BlocksLayer::kindOf(const BlockNode* tile) {
    // Start tiles and red markers give -1: they are not kept as spares and leave with their row's
    // reset.
    switch (tile->getBlockType()) {
        case BLOCK_NORMAL:
            return tile->getIsLongTile() ? kLongTile : kShortTile;
        case BLOCK_GOLD:
            return kGoldTile;
        case BLOCK_DIAMOND:
            return kDiamondTile;
        default:
            return -1;
    }
}

BlockNode* BlocksLayer::newTile(TileKind kind, SongNoteModel* note,
                                const BlockNode::NoteList& second) {
    // Indexed by TileKind, so this table and the counts in warmSpares must both follow the order
    // of that enum.
    static const BLOCK_TYPE kTypes[kTileKinds] = {BLOCK_NORMAL, BLOCK_NORMAL, BLOCK_GOLD,
                                                  BLOCK_DIAMOND};
    BlockNode* tile = BlockNode::create(note, second, kTypes[kind]);
    if (!tile) {
        return nullptr;
    }
    // Set once for the tile's life: takeTile hands out a reused spare without setting them again,
    // so they have to survive retire and reuse.
    tile->setTouchStartCallback([this](BlockNode* t) { onBlockTouchStarted(t); });
    if (kTypes[kind] == BLOCK_NORMAL) {  // bonus tiles count in any order and never end
        tile->setTouchCheckCallback([this](BlockNode* t) { return onBlockTouchCheck(t); });
        tile->setTouchEndCallback([this](BlockNode* t) { onBlockTouchEnded(t); });
    }
    return tile;
}

BlockNode* BlocksLayer::takeTile(TileKind kind, SongNoteModel* note,
                                 const BlockNode::NoteList& second) {
    auto& spares = m_spareTiles[kind];
    if (spares.empty()) {
        return newTile(kind, note, second);
    }
    // A long tile that already has parts enough for this note, when one is
    // kept; else the last kept, which makes the parts it lacks.
    size_t pick = spares.size() - 1;
    if (kind == kLongTile) {
        for (size_t i = spares.size(); i-- > 0;) {
            if (spares[i]->fitsWithoutGrowing(note, second)) {
                pick = i;
                break;
            }
        }
    }
    BlockNode* tile = spares[pick];
    // Erasing from the list drops what may be the last reference, so the tile is retained before
    // that.
    tile->retain();
    tile->autorelease();  // as a new tile is
    spares.erase(pick);
    if (!tile->reuse(note, second)) {  // not of this kind: cannot happen with kindOf
        return newTile(kind, note, second);
    }
    return tile;
}

BlockRow* BlocksLayer::takeRow(BLOCK_TYPE type) {
    if (m_spareRows.empty()) {
        return BlockRow::create(type);
    }
    BlockRow* row = m_spareRows.back();
    row->retain();
    row->autorelease();  // as a new row is
    m_spareRows.popBack();
    row->setBlockType(type);
    return row;
}

void BlocksLayer::keepRow(BlockRow* row) {
    for (auto* child : row->getChildren()) {
        auto* tile = dynamic_cast<BlockNode*>(child);
        const int kind = tile ? kindOf(tile) : -1;
        if (kind >= 0) {
            tile->retire();
            // The list takes its reference before the reset below removes the children; the other
            // way round the tile could be destroyed. The children are left in place during the
            // loop because it walks their list.
            m_spareTiles[kind].pushBack(tile);
        }
    }
    row->reset(BLOCK_NORMAL);
    m_spareRows.pushBack(row);
}

SongNoteModel* BlocksLayer::partnerCopy(SongNoteModel& note) {
    for (auto* copy : m_partnerNotes) {
        // A count of 1 means that the pool alone holds the copy. A tile retains its main note, so
        // a copy still in use has a higher count and must not be overwritten.
        if (copy->getReferenceCount() == 1) {
            copy->copyFrom(note);
            return copy;
        }
    }
    SongNoteModel* copy = SongNoteModel::create(note);
    m_partnerNotes.pushBack(copy);
    return copy;
}

void BlocksLayer::warmSpares() {
    // The same size as the buffer in addBlocks. With 4 rows and 4 columns this is 6, which gives 8
    // spare rows, 12 short tiles, 6 long ones, 24 gold and 2 diamonds.
    const size_t rows = static_cast<size_t>(m_r) + 2;
    const size_t columns = static_cast<size_t>(m_c);
    m_spareRows.reserve(rows + kWarmSpareRows);
    for (size_t i = 0; i < rows + kWarmSpareRows; ++i) {
        if (auto* row = BlockRow::create(BLOCK_NORMAL)) {
            m_spareRows.pushBack(row);
        }
    }
    // A long tile is made for a long note: a blank one of the shortest length.
    SongNoteModel* longNote = SongNoteModel::create("");
    longNote->setTileLength(kWarmLongCells);
    const size_t counts[kTileKinds] = {kWarmShortPerRow * rows, kWarmLongPerRow * rows,
                                       columns * rows, kWarmDiamonds};
    for (int kind = 0; kind < kTileKinds; ++kind) {
        auto& spares = m_spareTiles[kind];
        // Room for every tile the buffer can hold, so keeping them never grows the list.
        spares.reserve(columns * rows + kWarmDiamonds);
        SongNoteModel* note = kind == kLongTile ? longNote : nullptr;
        for (size_t i = 0; i < counts[kind]; ++i) {
            if (BlockNode* tile = newTile(static_cast<TileKind>(kind), note, kNoNotes)) {
                // Puts a new spare in the same state as one kept from the field, so takeTile can
                // pass both through reuse.
                tile->retire();
                spares.pushBack(tile);
            }
        }
    }
    m_partnerNotes.reserve(rows + kWarmSpareRows);
    m_secondNotes.reserve(BlockNode::kReservedSecondNotes);
}
