// One tile of the tile field: a sprite one column wide that draws its type,
// takes the touches inside its touch rectangle, asks the field whether they
// count, sounds its notes and reports the start and end of its touch. A
// black tile of two or more cells is a long tile that is held: a bar rises
// through it at the field's speed and sounds the second notes on the way
// (its parts and their motion are a LongTileHold).
#pragma once

#include <functional>
#include <vector>

#include "engine/engine.h"
#include "gameplay/LongTileHold.h"

class SongNoteModel;
class BlockSpot;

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

    // A one-cell tile without notes (start, gold, diamond, red); null on failure.
    static BlockNode* create(BLOCK_TYPE type);
    // A tile for a main note and its second notes; a black tile is as many
    // cells high as the note's tile length rounded up. Null on failure.
    static BlockNode* create(SongNoteModel* note, const NoteList& secondNotes, BLOCK_TYPE type);

    ~BlockNode() override;

    virtual SongNoteModel* getMainNote() const { return mainNote_; }
    virtual void setMainNote(SongNoteModel* note);
    virtual const NoteList& getSecondNotes() const { return secondNotes_; }
    virtual void setSecondNotes(const NoteList& notes) { secondNotes_ = notes; }
    virtual bool getIsLongTile() const { return isLongTile_; }
    virtual void setIsLongTile(bool v) { isLongTile_ = v; }
    virtual int getRowIndex() const { return rowIndex_; }
    virtual void setRowIndex(int v) { rowIndex_ = v; }
    virtual int getColIndex() const { return colIndex_; }
    virtual void setColIndex(int v);
    virtual bool getIsPlayed() const { return isPlayed_; }
    virtual void setIsPlayed(bool v) { isPlayed_ = v; }
    virtual bool getIsStartBlock() const { return isStartBlock_; }
    virtual void setIsStartBlock(bool v) { isStartBlock_ = v; }
    virtual int getScore() const { return score_; }
    virtual void setScore(int v) { score_ = v; }
    virtual BLOCK_TYPE getBlockType() const { return blockType_; }
    virtual void setBlockType(BLOCK_TYPE v) { blockType_ = v; }
    virtual BlockNode* getAssociateBlock() const { return associate_; }
    virtual void setAssociateBlock(BlockNode* v) { associate_ = v; }
    virtual bool getIsHalfBlock() const { return isHalfBlock_; }
    virtual void setIsHalfBlock(bool v) { isHalfBlock_ = v; }
    virtual int getTilesCount() const { return tilesCount_; }
    virtual void setTilesCount(int v) { tilesCount_ = v; }

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void setTouchStartCallback(const TouchCallback& cb) { touchStart_ = cb; }
    void setTouchEndCallback(const TouchCallback& cb) { touchEnd_ = cb; }
    void setTouchCheckCallback(const TouchCheckCallback& cb) { touchCheck_ = cb; }

    // Registers the tile's swallowing touch listener unless it has one.
    void addListener();
    // Unregisters the tile's touch listener.
    void removeListener();
    bool hasListener() const { return listener_ != nullptr; }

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

    // State a test or the field reads.
    bool isTouched() const { return touched_; }
    bool isHoldComplete() const { return hold_.isComplete(); }
    bool isEndReported() const { return endReported_; }
    int getNextSecondNoteIndex() const { return nextSecondNote_; }
    // The touch rectangle in the tile's own space.
    engine::Rect getTouchRect() const;
    // Long-tile parts (null for other tiles or once removed).
    engine::Sprite* getPressTop() const { return hold_.getPressTop(); }
    engine::LayerColor* getColorFill() const { return hold_.getColorFill(); }
    engine::LabelAtlas* getScoreLabel() const { return hold_.getScoreLabel(); }
    BlockSpot* getFlashNode() const { return hold_.getFlashNode(); }
    const std::vector<engine::Sprite*>& getLightSpots() const { return hold_.getLightSpots(); }
    int getNextSpotIndex() const { return hold_.getNextSpotIndex(); }
    float getTopHeight() const { return hold_.getTopHeight(); }
    engine::Sprite* getMainPicture() const { return mainPicture_; }
    engine::Sprite* getPressedPicture() const { return pressedPicture_; }
    engine::Sprite* getIcon() const { return icon_; }
    const std::vector<engine::Sprite*>& getBodyParts() const { return hold_.getBodyParts(); }
    engine::Vec2 getFillScale() const { return fillScale_; }
    engine::Sprite* getStartMarker() const { return startMarker_; }
    engine::Sprite* getLoadingPicture() const { return loading_; }
    engine::Sprite* getResumeMarker() const { return resumeMarker_; }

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
    void addDiamondGem(const engine::Vec2& centre);
    void addStartMarkers(const engine::Vec2& centre);
    void startHold(float p);
    void continueHold();
    void completeHold();
    void fireTouchEnd();
    void stopHold();
    void skinShortTile();

    // Start tile waiting for the note samples.
    void onPreload(engine::Ref* sender);
    void onPreloadSettled(float dt);
    void onLoadingTurn(float dt);

    SongNoteModel* mainNote_ = nullptr;  // retained; a double row's copy lives here
    NoteList secondNotes_;               // borrowed from the song model
    BLOCK_TYPE blockType_ = BLOCK_NORMAL;
    int tilesCount_ = 1;              // height in cells, >= 1
    bool isLongTile_ = false;         // tilesCount_ > 1 at initialisation
    int rowIndex_ = 0;                // sequence number of the tile's row
    int colIndex_ = 0;                // 0-3
    bool isPlayed_ = false;           // set by the first accepted touch
    bool isStartBlock_ = false;       // start tile, or marked to resume a run
    int score_ = 0;                   // points earned so far
    BlockNode* associate_ = nullptr;  // weak: the main tile of a double row
    bool isHalfBlock_ = false;        // one of the two short notes of a row
    float cellWidth_ = 0.0f;          // points, from GameData at construction
    float cellHeight_ = 0.0f;         // points, from GameData at construction
    bool touched_ = false;            // holds an accepted touch
    bool endReported_ = false;        // the touch-end callback has fired
    int nextSecondNote_ = 0;          // index into secondNotes_
    bool observingPreload_ = false;   // registered for "preload"

    engine::EventListenerTouchOneByOne* listener_ = nullptr;  // retained while registered
    TouchCallback touchStart_;
    TouchCallback touchEnd_;
    TouchCheckCallback touchCheck_;

    engine::Vec2 fillScale_{1.0f, 1.0f};  // cell size over the main picture's size
    engine::Sprite* mainPicture_ = nullptr;
    engine::Sprite* pressedPicture_ = nullptr;
    engine::Sprite* icon_ = nullptr;
    engine::Sprite* startMarker_ = nullptr;
    engine::Sprite* loading_ = nullptr;
    engine::Sprite* resumeMarker_ = nullptr;  // pulsing marker of enableStartMode

    engine::Action* pressGrow_ = nullptr;  // retained: a short tile's press, made with it
    engine::Action* pressFade_ = nullptr;

    LongTileHold hold_;     // a long tile's parts and hold; empty for other tiles
    bool holding_ = false;  // hold update scheduled
};
