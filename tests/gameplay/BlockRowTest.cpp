// Tile rows: placement, played state with red markers and double rows, the
// start marker and the listeners it hands out.
#include "GameplayTestSupport.h"
#include "engine/testing/LogCapture.h"

using engine::Vec2;

namespace gameplay_test {
namespace {

// Builds rows of tiles and checks where addBlock puts them, when the row counts as played and
// which tiles receive the start marker or a listener. A red marker becomes a child of the row but
// stays out of its columns, its count and its played state. Tiles get their column before they are
// added, because the row places them by it.
class RowTest : public GameplayTest {};

TEST_F(RowTest, AddBlockPlacesTilesInTheirColumnsAndSkipsRedMarkers) {
    auto* row = BlockRow::create(BLOCK_NORMAL);
    // Set before any tile is added, since the tile takes over the row's index when it joins.
    row->setBlockRowIndex(7);
    row->setContentSize(engine::Size(kCellW, 2 * kCellH));
    auto* tile = BlockNode::create(note("c1[K]", 2.0f), {}, BLOCK_NORMAL);
    tile->setColIndex(3);
    row->addBlock(tile);
    EXPECT_EQ(tile->getPosition(), Vec2(3 * kCellW, 0.0f));
    EXPECT_EQ(tile->getAnchorPoint(), Vec2(0.0f, 0.0f));
    EXPECT_EQ(tile->getContentSize(), engine::Size(kCellW, 2 * kCellH));
    EXPECT_FLOAT_EQ(tile->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(tile->getScaleY(), 1.0f);
    EXPECT_EQ(tile->getRowIndex(), 7);
    EXPECT_EQ(row->getBlock(3), tile);
    EXPECT_FLOAT_EQ(row->getBlocksCount(), 1.0f);

    auto* red = BlockNode::create(BLOCK_RED);
    red->setColIndex(1);
    row->addBlock(red);
    EXPECT_EQ(red->getParent(), row);
    EXPECT_EQ(row->getBlock(1), nullptr);
    EXPECT_FLOAT_EQ(row->getBlocksCount(), 1.0f);
    EXPECT_FLOAT_EQ(red->getScaleY(), 2.0f);  // a marker stretches over the row

    auto* outside = BlockNode::create(BLOCK_GOLD);
    {
        // The capture lives for this block only, so the one error counted comes from setColIndex:
        // column 4 lies outside the valid 0 to 3.
        engine::testing::LogCapture log(engine::testing::LogCapture::Checks::Expected);
        outside->setColIndex(4);
        EXPECT_EQ(log.errorCount(), 1);  // the misuse is reported
    }
    row->addBlock(outside);  // no such column: not placed
    EXPECT_EQ(outside->getParent(), nullptr);
}

// With the marker left out there is no tile to play, so the row counts as played from the start
// and cannot hold up the run.
TEST_F(RowTest, ARowOfOnlyARedMarkerIsPlayed) {
    auto* row = BlockRow::create(BLOCK_NORMAL);
    row->setContentSize(engine::Size(kCellW, kCellH));
    auto* red = BlockNode::create(BLOCK_RED);
    red->setColIndex(2);
    row->addBlock(red);
    EXPECT_TRUE(row->getIsPlayed());
}

TEST_F(RowTest, DoubleRowIsPlayedOnlyWithBothHalvesAndMarksItsLowerUnplayedTile) {
    auto* row = BlockRow::create(BLOCK_NORMAL);
    row->setContentSize(engine::Size(kCellW, kCellH));
    auto* left = BlockNode::create(note("c1[M]", 0.5f), {}, BLOCK_NORMAL);
    auto* right = BlockNode::create(note("e1[M]", 0.5f), {}, BLOCK_NORMAL);
    left->setColIndex(1);
    right->setColIndex(3);
    // The right half goes in first, yet the left one gets the marker below: the choice follows the
    // column, not the order of adding.
    row->addBlock(right);
    row->addBlock(left);

    row->enableStartMode();
    EXPECT_TRUE(left->getIsStartBlock());
    EXPECT_FALSE(right->getIsStartBlock());

    left->setIsPlayed(true);
    EXPECT_FALSE(row->getIsPlayed());
    // A second call passes over the played left half and marks the right one, as a resumed run
    // needs.
    row->enableStartMode();
    EXPECT_TRUE(right->getIsStartBlock());
    right->setIsPlayed(true);
    EXPECT_TRUE(row->getIsPlayed());
}

TEST_F(RowTest, ListenersGoBackOnlyToUnplayedTiles) {
    auto* played = BlockNode::create(note("c1[L]", 1.0f), {}, BLOCK_NORMAL);
    auto* fresh = BlockNode::create(note("e1[L]", 1.0f), {}, BLOCK_NORMAL);
    BlockRow* row = placeInRow(played, 0, kCellH);
    fresh->setColIndex(2);
    row->addBlock(fresh);
    m_app.step(1);
    // Marked as played directly, without a touch, so its score stays 0 and would show a tap that
    // still reached it.
    played->setIsPlayed(true);
    // Both listeners are dropped first, so any tile that answers afterwards got its listener from
    // addBlocksListener.
    played->removeListener();
    fresh->removeListener();
    row->addBlocksListener();
    // The played tile has no listener, so its touch goes on to the field.
    tap(Vec2(columnX(0), 1.5f * kCellH));
    EXPECT_EQ(m_fieldTouches, 1);
    EXPECT_EQ(played->getScore(), 0);
    // The field's count stays at 1 because the unplayed tile claims this touch.
    tap(Vec2(columnX(2), 1.5f * kCellH));
    EXPECT_EQ(m_fieldTouches, 1);
    EXPECT_TRUE(fresh->getIsPlayed());
}

}  // namespace
}  // namespace gameplay_test
