// The tile field: the full-screen layer a run is played on. It turns the
// song into rows of tiles as it plays, scrolls them at the current tile
// speed, decides which touches count, ends the run on a missed row or a
// touch on an empty cell, switches from the song to the bonus rows and the
// endless mode, keeps the run's score and statistics, and pauses and
// relives. The game scene owns one per run and receives its four callbacks.
// Rows and tiles that leave are kept and reused for the rows that come
// (warmed when the field starts), so endless play allocates nothing.
#pragma once

#include <functional>
#include <vector>

#include "engine/2d/Layer.h"
#include "engine/base/Vector.h"
#include "engine/math/Vec2.h"
#include "gameplay/BlockNode.h"
#include "gameplay/BlockRow.h"
#include "gameplay/RowPlanner.h"

class SongChapterModel;

namespace engine {
class EventListenerTouchOneByOne;
}  // namespace engine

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

    virtual EGAME_MODE getGameMode() const { return m_gameMode; }
    virtual void setGameMode(EGAME_MODE mode);
    virtual bool getIsGameOver() const { return m_isGameOver; }
    virtual void setIsGameOver(bool v) { m_isGameOver = v; }
    virtual bool getIsStarted() const { return m_isStarted; }
    virtual void setIsStarted(bool v) { m_isStarted = v; }
    virtual bool getIsPaused() const { return m_isPaused; }
    virtual void setIsPaused(bool v) { m_isPaused = v; }
    virtual int getCurPlayedBlockRowIndex() const { return m_lastPlayedRow; }
    virtual void setCurPlayedBlockRowIndex(int v) { m_lastPlayedRow = v; }
    virtual int getCurPlayedBlockCount() const { return m_playedTiles; }
    virtual void setCurPlayedBlockCount(int v) { m_playedTiles = v; }
    virtual float getCurPlayedBestSpeed() const { return m_bestSpeed; }
    virtual void setCurPlayedBestSpeed(float v) { m_bestSpeed = v; }
    virtual int getCurPlayTimes() const { return m_playTimes; }
    virtual void setCurPlayTimes(int v) { m_playTimes = v; }

    void setScoredCallback(const ScoredCallback& cb) { m_scored = cb; }
    void setGameStartCallback(const FieldCallback& cb) { m_gameStart = cb; }
    void setGameOverCallback(const FieldCallback& cb) { m_gameOver = cb; }
    void setGameChangeCallback(const ModeCallback& cb) { m_gameChange = cb; }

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

    // State for the game scene, the desktop host and the benchmarks.
    int getScoreTotal() const { return m_scoreTotal; }
    const engine::Vector<BlockRow*>& getRows() const { return m_rows; }
    int getRowCounter() const { return m_rowCounter; }
    float getCellWidth() const { return m_cellW; }
    float getCellHeight() const { return m_cellH; }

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

    // ---- reuse of rows, tiles and partner notes ----
    // The kinds of tile kept for reuse; start tiles and red markers are not.
    enum TileKind { kShortTile, kLongTile, kGoldTile, kDiamondTile, kTileKinds };
    static int kindOf(const BlockNode* tile);  // a TileKind, or -1
    // Fills the spares with what the first screens of rows need.
    void warmSpares();
    // A new tile of a kind, with the field's callbacks.
    BlockNode* newTile(TileKind kind, SongNoteModel* note, const BlockNode::NoteList& second);
    // A kept tile reused for the note (a new one when none is kept); auto-released.
    BlockNode* takeTile(TileKind kind, SongNoteModel* note, const BlockNode::NoteList& second);
    // A kept row reset to the type (a new one when none is kept); auto-released.
    BlockRow* takeRow(BLOCK_TYPE type);
    // Keeps a row that has left the stage, and the tiles it held.
    void keepRow(BlockRow* row);
    // A copy of note for the partner tile of a double row, from the kept
    // copies no tile holds any more when there is one.
    SongNoteModel* partnerCopy(SongNoteModel& note);

    float m_w, m_f;          // field size in points
    int m_c, m_r;            // columns and rows on screen (4 and 4 in this game)
    float m_cellW, m_cellH;  // cell size: W / C and F / R

    engine::Vector<BlockRow*> m_rows;  // oldest (lowest) first; also children
    EGAME_MODE m_gameMode = GAME_MODE_SONG;
    bool m_isStarted = false;
    bool m_isPaused = false;
    bool m_isGameOver = false;
    bool m_viewBuilt = false;                       // the first rows and separators exist
    bool m_gameOverPending = false;                 // the game-over step is scheduled
    float m_nextRowY = 0.0f;                        // bottom of the next generated row, scrolls
    int m_rowCounter = 0;                           // index for the next generated row
    bool m_usedColumns[rowplan::kMaxColumns] = {};  // columns of the previous row (first C)
    int m_goldCount = 0;                            // bonus gold tiles left to place
    int m_diamondCount = 0;                         // bonus diamond tiles left to place
    int m_lastPlayedRow = 0;                        // index of the last completely played row
    int m_playedTiles = 0;                          // black tiles touched in this run
    int m_scoreTotal = 0;                           // the run's score
    float m_bestSpeed = 0.0f;                       // best tiles per second over a 10 s window
    bool m_sampleActive = false;                    // the best-speed window runs
    float m_sampleTimer = 0.0f;                     // seconds left in the window
    int m_sampleCount = 0;                          // tiles touched in the window
    int m_playTimes = 0;                            // completions and restarts in this run
    int m_rowsAtSongStart = 0;  // row counter when the song last began again (endless mode)
    float m_riseBack = 0.0f;    // how far the rows rise after a miss
    SongChapterModel* m_speedChapter = nullptr;  // weak: whose tempo the speed follows

    engine::Vector<BlockRow*> m_spareRows;                // off the stage, reset
    engine::Vector<BlockNode*> m_spareTiles[kTileKinds];  // retired, by TileKind
    engine::Vector<SongNoteModel*> m_partnerNotes;        // free when this list alone holds one
    SongNoteModel* m_halfNote = nullptr;   // retained: the half note nextTile fills, reused
    SongNoteModel* m_blankNote = nullptr;  // retained: an empty note, to clear m_halfNote
    BlockNode::NoteList m_secondNotes;     // the second notes nextTile fills, reused

    engine::EventListenerTouchOneByOne* m_listener = nullptr;
    ScoredCallback m_scored;
    FieldCallback m_gameStart;
    FieldCallback m_gameOver;
    ModeCallback m_gameChange;
};
