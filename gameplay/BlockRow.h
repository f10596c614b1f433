// One horizontal band of the tile field: a plain node holding up to four
// tiles, one per column. The field positions and scrolls whole rows; the row
// places its tiles, says whether all of them are played and forwards the
// start marker, touch listeners and theme changes to them.
#pragma once

#include "engine/2d/Node.h"
#include "gameplay/BlockNode.h"

class BlockRow : public engine::Node {
public:
    static constexpr int kColumns = 4;

    // An empty row of that type; null on failure.
    static BlockRow* create(BLOCK_TYPE type);
    ~BlockRow() override;
    bool init() override;

    virtual float getBlocksCount() const { return m_blocksCount; }
    virtual void setBlocksCount(float v) { m_blocksCount = v; }
    virtual BLOCK_TYPE getBlockType() const { return m_blockType; }
    virtual void setBlockType(BLOCK_TYPE v) { m_blockType = v; }
    virtual int getBlockRowIndex() const { return m_rowIndex; }
    virtual void setBlockRowIndex(int v) { m_rowIndex = v; }

    // Places a tile in its column (a red marker is a child only, no slot).
    void addBlock(BlockNode* tile);
    // True when every tile in a slot is played (an empty row is played).
    bool getIsPlayed() const;
    // Puts the start marker on the lowest-column unplayed tile.
    void enableStartMode();
    // Gives every unplayed tile in a slot its touch listener.
    void addBlocksListener();
    // Re-skins the tiles in the slots.
    void changeTheme();

    // The tile in a column, or null.
    BlockNode* getBlock(int column) const;

    // Makes a row that left the field as new, of that type, for another
    // band: every tile leaves it (the caller keeps those it reuses), its
    // actions stop and its place and look are those of a row just made.
    // It must not be on the stage.
    void reset(BLOCK_TYPE type);

private:
    BlockNode* m_slots[kColumns] = {};  // children of the row; may be null
    float m_blocksCount = 0.0f;         // tiles placed in slots
    BLOCK_TYPE m_blockType = BLOCK_NORMAL;
    int m_rowIndex = 0;  // copied into each tile placed here
};
