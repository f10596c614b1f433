// One tile of the tile field: a sprite one column wide that draws its type,
// takes the touches inside its touch rectangle, asks the field whether they
// count, sounds its notes and reports the start and end of its touch. A
// black tile of two or more cells is a long tile that is held: a bar rises
// through it at the field's speed and sounds the second notes on the way
// (its parts and their motion are a LongTileHold).
#pragma once

#include <functional>
#include <vector>

#include "engine/2d/Sprite.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vec2.h"
#include "gameplay/LongTileHold.h"

class SongNoteModel;

namespace engine {
class Action;
class Event;
class EventListenerTouchOneByOne;
class LabelAtlas;
class LayerColor;
class Touch;
}  // namespace engine

// What a tile is.
enum BLOCK_TYPE {
    BLOCK_NORMAL = 0,   // black note tile, short or long
    BLOCK_GOLD = 1,     // bonus tile paying one gold coin
    BLOCK_DIAMOND = 2,  // bonus tile paying one diamond
    BLOCK_START = 3,    // the start tile of a fresh field
    BLOCK_RED = 4,      // marker of a wrong touch; never takes a touch
};

class BlockNode : public engine::Sprite {
public:
    using TouchCallback = std::function<void(BlockNode*)>;
    using TouchCheckCallback = std::function<bool(BlockNode*)>;
    using NoteList = std::vector<SongNoteModel*>;
    // Room kept for the second notes of one row (most songs' rows have
    // fewer), by the field that gathers them and the tile that copies them,
    // so that neither list grows while rows come and go.
    static constexpr size_t kReservedSecondNotes = 16;

    // A one-cell tile without notes (start, gold, diamond, red); null on failure.
    static BlockNode* create(BLOCK_TYPE type);
    // A tile for a main note and its second notes; a black tile is as many
    // cells high as the note's tile length rounded up. Null on failure.
    static BlockNode* create(SongNoteModel* note, const NoteList& secondNotes, BLOCK_TYPE type);

    ~BlockNode() override;

    // A tile whose row has left the field, kept for another row: drops its
    // notes, its start marker and its links to other tiles. It must not be
    // on the stage.
    void retire();
    // Makes a retired tile as new for another note: the state, pictures,
    // long-tile parts (laid out for the note's cell count), frames of the
    // current theme and touch listener of a tile just made with
    // create(note, secondNotes, type) of its own type. A short black tile
    // takes short notes only and a long tile long ones (false otherwise).
    bool reuse(SongNoteModel* note, const NoteList& secondNotes);
    // True when reuse(note, secondNotes) makes no new pictures: a long tile
    // that has parts and light spots enough (any other tile).
    bool fitsWithoutGrowing(SongNoteModel* note, const NoteList& secondNotes) const {
        return !m_isLongTile || m_hold.fits(cellsFor(note, m_blockType), secondNotes);
    }
    // Cells a black tile for this note is high (1 for other tiles).
    static int cellsFor(SongNoteModel* note, BLOCK_TYPE type);

    virtual SongNoteModel* getMainNote() const { return m_mainNote; }
    virtual void setMainNote(SongNoteModel* note);
    virtual const NoteList& getSecondNotes() const { return m_secondNotes; }
    virtual void setSecondNotes(const NoteList& notes) { m_secondNotes = notes; }
    virtual bool getIsLongTile() const { return m_isLongTile; }
    virtual void setIsLongTile(bool v) { m_isLongTile = v; }
    virtual int getRowIndex() const { return m_rowIndex; }
    virtual void setRowIndex(int v) { m_rowIndex = v; }
    virtual int getColIndex() const { return m_colIndex; }
    virtual void setColIndex(int v);
    virtual bool getIsPlayed() const { return m_isPlayed; }
    virtual void setIsPlayed(bool v) { m_isPlayed = v; }
    virtual bool getIsStartBlock() const { return m_isStartBlock; }
    virtual void setIsStartBlock(bool v) { m_isStartBlock = v; }
    virtual int getScore() const { return m_score; }
    virtual void setScore(int v) { m_score = v; }
    virtual BLOCK_TYPE getBlockType() const { return m_blockType; }
    virtual void setBlockType(BLOCK_TYPE v) { m_blockType = v; }
    virtual BlockNode* getAssociateBlock() const { return m_associate; }
    virtual void setAssociateBlock(BlockNode* v) { m_associate = v; }
    virtual bool getIsHalfBlock() const { return m_isHalfBlock; }
    virtual void setIsHalfBlock(bool v) { m_isHalfBlock = v; }
    virtual int getTilesCount() const { return m_tilesCount; }
    virtual void setTilesCount(int v) { m_tilesCount = v; }

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void setTouchStartCallback(const TouchCallback& cb) { m_touchStart = cb; }
    void setTouchEndCallback(const TouchCallback& cb) { m_touchEnd = cb; }
    void setTouchCheckCallback(const TouchCheckCallback& cb) { m_touchCheck = cb; }

    // Registers the tile's swallowing touch listener unless it has one.
    void addListener();
    // Unregisters the tile's touch listener.
    void removeListener();

    // The touch-begin logic for a point in the tile's own space.
    void TouchBeginImp(const engine::Vec2& point);
    // Sounds the next second note in list order (a rest sounds nothing).
    void onPlaySecondNote();
    // Marks the tile as the place to resume a paused or relived run.
    void enableStartMode();
    // Re-skins the tile with the current colour theme.
    void changeTheme();

    // The per-frame hold of a long tile: the bar rises at the field's speed.
    void onLongNoteUpdate(float dt);
    // Ends a hold where the bar stands (the run is over or paused): the bar
    // stops, the end is reported with the score earned so far, and nothing
    // more sounds or scores. Does nothing unless the tile is holding.
    void stopHoldForGood();

    // State the field and the built-in player read.
    bool isTouched() const { return m_touched; }
    bool isHoldComplete() const { return m_hold.isComplete(); }
    // The touch rectangle in the tile's own space.
    engine::Rect getTouchRect() const;

private:
    BlockNode() = default;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    void buildView();
    void placeMain(const std::string& name, const engine::Vec2& centre);
    void placeIcon(const std::string& name, const engine::Vec2& centre);
    void addPressedPicture(const engine::Vec2& centre);
    void addBonusFade(const engine::Vec2& centre);
    void addDiamondGem(const engine::Vec2& centre);
    void addStartMarkers(const engine::Vec2& centre);
    void startHold(float p);
    void continueHold();
    void completeHold();
    void fireTouchEnd();
    void stopHold();
    void skinShortTile();
    void makeListener();
    void clearPlayState();
    void resetShortView();

    // Start tile waiting for the note samples.
    void onPreload(engine::Ref* sender);
    void onPreloadSettled(float dt);
    void onLoadingTurn(float dt);

    SongNoteModel* m_mainNote = nullptr;  // retained; a double row's copy lives here
    NoteList m_secondNotes;               // borrowed from the song model
    BLOCK_TYPE m_blockType = BLOCK_NORMAL;
    int m_tilesCount = 1;              // height in cells, >= 1
    bool m_isLongTile = false;         // m_tilesCount > 1 when made or reused
    int m_rowIndex = 0;                // sequence number of the tile's row
    int m_colIndex = 0;                // 0-3
    bool m_isPlayed = false;           // set by the first accepted touch
    bool m_isStartBlock = false;       // start tile, or marked to resume a run
    int m_score = 0;                   // points earned so far
    BlockNode* m_associate = nullptr;  // weak: the main tile of a double row
    bool m_isHalfBlock = false;        // one of the two short notes of a row
    float m_cellWidth = 0.0f;          // points, from GameData when made or reused
    float m_cellHeight = 0.0f;         // points, from GameData when made or reused
    bool m_touched = false;            // holds an accepted touch
    bool m_endReported = false;        // the touch-end callback has fired
    int m_nextSecondNote = 0;          // index into m_secondNotes
    bool m_observingPreload = false;   // registered for "preload"

    // Made once and retained for the tile's life; registered while the tile
    // takes touches.
    engine::EventListenerTouchOneByOne* m_listener = nullptr;
    TouchCallback m_touchStart;
    TouchCallback m_touchEnd;
    TouchCheckCallback m_touchCheck;

    engine::Vec2 m_fillScale{1.0f, 1.0f};  // cell size over the main picture's size
    engine::Sprite* m_mainPicture = nullptr;
    engine::Sprite* m_pressedPicture = nullptr;
    engine::Sprite* m_icon = nullptr;
    engine::Sprite* m_startMarker = nullptr;
    engine::Sprite* m_loading = nullptr;

    // Retained, made with the tile so a touch builds none: a short black
    // tile's press (grow and fade) and a bonus tile's fade.
    engine::Action* m_pressGrow = nullptr;
    engine::Action* m_pressFade = nullptr;

    LongTileHold m_hold;     // a long tile's parts and hold; empty for other tiles
    bool m_holding = false;  // hold update scheduled
};
