// The tile field: the full-screen layer a run is played on. It turns the
// song into rows of tiles as it plays, scrolls them at the current tile
// speed, decides which touches count, ends the run on a missed row or a
// touch on an empty cell, switches from the song to the bonus rows and the
// endless mode, keeps the run's score and statistics, and pauses and
// relives. The game scene owns one per run and receives its four callbacks.
#pragma once

#include <functional>
#include <vector>

#include "engine/engine.h"
#include "gameplay/BlockNode.h"
#include "gameplay/BlockRow.h"
#include "gameplay/RowPlanner.h"

class SongChapterModel;

// What the field is playing.
enum EGAME_MODE {
    GAME_MODE_SONG = 0,        // the song's chapters from the start tile on
    GAME_MODE_BONUS = 1,       // gold and diamond rows after a first completion
    GAME_MODE_ENDLESS = 2,     // the song again and again, faster every frame
    GAME_MODE_FIRST_SONG = 5,  // the game scene's mode in the first-song introduction
};

// What the field needs from the scene it plays in (its parent): where bonus
// tiles fly from, and the scene's own mode when the bonus rows end.
class BlocksLayerHost {
public:
    virtual ~BlocksLayerHost() = default;
    virtual void pokeGold(const engine::Vec2& point) = 0;
    virtual void pokeDiamond(const engine::Vec2& point) = 0;
    virtual EGAME_MODE getGameMode() = 0;
};

class BlocksLayer : public engine::Layer {
public:
    using ScoredCallback = std::function<void(BlocksLayer*, int total)>;
    using FieldCallback = std::function<void(BlocksLayer*)>;
    using ModeCallback = std::function<void(BlocksLayer*, EGAME_MODE mode)>;

    // A field of W × F points with C columns and R rows; null on failure.
    static BlocksLayer* create(int W, int F, int C, int R);
    ~BlocksLayer() override;

    virtual EGAME_MODE getGameMode() const { return gameMode_; }
    virtual void setGameMode(EGAME_MODE mode);
    virtual bool getIsGameOver() const { return isGameOver_; }
    virtual void setIsGameOver(bool v) { isGameOver_ = v; }
    virtual bool getIsStarted() const { return isStarted_; }
    virtual void setIsStarted(bool v) { isStarted_ = v; }
    virtual bool getIsPaused() const { return isPaused_; }
    virtual void setIsPaused(bool v) { isPaused_ = v; }
    virtual int getCurPlayedBlockRowIndex() const { return lastPlayedRow_; }
    virtual void setCurPlayedBlockRowIndex(int v) { lastPlayedRow_ = v; }
    virtual int getCurPlayedBlockCount() const { return playedTiles_; }
    virtual void setCurPlayedBlockCount(int v) { playedTiles_ = v; }
    virtual float getCurPlayedBestSpeed() const { return bestSpeed_; }
    virtual void setCurPlayedBestSpeed(float v) { bestSpeed_ = v; }
    virtual int getCurPlayTimes() const { return playTimes_; }
    virtual void setCurPlayTimes(int v) { playTimes_ = v; }

    void setScoredCallback(const ScoredCallback& cb) { scored_ = cb; }
    void setGameStartCallback(const FieldCallback& cb) { gameStart_ = cb; }
    void setGameOverCallback(const FieldCallback& cb) { gameOver_ = cb; }
    void setGameChangeCallback(const ModeCallback& cb) { gameChange_ = cb; }

    bool init() override;
    void onEnter() override;
    void onExit() override;
    // The per-frame scroll while the run is started.
    void update(float dt) override;

    void pauseGame();
    void reliveGame();
    void changeTheme();
    // Speed from a chapter's tempo (the current song's first chapter if null).
    void updateMoveSpeed(SongChapterModel* chapter);
    // The first black row that is not fully played, or null.
    BlockRow* getNextBlockForPlay() const;

    // Row generation.
    void addFirstBlock();
    void addBlocks();
    bool addNextBlock();
    int getNextBlockIndex(const std::string& name, bool avoidPartner);
    bool addNextGoldBlocks();

    // Callbacks the field gives its tiles.
    void onBlockTouchStarted(BlockNode* tile);
    bool onBlockTouchCheck(BlockNode* tile);
    void onBlockTouchEnded(BlockNode* tile);

    // A touch on the field itself, in the field's space.
    void touchOnError(const engine::Vec2& point);

    // State for the game scene and tests.
    int getScoreTotal() const { return scoreTotal_; }
    const engine::Vector<BlockRow*>& getRows() const { return rows_; }
    float getNextRowPosition() const { return nextRowY_; }
    int getRowCounter() const { return rowCounter_; }
    int getGoldCount() const { return goldCount_; }
    int getDiamondCount() const { return diamondCount_; }
    float getCellWidth() const { return cellW_; }
    float getCellHeight() const { return cellH_; }
    bool isUsedColumn(int column) const;

private:
    BlocksLayer(int W, int F, int C, int R);

    void onGameOver(float dt);
    void scheduleGameOverStep();
    void onNextGameModeStart();
    void sampleBestSpeed(float dt);
    void moveAllRows(float dy);
    // Moves every row so that this one stands between y = 0 and y = h.
    void bringIntoView(BlockRow* row);
    // Held long tiles stop where they are and report what they have earned.
    void stopHolds();
    void markColumn(int column);
    BlocksLayerHost* host() const;
    BlockNode* makeTile(SongNoteModel* note, const BlockNode::NoteList& second);

    float W_, F_;          // field size in points
    int C_, R_;            // columns and rows on screen (4 and 4 in this game)
    float cellW_, cellH_;  // cell size: W / C and F / R

    engine::Vector<BlockRow*> rows_;  // oldest (lowest) first; also children
    EGAME_MODE gameMode_ = GAME_MODE_SONG;
    bool isStarted_ = false;
    bool isPaused_ = false;
    bool isGameOver_ = false;
    bool viewBuilt_ = false;                       // the first rows and separators exist
    bool gameOverPending_ = false;                 // the game-over step is scheduled
    float nextRowY_ = 0.0f;                        // bottom of the next generated row, scrolls
    int rowCounter_ = 0;                           // index for the next generated row
    bool usedColumns_[rowplan::kMaxColumns] = {};  // columns of the previous row (first C)
    int goldCount_ = 0;                            // bonus gold tiles left to place
    int diamondCount_ = 0;                         // bonus diamond tiles left to place
    int lastPlayedRow_ = 0;                        // index of the last completely played row
    int playedTiles_ = 0;                          // black tiles touched in this run
    int scoreTotal_ = 0;                           // the run's score
    float bestSpeed_ = 0.0f;                       // best tiles per second over a 10 s window
    bool sampleActive_ = false;                    // the best-speed window runs
    float sampleTimer_ = 0.0f;                     // seconds left in the window
    int sampleCount_ = 0;                          // tiles touched in the window
    int playTimes_ = 0;                            // completions and restarts in this run
    int rowsAtSongStart_ = 0;  // row counter when the song last began again (endless mode)
    float riseBack_ = 0.0f;                        // how far the rows rise after a miss
    SongChapterModel* speedChapter_ = nullptr;     // weak: whose tempo the speed follows

    engine::EventListenerTouchOneByOne* listener_ = nullptr;
    ScoredCallback scored_;
    FieldCallback gameStart_;
    FieldCallback gameOver_;
    ModeCallback gameChange_;
};
