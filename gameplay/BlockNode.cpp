// Tiles: view by type, touch rectangle, touch-begin logic, second notes, the
// start marker and themes; a long tile's hold is its LongTileHold.
#include "gameplay/BlockNode.h"

#include <cmath>
#include <iterator>

#include "app/GameData.h"
#include "engine/2d/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/base/Event.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListener.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Touch.h"
#include "gameplay/BlockRow.h"
#include "gameplay/TileFrames.h"
#include "songs/SongManager.h"
#include "songs/SongNoteModel.h"

using engine::Vec2;

using tileframes::frameSprite;
using tileframes::kZBody;
using tileframes::kZFill;
using tileframes::kZMarker;
using tileframes::retakeFrame;
using tileframes::themed;

namespace {

// On the 0 to 255 opacity scale 100 is about 39 percent, so the tile body shows through the
// pressed picture.
constexpr float kPressedOpacity = 100.0f;
constexpr float kLongTakeLimit = 1.6f;  // cells above the bottom a long tile is taken

}  // namespace

// Makes a tile that carries no note. With a null note cellsFor answers 1, so such a tile is one
// cell high.
BlockNode* BlockNode::create(BLOCK_TYPE type) {
    return create(nullptr, {}, type);
}

BlockNode* BlockNode::create(SongNoteModel* note, const NoteList& secondNotes, BLOCK_TYPE type) {
    auto* tile = new (std::nothrow) BlockNode();
    if (!tile) {
        return nullptr;
    }
    // Type, notes and cell count must be set before init(), which derives the tile's size and its
    // pictures from them.
    tile->m_blockType = type;
    tile->setMainNote(note);
    tile->m_secondNotes = secondNotes;
    tile->m_tilesCount = cellsFor(note, type);
    if (tile->init()) {
        tile->autorelease();
        return tile;
    }
    // The tile was not yet handed to the autorelease pool, so it is deleted directly. The
    // destructor gives back the note reference that setMainNote took.
    delete tile;
    return nullptr;
}

// Rounds a note's length up to whole cells: 2.3 gives 3 and 1.0 gives 1. Types other than
// BLOCK_NORMAL take one cell even when they carry a note.
int BlockNode::cellsFor(SongNoteModel* note, BLOCK_TYPE type) {
    if (!note || type != BLOCK_NORMAL) {
        return 1;
    }
    // A note without a positive length still needs one cell to be played.
    const float length = note->getTileLength();
    return length > 1.0f ? static_cast<int>(std::ceil(length)) : 1;
}

// Gives back what the tile retained: its listener, its main note and its two press actions. The
// preload observer and the listener hold the bare address of this tile, so both must be gone
// before the memory is.
BlockNode::~BlockNode() {
    if (m_observingPreload) {
        engine::NotificationCenter::getInstance()->removeObserver(this, "preload");
    }
    if (m_listener) {
        removeListener();  // normally done at onExit
        m_listener->release();
        m_listener = nullptr;
    }
    if (m_mainNote) {
        m_mainNote->release();
    }
    if (m_pressGrow) {
        m_pressGrow->release();
    }
    if (m_pressFade) {
        m_pressFade->release();
    }
}

void BlockNode::setColIndex(int v) {
    // Reported loudly; a row still refuses a tile outside its columns.
    ENGINE_CHECK(v >= 0 && v < BlockRow::kColumns, "tiles",
                 "setColIndex(%d): a tile's column is 0 to %d", v, BlockRow::kColumns - 1);
    m_colIndex = v;
}

// Swaps the owned reference to the main note. Null is allowed and leaves the tile without a note,
// which is how retire() lets go of it.
void BlockNode::setMainNote(SongNoteModel* note) {
    if (note == m_mainNote) {
        return;
    }
    if (note) {
        note->retain();
    }
    if (m_mainNote) {
        m_mainNote->release();
    }
    m_mainNote = note;
}

// Needs the cell count from create(). The cell size is read first because the views are scaled to
// it. The listener is only made here; onEnter registers it.
bool BlockNode::init() {
    if (!Sprite::init()) {
        return false;
    }
    auto* data = GameData::getInstance();
    m_cellWidth = data->getBlockUnitWidth();
    m_cellHeight = data->getBlockUnitHeight();
    m_isLongTile = m_tilesCount > 1;
    // With cells 320 high, a tile of 3 cells is 960 high and a short one 320.
    const float height = m_isLongTile ? m_cellHeight * m_tilesCount : m_cellHeight;
    setContentSize(engine::Size(m_cellWidth, height));
    buildView();
    // Room is reserved once per tile. retire() clears the list without giving the room up, so a
    // reused tile can take its next notes without allocating while they fit.
    m_secondNotes.reserve(kReservedSecondNotes);
    makeListener();
    return true;
}

void BlockNode::buildView() {
    // A long tile's pictures belong to its LongTileHold. m_mainPicture, m_pressedPicture and the
    // press actions stay null on it, which is why later code tests them before use.
    if (m_blockType == BLOCK_NORMAL && m_isLongTile) {
        m_hold.build(this, m_cellWidth, m_cellHeight, m_tilesCount, m_mainNote, m_secondNotes);
        return;
    }
    // What each type shows, by BLOCK_TYPE: the main picture ("%s" is the
    // theme's colour), the icon over it, and what else the type adds.
    struct View {
        const char* main;                                      // null: none
        const char* icon;                                      // null: none
        void (BlockNode::*extra)(const engine::Vec2& centre);  // null: nothing more
    };
    // Indexed by the value of BLOCK_TYPE, so the rows must keep the order of the enum. A new type
    // needs its row at the matching place.
    static const View kViews[] = {
        {"block_%s.png", nullptr, &BlockNode::addPressedPicture},             // BLOCK_NORMAL
        {"block_gold.png", "block_gold_icon.png", &BlockNode::addBonusFade},  // BLOCK_GOLD
        {nullptr, "block_diamond_light.png", &BlockNode::addDiamondGem},      // BLOCK_DIAMOND
        {"block_start.png", nullptr, &BlockNode::addStartMarkers},            // BLOCK_START
        {"block_red.png", nullptr, nullptr},                                  // BLOCK_RED
    };
    if (m_blockType < 0 || m_blockType >= static_cast<int>(std::size(kViews))) {
        return;  // no such type: an empty tile
    }
    const View& view = kViews[m_blockType];
    const Vec2 centre(0.5f * m_cellWidth, 0.5f * getContentSize().height);
    if (view.main) {
        placeMain(themed(view.main), centre);
    }
    if (view.icon) {
        placeIcon(view.icon, centre);
    }
    // Runs last because the extras build on what was just placed: the pressed picture uses
    // m_fillScale from placeMain, and the gem is attached to the icon.
    if (view.extra) {
        (this->*view.extra)(centre);
    }
}

// Stretches the picture to exactly one cell. A 90 by 160 picture in a 180 by 320 cell gets a scale
// of 2 both ways. For a picture without a size the division is skipped and m_fillScale keeps its
// value.
void BlockNode::placeMain(const std::string& name, const Vec2& centre) {
    m_mainPicture = frameSprite(name);
    const auto size = m_mainPicture->getContentSize();
    if (size.width > 0 && size.height > 0) {
        m_fillScale = Vec2(m_cellWidth / size.width, m_cellHeight / size.height);
    }
    m_mainPicture->setScaleX(m_fillScale.x);
    m_mainPicture->setScaleY(m_fillScale.y);
    m_mainPicture->setPosition(centre);
    m_mainPicture->setName("main");
    addChild(m_mainPicture, kZBody);
}

void BlockNode::placeIcon(const std::string& name, const Vec2& centre) {
    m_icon = frameSprite(name);
    m_icon->setPosition(centre);
    m_icon->setName("icon");
    addChild(m_icon, kZFill);
}

// The pressed picture waits hidden at 85 percent of the cell. A touch shows it and grows it to the
// full cell in 0.3 seconds while the main picture fades out.
void BlockNode::addPressedPicture(const Vec2& centre) {
    m_pressedPicture = frameSprite(themed("block_%s_pressed.png"));
    m_pressedPicture->setPosition(centre);
    m_pressedPicture->setScaleX(0.85f * m_fillScale.x);
    m_pressedPicture->setScaleY(0.85f * m_fillScale.y);
    m_pressedPicture->setOpacity(static_cast<uint8_t>(kPressedOpacity));
    m_pressedPicture->setVisible(false);
    m_pressedPicture->setName("pressed");
    addChild(m_pressedPicture, kZFill);
    m_pressGrow = engine::ScaleTo::create(0.3f, m_fillScale.x, m_fillScale.y);
    // create() returns an autoreleased action. Without this reference it would be gone before the
    // first touch; the destructor releases it.
    m_pressGrow->retain();
    m_pressFade = m_mainPicture ? engine::FadeOut::create(0.3f) : nullptr;
    if (m_pressFade) {
        m_pressFade->retain();
    }
}

// Undoes what a press leaves behind on a short tile: the main picture faded out, the pressed
// picture shown at full size, the icon hidden. The values for the pressed picture must match those
// in addPressedPicture.
void BlockNode::resetShortView() {
    if (m_mainPicture) {
        m_mainPicture->setOpacity(255);
        m_mainPicture->setVisible(true);
        m_mainPicture->setScale(m_fillScale.x, m_fillScale.y);
    }
    if (m_pressedPicture) {
        m_pressedPicture->setScale(0.85f * m_fillScale.x, 0.85f * m_fillScale.y);
        m_pressedPicture->setOpacity(static_cast<uint8_t>(kPressedOpacity));
        m_pressedPicture->setVisible(false);
    }
    if (m_icon) {
        m_icon->setVisible(true);
    }
}

void BlockNode::addBonusFade(const Vec2&) {
    m_pressFade = engine::FadeOut::create(0.2f);
    m_pressFade->retain();
}

// The gem is a child of the light picture, so its position is given in that picture's own
// coordinates, half its width and height, and not in those of the tile.
void BlockNode::addDiamondGem(const Vec2&) {
    auto* gem = frameSprite("block_diamond_icon.png");
    const auto light = m_icon->getContentSize();
    gem->setPosition(0.5f * light.width, 0.5f * light.height);
    m_icon->addChild(gem);
}

// With the notes already loaded the start marker shows at once. Otherwise it stays hidden behind a
// turning loading picture until the "preload" notification has come and settled.
void BlockNode::addStartMarkers(const Vec2& centre) {
    m_isStartBlock = true;
    m_startMarker = frameSprite("game_start.png");
    m_startMarker->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_startMarker->setPosition(centre);
    m_startMarker->setName("start_marker");
    addChild(m_startMarker, kZMarker);
    if (SongManager::getInstance()->getIsNotesPreloaded()) {
        return;
    }
    m_startMarker->setVisible(false);
    m_loading = frameSprite("block_start_loading.png");
    m_loading->setPosition(0.5f * m_cellWidth, 0.6f * m_cellHeight);
    m_loading->setName("loading");
    addChild(m_loading, kZMarker);
    // A turn of 45 degrees every 0.2 seconds makes a full circle in 1.6 seconds. The repeat count
    // lets it run for about 200 seconds unless onPreloadSettled stops it sooner.
    schedule(schedule_selector(BlockNode::onLoadingTurn), 0.2f, 1000, 0.0f);
    engine::NotificationCenter::getInstance()->addObserver(
        this, callfuncO_selector(BlockNode::onPreload), "preload", nullptr);
    // Tells the destructor that there is an observer to remove.
    m_observingPreload = true;
}

void BlockNode::onLoadingTurn(float) {
    m_loading->setRotation(m_loading->getRotation() - 45.0f);
}

void BlockNode::onPreload(engine::Ref*) {
    scheduleOnce(schedule_selector(BlockNode::onPreloadSettled), 1.0f);
}

// Runs a second after the notification and asks the song manager again, so the notification alone
// does not open the tile. If the notes are not loaded by then, the loading picture stays.
void BlockNode::onPreloadSettled(float) {
    if (!m_isStartBlock || !SongManager::getInstance()->getIsNotesPreloaded()) {
        return;
    }
    m_startMarker->setVisible(true);
    m_loading->setVisible(false);
    unschedule(schedule_selector(BlockNode::onLoadingTurn));
}

// A normal tile can be hit half a cell beyond its lower and upper edges. With cells 320 high, a
// short tile takes points from -160 to 480 in its own coordinates. The other types use their exact
// bounds.
engine::Rect BlockNode::getTouchRect() const {
    const auto size = getContentSize();
    if (m_blockType == BLOCK_NORMAL) {
        return engine::Rect(0.0f, -0.5f * m_cellHeight, size.width, size.height + m_cellHeight);
    }
    return engine::Rect(0.0f, 0.0f, size.width, size.height);
}

void BlockNode::onEnter() {
    Sprite::onEnter();
    addListener();
}

// Leaving the stage ends a hold silently: the timer goes with all the other callbacks, so
// m_holding is cleared directly, and the touch-end callback is not called.
void BlockNode::onExit() {
    removeListener();
    unscheduleAllCallbacks();
    m_holding = false;
    if (m_startMarker) {
        m_startMarker->stopAllActions();
    }
    Sprite::onExit();
}

// Harmless to call twice, as a registered listener is left alone.
void BlockNode::addListener() {
    if (!m_listener || m_listener->isRegistered()) {
        return;
    }
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        m_listener, this);
}

// The callbacks capture the bare tile pointer, so the listener must not stay registered after the
// tile is gone. Swallowing keeps a claimed touch from reaching the listeners behind this one.
void BlockNode::makeListener() {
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
    listener->retain();  // kept for the tile's life: registering it again makes nothing
    m_listener = listener;
}

void BlockNode::removeListener() {
    if (!m_listener || !m_listener->isRegistered()) {
        return;
    }
    // The tile keeps its reference, so this may run inside one of the
    // listener's own callbacks.
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(m_listener);
}

// Returning false leaves the touch to other listeners. A red tile never claims one here, and a
// start tile does so only once the notes are loaded.
bool BlockNode::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (m_blockType == BLOCK_RED) {
        return false;
    }
    if (m_blockType == BLOCK_START && !SongManager::getInstance()->getIsNotesPreloaded()) {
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

// Takes the touch as a play of the tile. The early returns leave m_touched false, so the later
// move, end or cancel of a claimed but ignored touch does nothing.
void BlockNode::TouchBeginImp(const Vec2& point) {
    if (m_touched) {
        return;
    }
    if (m_touchCheck && !m_touchCheck(this)) {
        return;
    }
    // The touch rectangle covers the whole long tile, but only its lower part starts a hold: with
    // cells 320 high, a touch above 512 is ignored.
    if (m_isLongTile && point.y > kLongTakeLimit * m_cellHeight) {
        return;
    }

    setIsPlayed(true);
    m_touched = true;
    switch (m_blockType) {
        case BLOCK_NORMAL: {
            m_score += 1;
            if (m_isLongTile) {
                // The bar starts before the notes sound, but the spots it already covers are
                // passed in continueHold, after the main note and the first second note. This
                // keeps the second notes in order.
                startHold(point.y);
            } else {
                // The press actions are made with the tile: a touch builds none.
                if (m_pressedPicture && m_pressGrow) {
                    m_pressedPicture->setVisible(true);
                    m_pressedPicture->runAction(m_pressGrow);
                }
                if (m_mainPicture && m_pressFade) {
                    m_mainPicture->runAction(m_pressFade);
                }
            }
            if (m_isHalfBlock && m_associate && !m_associate->getIsPlayed()) {
                // Whichever tile of a double row is touched first plays the
                // row's first note.
                SongNoteModel* mine = m_mainNote;
                SongNoteModel* theirs = m_associate->m_mainNote;
                if (mine) {
                    // setMainNote(theirs) releases this tile's reference to its own note, which
                    // could be the last one. The extra reference keeps the note alive until the
                    // partner has taken it.
                    mine->retain();
                }
                setMainNote(theirs);
                m_associate->setMainNote(mine);
                if (mine) {
                    mine->release();
                }
            }
            SongManager::getInstance()->playNote(m_mainNote, true);
            if (!m_secondNotes.empty()) {
                onPlaySecondNote();
            }
            if (m_isLongTile) {
                continueHold();
            }
            break;
        }
        case BLOCK_GOLD:
        case BLOCK_DIAMOND:
            if (m_icon) {
                m_icon->setVisible(false);
            }
            if (m_mainPicture && m_pressFade) {
                m_mainPicture->runAction(m_pressFade);  // made with the tile
            }
            break;
        case BLOCK_START:
            if (m_mainPicture) {
                m_mainPicture->setOpacity(80);
            }
            break;
        case BLOCK_RED:
            break;
    }
    // Called last, so the listener sees the tile with its score, its played flag and any exchanged
    // note already in place.
    if (m_touchStart) {
        m_touchStart(this);
    }
}

// Plays the second notes one after another. The counter moves on even when no note is left, so a
// bar that passes more spots than there are notes plays nothing for the rest.
void BlockNode::onPlaySecondNote() {
    if (m_nextSecondNote >= 0 && m_nextSecondNote < static_cast<int>(m_secondNotes.size())) {
        SongManager::getInstance()->playNote(m_secondNotes[m_nextSecondNote], false);
    }
    ++m_nextSecondNote;
}

void BlockNode::startHold(float p) {
    m_hold.start(p);
}

void BlockNode::continueHold() {
    for (int n = m_hold.passCoveredSpots(); n > 0; --n) {
        onPlaySecondNote();
    }
    m_holding = true;
    // An interval of 0 means once per frame.
    schedule(schedule_selector(BlockNode::onLongNoteUpdate), 0.0f);
}

void BlockNode::onLongNoteUpdate(float dt) {
    if (m_hold.isComplete()) {
        return;
    }
    const auto step = m_hold.advance(dt, GameData::getInstance()->getBlockMoveSpeed());
    // One long frame can carry the bar past several spots, and each of them plays its note before
    // the hold is completed.
    for (int n = step.spotsPassed; n > 0; --n) {
        onPlaySecondNote();
    }
    if (step.reachedTop) {
        completeHold();
    }
}

void BlockNode::completeHold() {
    // This comes on top of the point given at the touch, so a tile of 3 cells held to the top
    // scores 4.
    m_score += m_tilesCount;
    m_hold.complete(m_score);
    fireTouchEnd();
    stopHold();
}

// Ends a running hold from outside and reports it. Without a hold it does nothing, and since
// stopHold clears m_holding before the callback, a second call from inside that callback returns
// at once.
void BlockNode::stopHoldForGood() {
    if (!m_holding) {
        return;
    }
    stopHold();
    retain();  // the end callback may remove the tile's row
    fireTouchEnd();
    autorelease();
}

// Completion, release, sliding out and cancelling all end here, and the first one reports. The
// flag is set before the callback so that a nested call cannot report again; clearPlayState arms
// it for the next use.
void BlockNode::fireTouchEnd() {
    if (m_endReported) {
        return;
    }
    m_endReported = true;
    if (m_touchEnd) {
        m_touchEnd(this);
    }
}

void BlockNode::stopHold() {
    if (!m_holding) {
        return;
    }
    m_holding = false;
    unschedule(schedule_selector(BlockNode::onLongNoteUpdate));
}

void BlockNode::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!m_touched) {
        return;
    }
    const Vec2 point = convertToNodeSpace(touch->getLocation());
    if (getTouchRect().containsPoint(point)) {
        return;
    }
    // Slid out: the touch ends here, but a long tile's bar keeps rising.
    m_touched = false;
    retain();  // the end callback may remove the tile's row
    // With the listener gone the tile cannot be taken a second time, and the rest of this touch no
    // longer reaches it.
    removeListener();
    fireTouchEnd();
    autorelease();
}

void BlockNode::onTouchEnded(engine::Touch*, engine::Event*) {
    if (!m_touched) {
        return;
    }
    m_touched = false;
    // Keeps the tile alive through the callback and the calls after it. The matching autorelease
    // puts off the release until the pool is drained.
    retain();
    // Only a bar that reached the top is dimmed. On an earlier release stopHold below halts the
    // bar, and the points for its cells are not given.
    if (m_hold.isComplete()) {
        m_hold.dimAfterRelease();
    }
    fireTouchEnd();
    stopHold();
    removeListener();
    autorelease();
}

void BlockNode::onTouchCancelled(engine::Touch*, engine::Event* event) {
    if (!m_touched || !event || !event->getCurrentTarget()) {
        return;
    }
    m_touched = false;
    retain();
    fireTouchEnd();
    stopHold();
    removeListener();
    autorelease();
}

// Marks an ordinary tile as the one to start from, with a marker that swells and shrinks without
// end. A start tile has its own marker and is left alone.
void BlockNode::enableStartMode() {
    if (m_blockType == BLOCK_START) {
        return;
    }
    auto* marker = frameSprite("game_start.png");
    marker->setName("resume_marker");
    marker->setScale(0.8f);
    marker->setAnchorPoint(Vec2(0.5f, 0.5f));
    // On a long tile the marker sits near the bottom, within the part that accepts a touch: at 32
    // with cells 320 high, against 160 on a short tile.
    marker->setPosition(0.5f * m_cellWidth, (m_isLongTile ? 0.1f : 0.5f) * m_cellHeight);
    addChild(marker, kZMarker);
    marker->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0.5f, 1.05f), engine::ScaleTo::create(0.5f, 0.85f), nullptr)));
    setIsStartBlock(true);
}

// Only normal tiles carry the theme's colour, so the other types return unchanged.
void BlockNode::changeTheme() {
    if (m_blockType != BLOCK_NORMAL) {
        return;
    }
    if (m_isLongTile) {
        m_hold.reskin();
    } else {
        skinShortTile();
    }
}

void BlockNode::skinShortTile() {
    retakeFrame(m_mainPicture, themed("block_%s.png"));
    retakeFrame(m_pressedPicture, themed("block_%s_pressed.png"));
}

// ---- reuse ----------------------------------------------------------------

void BlockNode::retire() {
    // Readies a tile for waiting off the stage: it gives up its notes, its partner and any resume
    // marker, but keeps its pictures, listener and press actions for reuse().
    ENGINE_CHECK(!isRunning(), "tiles", "retire: a tile on the stage cannot be retired");
    removeListener();
    stopHold();
    setMainNote(nullptr);
    m_secondNotes.clear();  // keeps its capacity for the next note
    m_associate = nullptr;
    // Loops because enableStartMode adds a new marker at every call.
    while (auto* marker = getChildByName("resume_marker")) {
        marker->removeFromParent();
    }
}

void BlockNode::clearPlayState() {
    m_isPlayed = false;
    // enableStartMode may have set this on a tile of another type, so it goes back to what the
    // type says.
    m_isStartBlock = m_blockType == BLOCK_START;
    m_score = 0;
    m_associate = nullptr;
    m_isHalfBlock = false;
    m_touched = false;
    m_endReported = false;
    m_nextSecondNote = 0;
    m_rowIndex = 0;
    m_colIndex = 0;
    m_holding = false;
}

// Gives a tile a new note in place of building another. It refuses before changing anything, so on
// false the tile is as it was and the caller needs a different one.
bool BlockNode::reuse(SongNoteModel* note, const NoteList& secondNotes) {
    const int cells = cellsFor(note, m_blockType);
    // Short and long tiles are built from different pictures, so neither can turn into the other.
    // A long tile may change its length, say from 2 cells to 4.
    if ((cells > 1) != m_isLongTile || m_blockType == BLOCK_START || m_blockType == BLOCK_RED) {
        return false;
    }
    retire();
    // Must come before the view is reset, or a press action still running would go on changing the
    // pictures afterwards.
    cleanup();  // actions of the tile and its pictures, and their timers
    clearPlayState();
    setMainNote(note);
    m_secondNotes = secondNotes;
    m_tilesCount = cells;
    // What a row or an action may have changed on the tile itself.
    setPosition(0.0f, 0.0f);
    setScale(1.0f);
    setRotation(0.0f);
    setOpacity(255);
    setVisible(true);
    m_cellWidth = GameData::getInstance()->getBlockUnitWidth();
    m_cellHeight = GameData::getInstance()->getBlockUnitHeight();
    setContentSize(engine::Size(m_cellWidth, m_cellHeight * cells));
    if (m_isLongTile) {
        // Needs the new notes and cell count, so it follows their assignment above.
        m_hold.reuse(cells, m_mainNote, m_secondNotes);  // in the current theme
    } else {
        resetShortView();
        // The theme may have changed while the tile was waiting, so the pictures are taken again
        // in the current colour.
        changeTheme();
    }
    return true;
}
