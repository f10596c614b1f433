// The tile field with small fixture songs: row generation (columns, double
// rows, rests, bonus rows and budgets, the start column), the touch rules,
// misses and wrong touches, modes, pause, relive and the endless speed.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <random>

#include "CountingAllocator.h"
#include "FingerPlayer.h"
#include "GameplayTestSupport.h"
#include "gameplay/BlocksLayer.h"
#include "platform/CJavaHelper.h"
#include "platform/HostClasses.h"
#include "platform/InProcessHostTransport.h"
#include "progression/ThemeManager.h"
#include "songs/SongRecordManager.h"

using engine::Vec2;

namespace gameplay_test {
namespace {

// A bare scene the field plays in, recording what the field asks of it.
class HostScene : public engine::Scene, public BlocksLayerHost {
public:
    static HostScene* create() {
        auto* s = new HostScene();
        s->init();
        s->autorelease();
        return s;
    }
    void pokeGold(const Vec2& p) override { golds.push_back(p); }
    void pokeDiamond(const Vec2& p) override { diamonds.push_back(p); }
    EGAME_MODE getGameMode() override { return mode; }

    std::vector<Vec2> golds, diamonds;
    EGAME_MODE mode = GAME_MODE_SONG;
};

class FieldTest : public GameplayTest {
protected:
    // Plays a fixture song: one chapter at `bpm`, base beats 16, one period
    // per main string (tokens separated by ","), second lines alongside.
    void useSong(const std::vector<std::string>& mains,
                 const std::vector<std::string>& seconds = {}, int bpm = 120,
                 float difficulty = 1.0f) {
        installFixtureSong(mains, seconds, bpm, difficulty);
    }
    // A 720 x 1280 field of 4 x 4 on a fresh host scene.
    BlocksLayer* makeField() {
        m_hostScene = HostScene::create();
        engine::Director::getInstance()->replaceScene(m_hostScene);
        m_app.step(1);
        m_field = BlocksLayer::create(720, 1280, 4, 4);
        m_field->setScoredCallback([this](BlocksLayer*, int total) { m_totals.push_back(total); });
        m_field->setGameOverCallback([this](BlocksLayer*) { ++m_gameOvers; });
        m_field->setGameChangeCallback(
            [this](BlocksLayer*, EGAME_MODE m) { m_modes.push_back(m); });
        m_hostScene->addChild(m_field);
        m_app.step(1);
        return m_field;
    }
    BlockRow* row(size_t i) const { return m_field->getRows().at(i); }
    // The first tile of a row, by column order.
    static BlockNode* firstTile(BlockRow* r) {
        for (int c = 0; c < 4; ++c) {
            if (r->getBlock(c)) {
                return r->getBlock(c);
            }
        }
        return nullptr;
    }
    // Taps a tile at its middle (the lower cell of a long tile).
    void tapTile(BlockNode* tile) {
        auto* r = tile->getParent();
        tap(Vec2(columnX(tile->getColIndex()), r->getPositionY() + 0.5f * kCellH));
    }
    struct BonusTally {
        int rows = 0, gold = 0, diamonds = 0;
    };
    // Plays the one note of the current song, so that the song ends and the
    // bonus rows follow as in a run.
    void playIntoTheBonus() {
        start();
        tapTile(firstTile(row(1)));
        ASSERT_TRUE(m_app.stepUntil([this] { return !m_modes.empty(); }, 600));
        ASSERT_EQ(m_modes.front(), GAME_MODE_BONUS);
    }
    // Lets the bonus rows scroll through, counting each row and its tiles
    // once, as it comes in past the screen's top edge, until `enough` holds.
    void tallyBonusRows(BonusTally& n, const std::function<bool()>& enough, int maxFrames) {
        const float top = 1280.0f;
        std::map<BlockRow*, float> before;  // every row's y in the previous frame
        for (int frame = 0; frame < maxFrames && !enough(); ++frame) {
            m_app.step(1, 0.05f);
            std::map<BlockRow*, float> now;
            for (BlockRow* r : m_field->getRows()) {
                const float y = r->getPositionY();
                now[r] = y;
                const auto was = before.find(r);
                if (r->getBlockType() != BLOCK_GOLD || y >= top ||
                    (was != before.end() && was->second < top)) {
                    continue;
                }
                ++n.rows;
                for (int col = 0; col < 4; ++col) {
                    auto* t = r->getBlock(col);
                    n.gold += t && t->getBlockType() == BLOCK_GOLD ? 1 : 0;
                    n.diamonds += t && t->getBlockType() == BLOCK_DIAMOND ? 1 : 0;
                }
            }
            before = std::move(now);
        }
    }
    void start() {
        BlockNode* s = firstTile(row(0));
        ASSERT_EQ(s->getBlockType(), BLOCK_START);
        tapTile(s);
        ASSERT_TRUE(m_field->getIsStarted());
    }

    HostScene* m_hostScene = nullptr;
    BlocksLayer* m_field = nullptr;
    std::vector<int> m_totals;
    std::vector<EGAME_MODE> m_modes;
    int m_gameOvers = 0;
};

TEST_F(FieldTest, BuildsTheStartRowAndSixRowsWithSeparators) {
    useSong({"c1[L],d1[L],e1[L],f1[L],g1[L],a1[L],b1[L],c2[L]"});
    engine::seedRandom(77);
    std::mt19937 expected(77);
    const int r =
        std::uniform_int_distribution<int32_t>(0, std::numeric_limits<int32_t>::max())(expected);
    makeField();
    ASSERT_EQ(m_field->getRows().size(), 6u);
    EXPECT_EQ(row(0)->getBlockType(), BLOCK_START);
    EXPECT_FLOAT_EQ(row(0)->getPositionY(), kCellH);
    EXPECT_EQ(firstTile(row(0))->getColIndex(), (r + 1) % 4);
    for (size_t i = 1; i < 6; ++i) {
        EXPECT_EQ(row(i)->getBlockRowIndex(), static_cast<int>(i));
        EXPECT_FLOAT_EQ(row(i)->getPositionY(), (i + 1) * kCellH);
    }
    EXPECT_EQ(GameData::getInstance()->getBlockUnitWidth(), kCellW);
    EXPECT_FLOAT_EQ(GameData::getInstance()->getBlockMoveSpeed(), 120.0f * 1280 / 120);
    int separators = 0;
    for (auto* child : m_field->getChildren()) {
        if (!dynamic_cast<BlockRow*>(child)) {
            ++separators;
        }
    }
    EXPECT_EQ(separators, 3);
}

TEST_F(FieldTest, ImpossibleSizesGiveNoField) {
    struct Case {
        int W, F, C, R;
    } cases[] = {
        {0, 1280, 4, 4}, {720, -1, 4, 4}, {720, 1280, 0, 4}, {720, 1280, 4, 0}, {720, 1280, 9, 4}};
    for (const auto& c : cases) {
        EXPECT_EQ(BlocksLayer::create(c.W, c.F, c.C, c.R), nullptr)
            << c.W << " " << c.F << " " << c.C << " " << c.R;
    }
}

TEST_F(FieldTest, ThemeChangeReskinsEveryRow) {
    useSong({"c1[L],d1[L],e1[L],f1[L],g1[L],a1[L]"});
    auto* themes = ThemeManager::getInstance();
    themes->setCurrentThemeType(THEME_BLACK);
    makeField();
    themes->setCurrentThemeType(THEME_GREEN);
    m_field->changeTheme();
    auto* green = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("block_green.png");
    ASSERT_NE(green, nullptr);
    for (size_t i = 1; i < m_field->getRows().size(); ++i) {
        EXPECT_EQ(part(firstTile(row(i)), "main")->getSpriteFrame(), green) << i;
    }
}

TEST_F(FieldTest, SamePitchKeepsItsColumnUnlessThePreviousRowIsInTheWay) {
    useSong({"c1[L],c1[L],c1[L],c1[L],c1[L],c1[L],c1[L]"});
    makeField();
    // c1 has table index 39, so its column is 40 mod 4 = 0, unless the
    // previous row stands in column 0 or in its partner column 2; then 1.
    for (size_t i = 1; i < 6; ++i) {
        const int col = firstTile(row(i))->getColIndex();
        const int prev = firstTile(row(i - 1))->getColIndex();
        EXPECT_NE(col, prev) << i;
        EXPECT_EQ(col, prev == 0 || prev == 2 ? 1 : 0) << i;
    }
}

TEST_F(FieldTest, TwoShortNotesMakeADoubleRowThatNeedsBothHalves) {
    useSong({"c1[M],e1[M],g1[L],c1[M],d1[L],e1[L],f1[L],g1[L]"});
    makeField();
    BlockRow* dbl = row(1);
    BlockNode* a = nullptr;
    BlockNode* b = nullptr;
    for (int c = 0; c < 4; ++c) {
        if (auto* t = dbl->getBlock(c)) {
            (a ? b : a) = t;
        }
    }
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(std::abs(a->getColIndex() - b->getColIndex()), 2);
    EXPECT_TRUE(a->getIsHalfBlock() && b->getIsHalfBlock());
    EXPECT_FLOAT_EQ(dbl->getContentSize().height, kCellH);

    // A short note followed by a full one: one tile, still a half tile.
    BlockRow* single = row(3);
    EXPECT_FLOAT_EQ(single->getBlocksCount(), 1.0f);
    EXPECT_TRUE(firstTile(single)->getIsHalfBlock());

    start();
    tapTile(a);
    EXPECT_EQ(m_field->getCurPlayedBlockRowIndex(), 0);  // half a row is not a row
    tapTile(b);
    EXPECT_EQ(m_field->getCurPlayedBlockRowIndex(), 1);
    tapTile(firstTile(row(2)));
    tapTile(firstTile(single));
    EXPECT_EQ(m_field->getCurPlayedBlockRowIndex(), 3);  // completes with its one tile
    EXPECT_FALSE(m_field->getIsGameOver());
}

TEST_F(FieldTest, ASilentFirstNoteLeavesAGap) {
    useSong({"mute[K],c1[L],d1[L],e1[L],f1[L],g1[L],a1[L]"}, {"mute[K],e[L]"});
    makeField();
    // Start row at h, then a two-cell gap, then the first note row.
    EXPECT_FLOAT_EQ(row(1)->getPositionY(), 2 * kCellH + 2 * kCellH);
    EXPECT_EQ(row(1)->getBlockRowIndex(), 1);
}

TEST_F(FieldTest, UnknownNamesMapLikeTableIndexZero) {
    useSong({"zz9[L],A-2[L],zz9[L],A-2[L],c1[L],d1[L]"});
    makeField();
    // Both give a = 1: column 1 unless the previous row stands there.
    EXPECT_EQ(firstTile(row(1))->getColIndex(), firstTile(row(0))->getColIndex() == 1 ? 2 : 1);
    EXPECT_EQ(firstTile(row(2))->getColIndex(), firstTile(row(3))->getColIndex() == 1 ? 2 : 1);
}

TEST_F(FieldTest, BonusBudgetsComeFromTheDifficulty) {
    struct Case {
        float difficulty;
        int gold, diamonds;
    } cases[] = {{1.0f, 50, 1}, {0.5f, 25, 0}, {0.0f, 0, 0}};
    for (const auto& c : cases) {
        useSong({"c1[L]"}, {}, 120, c.difficulty);
        makeField();
        m_modes.clear();
        playIntoTheBonus();
        // The field turns endless once the last bonus row has left.
        BonusTally n;
        tallyBonusRows(
            n, [this] { return m_modes.size() > 1; }, 4000);
        EXPECT_EQ(m_modes, (std::vector<EGAME_MODE>{GAME_MODE_BONUS, GAME_MODE_ENDLESS}))
            << c.difficulty;
        EXPECT_EQ(n.gold, c.gold) << c.difficulty;
        EXPECT_EQ(n.diamonds, c.diamonds) << c.difficulty;
    }
}

TEST_F(FieldTest, BonusCellsFollowTheirOddsWithTheSharedEngine) {
    // A budget large enough that neither kind runs out in the cells counted.
    useSong({"c1[L]"}, {}, 120, 400.0f);
    makeField();
    engine::seedRandom(4242);
    playIntoTheBonus();
    BonusTally n;
    tallyBonusRows(
        n, [&n] { return n.rows >= 1000; }, 20000);
    const int cells = 4 * n.rows;
    ASSERT_GE(cells, 4000);
    ASSERT_LT(n.diamonds, 400);  // of the 400 the difficulty allows
    EXPECT_EQ(m_modes, std::vector<EGAME_MODE>{GAME_MODE_BONUS});
    EXPECT_NEAR(n.gold / double(cells), 0.65, 0.025);
    EXPECT_NEAR(n.diamonds / double(cells), 0.05, 0.012);
    EXPECT_NEAR((cells - n.gold - n.diamonds) / double(cells), 0.30, 0.025);
}

TEST_F(FieldTest, EmptyBonusEndsInEndlessOrInTheFirstSongsGameOver) {
    for (EGAME_MODE sceneMode : {GAME_MODE_SONG, GAME_MODE_FIRST_SONG}) {
        useSong({"c1[L]"}, {}, 120, 0.0f);
        makeField();
        m_hostScene->mode = sceneMode;
        m_modes.clear();
        m_gameOvers = 0;
        start();
        tapTile(firstTile(row(1)));
        m_app.step(120);  // both rows leave; the song is done
        ASSERT_GE(m_modes.size(), 1u);
        EXPECT_EQ(m_modes[0], GAME_MODE_BONUS);
        if (sceneMode == GAME_MODE_SONG) {
            EXPECT_EQ(m_modes, (std::vector<EGAME_MODE>{GAME_MODE_BONUS, GAME_MODE_ENDLESS}));
            EXPECT_EQ(m_gameOvers, 0);
        } else {
            EXPECT_EQ(m_modes, std::vector<EGAME_MODE>{GAME_MODE_BONUS});
            m_app.step(61);
            EXPECT_EQ(m_gameOvers, 1);  // once, although the list stays empty
            m_app.step(120);
            EXPECT_EQ(m_gameOvers, 1);
        }
    }
}

TEST_F(FieldTest, ASongOfOnlyRestsLeavesTheEndlessBoardEmptyInsteadOfLooping) {
    for (const char* rests : {"empty[L],mute[K]", "O[L]", "mute[G],empty[L],mute[L]"}) {
        useSong({rests}, {"mute[L]"}, 120, 0.0f);
        makeField();
        m_modes.clear();
        ASSERT_EQ(m_field->getRows().size(), 1u) << rests;  // the start row only
        start();
        m_app.step(120);  // the start row leaves; bonus is empty; endless finds nothing
        EXPECT_EQ(m_modes, (std::vector<EGAME_MODE>{GAME_MODE_BONUS, GAME_MODE_ENDLESS})) << rests;
        EXPECT_TRUE(m_field->getRows().empty()) << rests;
        m_app.step(30);
        EXPECT_EQ(m_field->getRowCounter(), 1) << rests;
    }
}

TEST_F(FieldTest, StartTileBeforeTheSamplesReachesAFieldThatIgnoresIt) {
    SongManager::getInstance()->setIsNotesPreloaded(false);
    useSong({"c1[L],d1[L],e1[L],f1[L],g1[L],a1[L]"});
    makeField();
    tapTile(firstTile(row(0)));
    EXPECT_FALSE(m_field->getIsStarted());
    EXPECT_FALSE(m_field->getIsGameOver());
    EXPECT_FALSE(firstTile(row(0))->getIsPlayed());
}

TEST_F(FieldTest, TilesMustBePlayedRowByRow) {
    useSong({"c1[L],d1[L],e1[L],f1[L],g1[L],a1[L]"});
    makeField();
    BlockNode* early = firstTile(row(1));
    tapTile(early);  // before the start tile: claimed, ignored
    EXPECT_FALSE(early->getIsPlayed());
    start();
    BlockNode* ahead = firstTile(row(2));
    tapTile(ahead);  // two rows ahead of the last played row
    EXPECT_FALSE(ahead->getIsPlayed());
    EXPECT_FALSE(m_field->getIsGameOver());
    tapTile(early);
    tapTile(ahead);
    EXPECT_TRUE(ahead->getIsPlayed());
    EXPECT_EQ(m_field->getCurPlayedBlockCount(), 2);
    EXPECT_EQ(m_field->getScoreTotal(), 2);
    EXPECT_EQ(m_totals, (std::vector<int>{1, 2}));
}

TEST_F(FieldTest, EmptyCellOfTheNextRowEndsTheRunWithARedMarker) {
    useSong({"c1[L],d1[L],e1[L],f1[L],g1[L],a1[L]"});
    makeField();
    start();
    BlockRow* next = row(1);
    const int occupied = firstTile(next)->getColIndex();
    // A column empty in the row above and away from the next row's tile,
    // whose touch rectangle reaches half a cell into the row above.
    // Taps land a quarter cell above a row's bottom, out of the tolerance of
    // the rows around it.
    int aboveEmpty = 0;
    while (aboveEmpty == occupied || row(2)->getBlock(aboveEmpty)) {
        ++aboveEmpty;
    }
    tap(Vec2(columnX(aboveEmpty), row(2)->getPositionY() + 0.25f * kCellH));
    EXPECT_FALSE(m_field->getIsGameOver());  // the row above the next: ignored

    const int empty = (occupied + 1) % 4;
    tap(Vec2(columnX(empty), next->getPositionY() + 0.25f * kCellH));
    EXPECT_TRUE(m_field->getIsGameOver());
    EXPECT_FALSE(m_field->getIsStarted());
    BlockNode* marker = nullptr;
    for (auto* child : next->getChildren()) {
        auto* t = dynamic_cast<BlockNode*>(child);
        if (t && t->getBlockType() == BLOCK_RED) {
            marker = t;
        }
    }
    ASSERT_NE(marker, nullptr);
    marker->retain();  // to see it leave
    EXPECT_EQ(marker->getColIndex(), empty);
    EXPECT_EQ(m_gameOvers, 0);
    m_app.step(61);
    EXPECT_EQ(m_gameOvers, 1);
    EXPECT_EQ(marker->getParent(), nullptr);  // blinked and removed itself
    marker->release();
}

TEST_F(FieldTest, TouchingAPlayedHalfAgainEndsTheRun) {
    useSong({"c1[M],e1[M],g1[L],a1[L],b1[L],c2[L],d2[L]"});
    makeField();
    start();
    BlockRow* dbl = row(1);
    BlockNode* half = firstTile(dbl);
    tapTile(half);
    EXPECT_FALSE(m_field->getIsGameOver());
    tapTile(half);  // its listener is gone: the field takes it inside the next row
    EXPECT_TRUE(m_field->getIsGameOver());
}

TEST_F(FieldTest, AMissedLongTileEndsTheRunAndTheRowsRiseBack) {
    useSong({"c1[K],d1[L],e1[L],f1[L],g1[L],a1[L]"});
    makeField();
    start();
    BlockRow* longRow = row(1);
    ASSERT_FLOAT_EQ(longRow->getContentSize().height, 2 * kCellH);
    ASSERT_TRUE(m_app.stepUntil([&] { return m_field->getIsGameOver(); }, 600));
    // Missed once its bottom passed one cell below the edge.
    EXPECT_LE(longRow->getPositionY(), -kCellH);
    EXPECT_GT(longRow->getPositionY(), -kCellH - 40.0f);
    EXPECT_GT(longRow->getNumberOfRunningActions(), 0);  // the blink
    m_app.step(31);
    EXPECT_NEAR(longRow->getPositionY(), 0.0f, 1e-3);  // back at the bottom edge
    EXPECT_EQ(m_gameOvers, 0);
    m_app.step(30);
    EXPECT_EQ(m_gameOvers, 1);
}

TEST_F(FieldTest, PauseBringsTheNextRowBackToTheBottomEdge) {
    useSong({"c1[L],d1[L],e1[L],f1[L],g1[L],a1[L],b1[L]"});
    makeField();
    start();
    // Scroll until the next row lies half below the bottom edge.
    BlockRow* next = row(1);
    BlockRow* above = row(2);
    ASSERT_TRUE(m_app.stepUntil([&] { return next->getPositionY() <= -0.5f * kCellH; }, 300));
    ASSERT_FALSE(m_field->getIsGameOver());
    const float y = next->getPositionY();
    const float aboveY = above->getPositionY();
    m_field->pauseGame();
    EXPECT_TRUE(m_field->getIsPaused());
    EXPECT_FALSE(m_field->getIsStarted());
    EXPECT_FLOAT_EQ(next->getPositionY(), 0.0f);
    EXPECT_FLOAT_EQ(above->getPositionY(), aboveY - y);
    BlockNode* marked = firstTile(next);
    EXPECT_TRUE(marked->getIsStartBlock());
    m_app.step(30);
    EXPECT_FLOAT_EQ(next->getPositionY(), 0.0f);  // nothing moves while paused

    tapTile(marked);  // the marked tile restarts the run and counts as a tap
    EXPECT_TRUE(m_field->getIsStarted());
    EXPECT_FALSE(m_field->getIsPaused());
    EXPECT_TRUE(marked->getIsPlayed());
    EXPECT_EQ(m_field->getCurPlayedBlockRowIndex(), 1);
}

TEST_F(FieldTest, ReliveMarksTheNextRowAndPlaysOn) {
    useSong({"c1[L],d1[L],e1[L],f1[L],g1[L],a1[L],b1[L]"});
    makeField();
    start();
    ASSERT_TRUE(m_app.stepUntil([&] { return m_field->getIsGameOver(); }, 600));
    m_app.step(61);
    ASSERT_EQ(m_gameOvers, 1);
    m_field->reliveGame();
    EXPECT_FALSE(m_field->getIsGameOver());
    BlockRow* missed = m_field->getNextBlockForPlay();
    ASSERT_NE(missed, nullptr);
    EXPECT_NEAR(missed->getPositionY(), 0.0f, 1e-3);  // risen back to the bottom edge
    BlockNode* marked = firstTile(missed);
    EXPECT_TRUE(marked->getIsStartBlock());
    tapTile(marked);
    EXPECT_TRUE(m_field->getIsStarted());
    tapTile(firstTile(m_field->getNextBlockForPlay()));
    EXPECT_EQ(m_field->getCurPlayedBlockCount(), 2);
    EXPECT_FALSE(m_field->getIsGameOver());
}

TEST_F(FieldTest, EndlessSpeedGrowsAlikeAtEveryFrameRate) {
    // 320 points x 0.0003 per 1/60 s: 5.76 points per second more every second.
    for (int fps : {30, 60, 120, 144}) {
        useSong({"c1[L],d1[L],e1[L],f1[L],g1[L],a1[L],b1[L]"}, {}, 30);  // one cell a second
        makeField();
        start();
        m_field->setGameMode(GAME_MODE_ENDLESS);
        const float before = GameData::getInstance()->getBlockMoveSpeed();
        m_app.step(fps, 1.0f / fps);
        ASSERT_FALSE(m_field->getIsGameOver());
        EXPECT_NEAR(GameData::getInstance()->getBlockMoveSpeed() - before, 5.76f, 0.01f) << fps;
    }
}

TEST_F(FieldTest, APauseWithNoRowLeftToPlayIsRefused) {
    useSong({"c1[L]"});
    makeField();
    start();
    tapTile(firstTile(row(1)));  // the song's only row: nothing is left to play
    ASSERT_EQ(m_field->getNextBlockForPlay(), nullptr);
    m_field->pauseGame();
    EXPECT_FALSE(m_field->getIsPaused());
    EXPECT_TRUE(m_field->getIsStarted());
    const float y = row(1)->getPositionY();
    m_app.step(2);
    EXPECT_LT(row(1)->getPositionY(), y);  // still scrolling towards the next mode
    m_app.step(120);
    EXPECT_EQ(m_modes, (std::vector<EGAME_MODE>{GAME_MODE_BONUS}));
}

TEST_F(FieldTest, AHeldLongTileStopsAndScoresNothingMoreOnceTheRunEndsOrPauses) {
    for (bool pause : {false, true}) {
        // A two-cell long tile first; at 60 BPM it rises for about a second.
        useSong({"c1[K],d1[L],e1[L],f1[L],g1[L],a1[L],b1[L]"}, {}, 60);
        makeField();
        m_totals.clear();
        m_gameOvers = 0;
        start();
        BlockNode* held = firstTile(row(1));
        ASSERT_TRUE(held->getIsLongTile());
        const Vec2 finger(columnX(held->getColIndex()), row(1)->getPositionY() + 0.3f * kCellH);
        m_app.touchDown(5, finger);
        m_app.step(10);
        ASSERT_TRUE(held->isTouched());
        if (pause) {
            m_field->pauseGame();
            ASSERT_TRUE(m_field->getIsPaused());
        } else {
            BlockRow* next = row(2);
            int empty = 0;  // free in the next row and away from the held tile
            while (next->getBlock(empty) || empty == held->getColIndex()) {
                ++empty;
            }
            tap(Vec2(columnX(empty), next->getPositionY() + 0.25f * kCellH));
            ASSERT_TRUE(m_field->getIsGameOver());
        }
        // The tile reported its one point at once; the bar stands still.
        EXPECT_EQ(m_totals, std::vector<int>{1}) << pause;
        const float bar = part(held, "press_top")->getPositionY();
        m_app.step(240);
        ASSERT_FALSE(held->isHoldComplete()) << pause;
        EXPECT_FLOAT_EQ(part(held, "press_top")->getPositionY(), bar) << pause;
        m_app.touchUp(5, finger);
        m_app.step(1);
        EXPECT_EQ(m_totals, std::vector<int>{1}) << pause;
        EXPECT_EQ(m_field->getScoreTotal(), 1) << pause;
        EXPECT_EQ(m_gameOvers, pause ? 0 : 1);
    }
}

TEST_F(FieldTest, ReliveAfterAWrongTouchLowOnTheScreenBringsTheRowIntoView) {
    useSong({"c1[L],d1[L],e1[L],f1[L],g1[L],a1[L],b1[L]"});
    makeField();
    start();
    BlockRow* next = row(1);
    ASSERT_TRUE(m_app.stepUntil([&] { return next->getPositionY() <= -0.5f * kCellH; }, 300));
    ASSERT_FALSE(m_field->getIsGameOver());
    int empty = 0;  // free in the next row and in the row above (its tiles reach down)
    while (next->getBlock(empty) || row(2)->getBlock(empty)) {
        ++empty;
    }
    tap(Vec2(columnX(empty), next->getPositionY() + 0.9f * kCellH));  // its visible top
    ASSERT_TRUE(m_field->getIsGameOver());
    m_app.step(61);
    ASSERT_EQ(m_gameOvers, 1);
    const float aboveY = row(2)->getPositionY();
    const float y = next->getPositionY();
    m_field->reliveGame();
    EXPECT_FLOAT_EQ(next->getPositionY(), 0.0f);
    EXPECT_FLOAT_EQ(row(2)->getPositionY(), aboveY - y);
    tapTile(firstTile(next));  // the marked tile is in view and restarts the run
    EXPECT_TRUE(m_field->getIsStarted());
}

TEST_F(FieldTest, AFieldThatLeavesTheStageAndComesBackPlaysOn) {
    useSong({"c1[L],d1[L],e1[L],f1[L],g1[L],a1[L],b1[L],c2[L]"});
    makeField();
    start();
    m_app.step(10);
    const float y = row(1)->getPositionY();
    engine::Director::getInstance()->pushScene(engine::Scene::create());
    m_app.step(30);
    ASSERT_FALSE(m_field->isRunning());
    engine::Director::getInstance()->popScene();
    m_app.step(1);
    ASSERT_EQ(m_field->getRows().size(), 6u);
    EXPECT_LT(row(1)->getPositionY(), y);                     // scrolling again
    EXPECT_GT(row(1)->getPositionY(), y - 3.0f * 1280 / 60);  // but not while away
    tapTile(firstTile(row(1)));
    EXPECT_EQ(m_field->getCurPlayedBlockCount(), 1);
    EXPECT_FALSE(m_field->getIsGameOver());
}

TEST_F(FieldTest, AChaptersTempoStartsWithItsFirstTouchedRow) {
    // Chapter one at 60 BPM, chapter two at 120 BPM; the generator reaches
    // chapter two while the player still plays chapter one.
    installFixtureChapters(
        {{60, {"c1[L],d1[L]"}, {}}, {120, {"e1[L],f1[L],g1[L],a1[L],b1[L],c2[L]"}, {}}}, 1.0f);
    makeField();
    auto speed = [] { return GameData::getInstance()->getBlockMoveSpeed(); };
    const float slow = 60.0f * 1280 / 120, fast = 120.0f * 1280 / 120;
    EXPECT_FLOAT_EQ(speed(), slow);
    start();
    tapTile(firstTile(row(1)));
    tapTile(firstTile(row(2)));
    EXPECT_FLOAT_EQ(speed(), slow);  // chapter one is still played at its own tempo
    tapTile(firstTile(row(3)));      // chapter two's first row
    EXPECT_FLOAT_EQ(speed(), fast);
    tapTile(firstTile(row(4)));
    EXPECT_FLOAT_EQ(speed(), fast);
}

TEST_F(FieldTest, UpdateAllocatesNothingAlsoWhenRowsLeaveAndArrive) {
    useSong({"c1[L],d1[M],e1[M],f1[K],g1[L],a1[L],b1[L],c2[L],d2[L],e2[L],f2[L],g2[L]"});
    SongRecordManager::getInstance();  // made at start-up in the game, before any field
    makeField();
    m_modes.reserve(4);  // what this test's own callback records
    start();
    int quiet = 0, allocating = 0, changing = 0;
    for (int frame = 0; frame < 240 && !m_field->getIsGameOver(); ++frame) {
        // Play the rows near the bottom outside the counted update.
        for (auto* r : m_field->getRows()) {
            if (r->getPositionY() > 0.5f * kCellH) {
                break;
            }
            for (int c = 0; c < 4; ++c) {
                if (auto* t = r->getBlock(c); t && !t->getIsPlayed()) {
                    t->TouchBeginImp(Vec2(1, 1));
                }
            }
        }
        const size_t rows = m_field->getRows().size();
        const int counter = m_field->getRowCounter();
        alloc_count::start();
        m_field->update(1.0f / 60);
        const long allocations = alloc_count::stop();
        if (allocations != 0) {
            ++allocating;
        }
        engine::AutoreleasePool::getInstance()->clear();
        if (m_field->getRows().size() != rows || m_field->getRowCounter() != counter) {
            ++changing;
            continue;
        }
        ++quiet;
    }
    EXPECT_FALSE(m_field->getIsGameOver());
    EXPECT_EQ(allocating, 0);
    EXPECT_GT(quiet, 150);
    EXPECT_GT(changing, 3);  // rows did leave and arrive in between
}

TEST_F(FieldTest, SpeedFollowsTheChapterTempoAndThePlayTimes) {
    useSong({"c1[L]"}, {}, 90);
    makeField();
    EXPECT_FLOAT_EQ(GameData::getInstance()->getBlockMoveSpeed(), 90.0f * 1280 / 120);
    m_field->setCurPlayTimes(2);
    m_field->updateMoveSpeed(nullptr);
    EXPECT_FLOAT_EQ(GameData::getInstance()->getBlockMoveSpeed(), 90.0f * 1280 * 1.4f / 120);
}

TEST_F(FieldTest, BestSpeedNeedsTenSeconds) {
    useSong({"c1[L],d1[L],e1[L],f1[L],g1[L],a1[L],b1[L]"}, {}, 30);
    makeField();
    start();
    tapTile(firstTile(row(1)));
    m_app.step(300);  // 5 s
    EXPECT_FLOAT_EQ(m_field->getCurPlayedBestSpeed(), 0.0f);
}

}  // namespace
}  // namespace gameplay_test

namespace gameplay_test {
namespace {

// The host for the allocation counts: it only counts the notes sounded, so
// a call allocates nothing (the fixture's host keeps a list), and gives the
// fixture's host back when the test ends.
class NoteCounter {
public:
    explicit NoteCounter(HostTransport* after) : m_after(after) {
        m_notes.registerMethod(kHostSoundNotePlayer, "playSound", "(Ljava/lang/String;)V",
                               [this](const HostArgs&) {
                                   ++sounded;
                                   return HostValue{};
                               });
        CJavaHelper::setTransport(&m_notes);
    }
    ~NoteCounter() { CJavaHelper::setTransport(m_after); }
    NoteCounter(const NoteCounter&) = delete;
    NoteCounter& operator=(const NoteCounter&) = delete;

    int sounded = 0;

private:
    InProcessHostTransport m_notes;
    HostTransport* m_after;
};

TEST_F(FieldTest, EndlessPlayAllocatesNothing) {
    // A minute of endless play counted whole: the touches that sound the
    // notes, through the view and the dispatcher as a finger's do, and every
    // frame (the field, rows leaving and coming, the holds and their
    // completion, actions, timers, the dispatcher's clean-ups), with short,
    // double, gliding and long tiles (two and four cells, with light spots).
    // Rows, tiles and touches are reused: after the warm-up nothing allocates.
    useSong({"c1[L],d1[M],e1[M],f1[K],g1~a1[L],b1[L],(c2&e2)[J],d2[L],e2[M],f2[M],g2[K],a2[L]"},
            {"c[L],e[L],g[L],c[L],e[L],g[L],c[L],e[L],g[L],c[L],e[L],g[L],c[L],e[L],g[L]"});
    makeField();
    start();
    m_field->setGameMode(GAME_MODE_ENDLESS);
    NoteCounter notes(&m_host);
    int lastTotal = 0, holdsCompleted = 0;
    m_field->setScoredCallback([&](BlocksLayer*, int total) {
        holdsCompleted += total - lastTotal > 1 ? 1 : 0;  // a long tile held to its top
        lastTotal = total;
    });
    // The endless rows begin after three screens of scrolling; the first
    // passes then shape the kept tiles (a long tile makes the parts it lacks).
    constexpr int kWarmUp = 600;
    long allocations = 0;
    int frames = 0, rowsLeft = 0;
    int oldest = row(0)->getBlockRowIndex();
    // The player: a finger on each tile of a row as it reaches the bottom,
    // lifted a frame later, or once a long tile's hold is complete.
    FingerPlayer player(m_app);
    for (; frames < kWarmUp + 3600 && !m_field->getIsGameOver(); ++frames) {
        if (frames == kWarmUp) {
            alloc_count::start();
        }
        player.step(*m_field);
        m_app.step(1);
        if (frames >= kWarmUp && row(0)->getBlockRowIndex() != oldest) {
            ++rowsLeft;
        }
        oldest = row(0)->getBlockRowIndex();
    }
    allocations = alloc_count::stop();
    EXPECT_EQ(frames, kWarmUp + 3600);
    EXPECT_GT(rowsLeft, 150);
    EXPECT_GT(notes.sounded, 450);
    EXPECT_GT(holdsCompleted, 30);
    EXPECT_EQ(allocations, 0) << "over 3600 frames of endless play after the warm-up";
}

}  // namespace
}  // namespace gameplay_test

namespace gameplay_test {
namespace {

TEST_F(FieldTest, TouchesThatSoundTheirNotesAllocateNothing) {
    // A note's way from a touch to the host: the tile, the field, the song
    // manager, the bridge and the in-process host the desktop plays through.
    useSong({"c1[L],d1[L],e1[L],f1[L],g1[L],a1[L],b1[L],c2[L]"}, {"e[L],g[L]"});
    makeField();
    start();
    m_field->setGameMode(GAME_MODE_ENDLESS);
    int scores = 0;
    m_field->setScoredCallback([&scores](BlocksLayer*, int) { ++scores; });
    NoteCounter notes(&m_host);
    // The first seconds warm up what is made once (the action pool's
    // elements, the bridge's kept argument list); then nothing more.
    constexpr int kWarmUp = 120;
    long allocations = 0;
    int counted = 0;
    for (int frame = 0; frame < 900 && !m_field->getIsGameOver(); ++frame) {
        for (auto* r : m_field->getRows()) {
            if (r->getPositionY() > 0.5f * kCellH) {
                break;
            }
            for (int c = 0; c < 4; ++c) {
                if (auto* t = r->getBlock(c); t && !t->getIsPlayed()) {
                    alloc_count::start();
                    t->TouchBeginImp(Vec2(1, 1));
                    const long made = alloc_count::stop();
                    if (frame >= kWarmUp) {
                        allocations += made;
                        ++counted;
                    }
                }
            }
        }
        m_app.step(1);
    }
    EXPECT_FALSE(m_field->getIsGameOver());
    EXPECT_GT(notes.sounded, 20);
    EXPECT_GT(scores, 20);
    EXPECT_GT(counted, 20);
    EXPECT_EQ(allocations, 0) << "over " << counted << " touches after the warm-up";
}

}  // namespace
}  // namespace gameplay_test
