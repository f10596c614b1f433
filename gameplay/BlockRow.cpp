// Tile rows (see BlockRow.h).
#include "gameplay/BlockRow.h"

#include "app/GameData.h"
#include "engine/base/Log.h"

// Builds a row of tiles and keeps two views of them in step: the node's children, which are drawn,
// and the slot array, which the queries and forwarding loops read. addBlock fills both and reset
// empties both, so that the row can serve another band. The row's index and height are read while
// a tile is placed, so they have to be set before addBlock.
BlockRow* BlockRow::create(BLOCK_TYPE type) {
    auto* row = new (std::nothrow) BlockRow();
    if (row && row->init()) {
        row->m_blockType = type;
        row->autorelease();
        return row;
    }
    delete row;
    return nullptr;
}

bool BlockRow::init() {
    if (!Node::init()) {
        return false;
    }
    // A tile per column and a wrong touch's marker: a reused row never grows its list.
    getChildren().reserve(kColumns + 1);
    return true;
}

BlockRow::~BlockRow() {
    for (auto*& tile : m_slots) {
        if (tile && tile->getParent() == this) {
            tile->removeFromParent();
        }
        tile = nullptr;
    }
}

void BlockRow::addBlock(BlockNode* tile) {
    if (!tile) {
        return;
    }
    const int column = tile->getColIndex();
    const bool marker = tile->getBlockType() == BLOCK_RED;
    // A tile outside the four columns, or one whose slot is taken, is ignored and gets no parent
    // here. A red marker skips the test because it may lie over an occupied column.
    if (!marker && (column < 0 || column >= kColumns || m_slots[column])) {
        return;
    }
    const engine::Size size(GameData::getInstance()->getBlockUnitWidth(), getContentSize().height);
    tile->setPositionX(column * size.width);
    const auto own = tile->getContentSize();
    if (own.width > 0 && own.height > 0) {
        tile->setScaleX(size.width / own.width);
        tile->setScaleY(size.height / own.height);
    }
    tile->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    tile->setContentSize(size);
    // Copied once: a later change of the row's index does not reach the tile, and the field's
    // order check compares this copy.
    tile->setRowIndex(m_rowIndex);
    addChild(tile);
    // A marker stays out of the slots, so getIsPlayed does not wait for it and the tile count
    // leaves it out.
    if (marker) {
        return;
    }
    m_slots[column] = tile;
    m_blocksCount += 1.0f;
}

bool BlockRow::getIsPlayed() const {
    for (auto* tile : m_slots) {
        if (tile && !tile->getIsPlayed()) {
            return false;
        }
    }
    return true;
}

void BlockRow::enableStartMode() {
    for (auto* tile : m_slots) {
        if (tile && !tile->getIsPlayed()) {
            tile->enableStartMode();
            return;
        }
    }
}

void BlockRow::addBlocksListener() {
    for (auto* tile : m_slots) {
        if (tile && !tile->getIsPlayed()) {
            tile->addListener();
        }
    }
}

void BlockRow::changeTheme() {
    for (auto* tile : m_slots) {
        if (tile) {
            tile->changeTheme();
        }
    }
}

BlockNode* BlockRow::getBlock(int column) const {
    return column >= 0 && column < kColumns ? m_slots[column] : nullptr;
}

void BlockRow::reset(BLOCK_TYPE type) {
    ENGINE_CHECK(!isRunning(), "tiles", "reset: a row on the stage cannot be reset");
    cleanup();
    // One by one from the end: no copy of the child list is made.
    while (!getChildren().empty()) {
        removeChild(getChildren().back(), true);
    }
    // The slots are bare pointers, so they are cleared together with the children; one left behind
    // could outlive its tile.
    for (auto*& tile : m_slots) {
        tile = nullptr;
    }
    m_blocksCount = 0.0f;
    m_blockType = type;
    m_rowIndex = 0;
    setPosition(0.0f, 0.0f);
    setContentSize(engine::Size(0.0f, 0.0f));
    setScale(1.0f);
    setOpacity(255);
    setVisible(true);
}
