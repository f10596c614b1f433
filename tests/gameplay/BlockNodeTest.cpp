// Tiles through real touches: touch rectangles, the check callback, the
// start tile waiting for samples, double-row note exchange, slide-out, the
// view of each type, the resume marker and theme changes.
#include "GameplayTestSupport.h"
#include "progression/ThemeManager.h"

using engine::Vec2;

namespace gameplay_test {
namespace {

// Puts tiles into a scene, taps them by coordinates and compares the tile's state, the host's list
// of sounded notes and m_fieldTouches. That counter rises when a touch gets past the tiles to the
// field's listener, so it tells a touch that a tile claims and ignores from one the tile does not
// take. The tests that tap place their tile and step a frame first. Views are checked through
// named parts such as "main" or "pressed", and animations by stepping a number of 1/60 s frames.
class TileTest : public GameplayTest {};

// With the tile's bottom edge at 2 * 320 = 640 and its top at 960, the black tile takes y = 512
// (-0.4 cells) and y = 1088 (1.4 cells), both 128 points outside it, but not y = 448 (-0.6 cells),
// which is 192 points away. Gold at the same -0.4, and diamond at just -0.1, let the touch go by.
TEST_F(TileTest, TouchRectangleHasHalfACellOfToleranceOnlyForBlackTiles) {
    struct Case {
        BLOCK_TYPE type;
        float cellsAboveBottom;  // where the touch lands, from the tile's bottom edge
        bool taken;
    } cases[] = {
        {BLOCK_NORMAL, -0.4f, true}, {BLOCK_NORMAL, 1.4f, true}, {BLOCK_NORMAL, -0.6f, false},
        {BLOCK_GOLD, -0.4f, false},  {BLOCK_GOLD, 0.5f, true},   {BLOCK_DIAMOND, -0.1f, false},
    };
    for (const auto& c : cases) {
        BlockNode* tile = c.type == BLOCK_NORMAL
                              ? BlockNode::create(note("c1[L]", 1.0f), {}, c.type)
                              : BlockNode::create(c.type);
        // Two cells up, so that even the tap 0.6 cells below the tile still has a positive y.
        BlockRow* row = placeInRow(tile, 1, 2 * kCellH);
        m_app.step(1);
        // The counter runs on through the cases, so each one is judged by its own difference: 0 if
        // the tile took the touch, 1 if the field got it.
        const int before = m_fieldTouches;
        tap(Vec2(columnX(1), 2 * kCellH + c.cellsAboveBottom * kCellH));
        EXPECT_EQ(tile->getIsPlayed(), c.taken) << c.type << " at " << c.cellsAboveBottom;
        EXPECT_EQ(m_fieldTouches - before, c.taken ? 0 : 1)
            << c.type << " at " << c.cellsAboveBottom;
        // The next case taps the same column around the same height, where a tile left behind
        // could answer in place of the new one.
        row->removeFromParent();
    }
}

// The tap is at 320 + 1.7 * 320 = 864, too far above the bottom edge to start the hold. The tile
// still keeps the touch from the field, which could otherwise judge it as a wrong touch and end
// the run.
TEST_F(TileTest, LongTileTakenTooHighIsClaimedButDoesNothing) {
    BlockNode* tile = BlockNode::create(note("c1[K]", 3.0f), {}, BLOCK_NORMAL);
    ASSERT_TRUE(tile->getIsLongTile());
    placeInRow(tile, 0, kCellH);
    m_app.step(1);
    tap(Vec2(columnX(0), kCellH + 1.7f * kCellH));
    EXPECT_EQ(m_fieldTouches, 0);  // claimed
    EXPECT_FALSE(tile->getIsPlayed());
    EXPECT_EQ(tile->getScore(), 0);
    EXPECT_TRUE(m_host.sounded().empty());
}

// The check callback decides before anything starts: on false the start callback is not called, no
// note sounds and the tile stays unplayed. The touch is claimed all the same, which is how a tile
// touched out of turn can be ignored without the field hearing of it.
TEST_F(TileTest, RejectedTouchIsClaimedWithoutCounting) {
    BlockNode* tile = BlockNode::create(note("c1[L]", 1.0f), {}, BLOCK_NORMAL);
    int started = 0;
    tile->setTouchCheckCallback([](BlockNode*) { return false; });
    tile->setTouchStartCallback([&](BlockNode*) { ++started; });
    placeInRow(tile, 2, kCellH);
    m_app.step(1);
    tap(Vec2(columnX(2), 1.5f * kCellH));
    EXPECT_EQ(m_fieldTouches, 0);
    EXPECT_EQ(started, 0);
    EXPECT_FALSE(tile->getIsPlayed());
    EXPECT_TRUE(m_host.sounded().empty());
}

TEST_F(TileTest, StartTileWaitsForTheSamplesThenShowsItsMarker) {
    // Cleared before the tile is created, because the view is chosen then: a start tile made under
    // the fixture's usual state has no "loading" part and shows its marker at once.
    SongManager::getInstance()->setIsNotesPreloaded(false);
    BlockNode* tile = BlockNode::create(BLOCK_START);
    placeInRow(tile, 3, kCellH, BLOCK_START);
    m_app.step(1);
    ASSERT_NE(part(tile, "loading"), nullptr);
    ASSERT_NE(part(tile, "start_marker"), nullptr);
    EXPECT_FALSE(part(tile, "start_marker")->isVisible());
    m_app.step(24);  // 0.4 s: two turns of -45 degrees
    EXPECT_FLOAT_EQ(part(tile, "loading")->getRotation(), -90.0f);

    tap(Vec2(columnX(3), 1.5f * kCellH));
    EXPECT_EQ(m_fieldTouches, 1);  // refused: the field's listener gets it
    EXPECT_FALSE(tile->getIsPlayed());

    // The flag is set before the notification goes out, so whatever reacts to "preload" already
    // finds the samples marked as ready.
    SongManager::getInstance()->setIsNotesPreloaded(true);
    engine::NotificationCenter::getInstance()->postNotification("preload");
    m_app.step(30);
    EXPECT_FALSE(part(tile, "start_marker")->isVisible());  // shown one second later
    // 30 + 35 frames make about 1.08 s since the notification, just past the one-second delay.
    m_app.step(35);
    EXPECT_TRUE(part(tile, "start_marker")->isVisible());
    EXPECT_FALSE(part(tile, "loading")->isVisible());
    // At one turn every 0.2 s, a picture still turning would move at least twice in the next 30
    // frames, so an equal angle shows that it has stopped.
    const float turned = part(tile, "loading")->getRotation();
    m_app.step(30);
    EXPECT_FLOAT_EQ(part(tile, "loading")->getRotation(), turned);  // stopped turning

    tap(Vec2(columnX(3), 1.5f * kCellH));
    EXPECT_TRUE(tile->getIsPlayed());
    EXPECT_EQ(part(tile, "main")->getOpacity(), 80);
}

// The right tile is built with e1 and the left with c1, yet touching the right one first sounds
// c1, and the left one then sounds e1. The melody keeps its order whichever half the player hits
// first.
TEST_F(TileTest, PartnerTouchedFirstPlaysTheRowsFirstNote) {
    BlockNode* main = BlockNode::create(note("c1[M]", 0.5f), {}, BLOCK_NORMAL);
    BlockNode* partner =
        BlockNode::create(SongNoteModel::create(*note("e1[M]", 0.5f)), {}, BLOCK_NORMAL);
    // The link is set on the partner alone and points to the tile that holds the row's first note.
    partner->setAssociateBlock(main);
    partner->setIsHalfBlock(true);
    main->setIsHalfBlock(true);
    auto* row = BlockRow::create(BLOCK_NORMAL);
    row->setContentSize(engine::Size(kCellW, kCellH));
    row->setPositionY(kCellH);
    // The columns are set before addBlock, which places each tile by its column. The partner is
    // added first, so the result does not lean on the order of adding.
    partner->setColIndex(2);
    main->setColIndex(0);
    row->addBlock(partner);
    row->addBlock(main);
    m_scene->addChild(row);
    m_app.step(1);

    tap(Vec2(columnX(2), 1.5f * kCellH));
    EXPECT_FALSE(row->getIsPlayed());
    tap(Vec2(columnX(0), 1.5f * kCellH));
    EXPECT_TRUE(row->getIsPlayed());
    EXPECT_EQ(m_host.sounded(), (std::vector<std::string>{"music/c1.mp3", "music/e1.mp3"}));
}

// The finger goes down in the middle of column 1 (x = 270) and moves to x = 460, 100 points past
// the tile's right edge at 360. Leaving the tile ends the touch there and then, so lifting the
// finger later must not report a second end.
TEST_F(TileTest, SlideOutEndsTheTouchAndDropsTheListener) {
    BlockNode* tile = BlockNode::create(note("c1[L]", 1.0f), {}, BLOCK_NORMAL);
    int ended = 0;
    tile->setTouchEndCallback([&](BlockNode*) { ++ended; });
    placeInRow(tile, 1, kCellH);
    m_app.step(1);
    m_app.touchDown(0, Vec2(columnX(1), 1.5f * kCellH));
    m_app.step(1);
    m_app.touchMove(0, Vec2(columnX(2) + 10.0f, 1.5f * kCellH));
    m_app.step(1);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(tile->getIsPlayed());
    m_app.touchUp(0, Vec2(columnX(2) + 10.0f, 1.5f * kCellH));
    m_app.step(1);
    EXPECT_EQ(ended, 1);  // reported once

    tap(Vec2(columnX(1), 1.5f * kCellH));
    EXPECT_EQ(m_fieldTouches, 1);  // a second touch goes past the played tile
    EXPECT_EQ(tile->getScore(), 1);
}

TEST_F(TileTest, EachTypeBuildsItsView) {
    auto* shortTile = BlockNode::create(note("c1[L]", 1.0f), {}, BLOCK_NORMAL);
    engine::Sprite* main = part(shortTile, "main");
    ASSERT_NE(main, nullptr);
    ASSERT_NE(part(shortTile, "pressed"), nullptr);
    // The main picture fills the cell; its scale is the fill scale.
    const Vec2 fill(main->getScaleX(), main->getScaleY());
    EXPECT_FLOAT_EQ(fill.x * main->getContentSize().width, kCellW);
    EXPECT_FLOAT_EQ(fill.y * main->getContentSize().height, kCellH);
    EXPECT_FALSE(part(shortTile, "pressed")->isVisible());
    // The pressed picture waits hidden at 85% of the fill scale, which leaves it room to grow to
    // the full cell when touched.
    EXPECT_FLOAT_EQ(part(shortTile, "pressed")->getScaleX(), 0.85f * fill.x);
    EXPECT_EQ(part(shortTile, "pressed")->getOpacity(), 100);

    auto* gold = BlockNode::create(BLOCK_GOLD);
    EXPECT_NE(part(gold, "main"), nullptr);
    EXPECT_NE(part(gold, "icon"), nullptr);
    // A diamond has no background picture: its view hangs on the icon, which carries one child of
    // its own.
    auto* diamond = BlockNode::create(BLOCK_DIAMOND);
    EXPECT_EQ(part(diamond, "main"), nullptr);
    ASSERT_NE(part(diamond, "icon"), nullptr);
    EXPECT_EQ(part(diamond, "icon")->getChildren().size(), 1u);
    auto* red = BlockNode::create(BLOCK_RED);
    EXPECT_NE(part(red, "main"), nullptr);
    auto* start = BlockNode::create(BLOCK_START);
    EXPECT_TRUE(start->getIsStartBlock());
    ASSERT_NE(part(start, "start_marker"), nullptr);
    EXPECT_TRUE(part(start, "start_marker")->isVisible());
    EXPECT_EQ(part(start, "loading"), nullptr);

    // A touched short tile grows its pressed picture while the main one fades.
    placeInRow(shortTile, 0, kCellH);
    m_app.step(1);
    tap(Vec2(columnX(0), 1.5f * kCellH));
    // A third of a second, long enough for both the growth from 0.85 to 1.0 of the fill scale and
    // the fade to end.
    m_app.step(20);
    EXPECT_TRUE(part(shortTile, "pressed")->isVisible());
    EXPECT_NEAR(part(shortTile, "pressed")->getScaleX(), fill.x, 1e-4);
    EXPECT_EQ(main->getOpacity(), 0);
}

TEST_F(TileTest, ResumeMarkerSitsLowOnLongTilesAndPulses) {
    auto* shortTile = BlockNode::create(note("c1[L]", 1.0f), {}, BLOCK_NORMAL);
    auto* longTile = BlockNode::create(note("c1[K]", 2.0f), {}, BLOCK_NORMAL);
    auto* start = BlockNode::create(BLOCK_START);
    placeInRow(shortTile, 0, kCellH);
    placeInRow(longTile, 1, kCellH);
    placeInRow(start, 2, kCellH, BLOCK_START);
    m_app.step(1);
    // A start tile already has a marker, so enableStartMode must add nothing to it; an unchanged
    // child count shows that.
    const size_t startChildren = start->getChildren().size();
    for (auto* tile : {shortTile, longTile, start}) {
        tile->enableStartMode();
    }
    EXPECT_EQ(start->getChildren().size(), startChildren);

    ASSERT_NE(part(shortTile, "resume_marker"), nullptr);
    ASSERT_NE(part(longTile, "resume_marker"), nullptr);
    // Start mode is a state beside the block type: the tile answers as a start block while
    // getBlockType still gives BLOCK_NORMAL.
    EXPECT_TRUE(shortTile->getIsStartBlock());
    EXPECT_EQ(part(shortTile, "resume_marker")->getPosition(), Vec2(0.5f * kCellW, 0.5f * kCellH));
    // Only 0.1 * 320 = 32 points above the tile's bottom edge, against 160 on the short tile.
    EXPECT_EQ(part(longTile, "resume_marker")->getPosition(), Vec2(0.5f * kCellW, 0.1f * kCellH));
    EXPECT_EQ(part(longTile, "resume_marker")->getLocalZOrder(), 2);
    EXPECT_FLOAT_EQ(part(shortTile, "resume_marker")->getScale(), 0.8f);
    m_app.step(30);  // half a second: grown to 1.05
    EXPECT_NEAR(part(shortTile, "resume_marker")->getScale(), 1.05f, 0.02f);
    m_app.step(30);
    // The marker begins at 0.8, but the pulse comes back to 0.85, so the starting scale is not
    // part of the cycle.
    EXPECT_NEAR(part(shortTile, "resume_marker")->getScale(), 0.85f, 0.02f);
    EXPECT_EQ(shortTile->getBlockType(), BLOCK_NORMAL);  // keeps its own type
}

TEST_F(TileTest, ThemeChangeReskinsBlackTilesOnly) {
    auto* themes = ThemeManager::getInstance();
    // Set before the tiles are created, since they take their pictures from the theme current at
    // that moment.
    themes->setCurrentThemeType(THEME_BLACK);
    auto* shortTile = BlockNode::create(note("c1[L]", 1.0f), {}, BLOCK_NORMAL);
    auto* longTile = BlockNode::create(note("c1[K]", 3.0f), {}, BLOCK_NORMAL);
    auto* gold = BlockNode::create(BLOCK_GOLD);
    auto* cache = engine::SpriteFrameCache::getInstance();
    EXPECT_EQ(part(shortTile, "main")->getSpriteFrame(),
              cache->getSpriteFrameByName("block_black.png"));
    // Kept from before the change, to show at the end that changeTheme leaves a gold tile's
    // picture as it was.
    auto* goldFrame = part(gold, "main")->getSpriteFrame();

    themes->setCurrentThemeType(THEME_PINK);
    for (auto* tile : {shortTile, longTile, gold}) {
        tile->changeTheme();
    }
    EXPECT_EQ(part(shortTile, "main")->getSpriteFrame(),
              cache->getSpriteFrameByName("block_pink.png"));
    EXPECT_EQ(part(shortTile, "pressed")->getSpriteFrame(),
              cache->getSpriteFrameByName("block_pink_pressed.png"));
    // The long tile's body is made of several pieces, each with its own picture in the theme, so
    // each has to be swapped by itself.
    EXPECT_EQ(part(longTile, "body_0")->getSpriteFrame(),
              cache->getSpriteFrameByName("block_pink_long_a.png"));
    EXPECT_EQ(part(longTile, "body_1")->getSpriteFrame(),
              cache->getSpriteFrameByName("block_pink_long_b.png"));
    EXPECT_EQ(part(longTile, "body_2")->getSpriteFrame(),
              cache->getSpriteFrameByName("block_pink_long_c.png"));
    EXPECT_EQ(part(longTile, "press_top")->getSpriteFrame(),
              cache->getSpriteFrameByName("block_pink_long_press_top.png"));
    EXPECT_EQ(part(gold, "main")->getSpriteFrame(), goldFrame);
}

}  // namespace
}  // namespace gameplay_test
