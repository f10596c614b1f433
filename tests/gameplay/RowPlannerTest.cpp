// Row-generation decisions: columns, the start column, bonus cells and
// budgets, checked with plain numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "gameplay/RowPlanner.h"

namespace {

// Checks the row planner's arithmetic with literal inputs, without a scene or a running app. Most
// tests walk a table of cases and stream the input into the failure message, so that a failing row
// can be told from its neighbours. For bonus cells, a raw 32-bit draw becomes a float from 0 up to
// but not including 1, and takeBonusCell turns that float into a cell while lowering the matching
// counter. The tests share no state and can run in any order.
TEST(RowPlanner, StartColumnWrapsAtTheTopOfTheRange) {
    // The expected column is (r + 1) mod 4. Adding 1 to 2147483647 would overflow int32_t, so the
    // last case pins the wrap: 2147483647 mod 4 is 3, and one step further is column 0.
    struct Case {
        int32_t r;
        int column;
    } cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {2147483646, 3}, {2147483647, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(rowplan::startColumn(c.r), c.column) << c.r;
    }
}

TEST(RowPlanner, ColumnFollowsPitchUnlessThePreviousRowIsInTheWay) {
    struct Case {
        int64_t a;
        bool used[4];
        // When set, a column is also rejected if the one two places away, (c + 2) mod 4, is used.
        // For a = 7 with only column 1 free, the search tries 3, 0, 1 and 2, rejects them all and
        // falls back to 3, so the result can be a used column.
        bool avoidPartner;
        int column;
    } cases[] = {
        {5, {false, false, false, false}, true, 1},  // free: a mod 4
        {5, {false, true, false, false}, false, 2},  // own column taken: next one
        {5, {false, false, false, true}, true, 2},   // partner (1+2)=3 taken: skip 1
        {5, {false, false, false, true}, false, 1},  // partner ignored without the flag
        {7, {true, false, true, true}, true, 3},     // 1 is free but its partner 3 is not: start
        {2, {true, true, true, true}, true, 2},      // all rejected: start
        {0, {false, false, false, false}, false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rowplan::chooseColumn(c.a, c.used, 4, c.avoidPartner), c.column) << c.a;
    }
}

TEST(RowPlanner, ConsecutiveRowsNeverShareAColumnWhileOneIsFree) {
    // Every pitch, after every single-tile previous row: the new row must
    // avoid the previous column.
    for (int prev = 0; prev < 4; ++prev) {
        for (int64_t a = 0; a < 90; ++a) {
            bool used[4] = {false, false, false, false};
            // One used column rules out itself and its partner: prev = 1 rejects 1 and 3 but
            // leaves 0 and 2. The fallback to the start column is therefore never needed here.
            used[prev] = true;
            EXPECT_NE(rowplan::chooseColumn(a, used, 4, true), prev) << a << " after " << prev;
        }
    }
}

TEST(RowPlanner, BonusCellsFollowTheirBands) {
    struct Case {
        float x;
        int gold, diamonds;
        // From 0.7 up the cell is empty, strictly between 0.2 and 0.25 it is a diamond, and the
        // rest is gold. The substitution goes one way: at 0.10 with no gold left the cell is
        // empty, although a diamond remains.
        rowplan::BonusCell cell;
        int goldAfter, diamondsAfter;
    } cases[] = {
        {0.70f, 5, 1, rowplan::BonusCell::Empty, 5, 1},
        {0.99f, 5, 1, rowplan::BonusCell::Empty, 5, 1},
        {0.22f, 5, 1, rowplan::BonusCell::Diamond, 5, 0},
        {0.22f, 5, 0, rowplan::BonusCell::Gold, 4, 0},  // no diamond left: gold
        {0.20f, 5, 1, rowplan::BonusCell::Gold, 4, 1},  // band is open at 0.2
        {0.25f, 5, 1, rowplan::BonusCell::Gold, 4, 1},  // and at 0.25
        {0.10f, 0, 1, rowplan::BonusCell::Empty, 0, 1},
        {0.69f, 1, 0, rowplan::BonusCell::Gold, 0, 0},
    };
    for (const auto& c : cases) {
        // takeBonusCell changes its counters in place, so it gets copies and the table row keeps
        // its starting values.
        int g = c.gold, d = c.diamonds;
        EXPECT_EQ(rowplan::takeBonusCell(c.x, g, d), c.cell) << c.x;
        EXPECT_EQ(g, c.goldAfter) << c.x;
        EXPECT_EQ(d, c.diamondsAfter) << c.x;
    }
}

TEST(RowPlanner, BonusProbabilitiesOverManyDrawsWithAFixedSeed) {
    // The standard fixes mt19937's output for a given seed, so the counts repeat from run to run.
    std::mt19937 gen(20261222);
    const int draws = 200000;
    int empty = 0, gold = 0, diamond = 0;
    for (int i = 0; i < draws; ++i) {
        int g = 1 << 30, d = 1 << 30;  // budgets never run out here
        switch (rowplan::takeBonusCell(rowplan::unitFromDraw(gen()), g, d)) {
            case rowplan::BonusCell::Empty:
                ++empty;
                break;
            case rowplan::BonusCell::Gold:
                ++gold;
                break;
            case rowplan::BonusCell::Diamond:
                ++diamond;
                break;
        }
    }
    // The shares are band widths: 1 - 0.7 = 0.30 empty, 0.05 diamond and 0.7 - 0.05 = 0.65 gold.
    // With 200000 draws the standard deviation is about 0.001 for empty and gold and 0.0005 for
    // diamond, so the tolerances leave roughly five to six deviations.
    EXPECT_NEAR(empty / double(draws), 0.30, 0.005);
    EXPECT_NEAR(gold / double(draws), 0.65, 0.005);
    EXPECT_NEAR(diamond / double(draws), 0.05, 0.003);
}

TEST(RowPlanner, UnitDrawStaysBelowOne) {
    EXPECT_EQ(rowplan::unitFromDraw(0), 0.0f);
    EXPECT_FLOAT_EQ(rowplan::unitFromDraw(0x80000000u), 0.5f);
    // A float holds 24 significant bits, so 0xFFFFFFFF converted directly rounds up to 2^32, and
    // dividing by 2^32 would give exactly 1.
    EXPECT_LT(rowplan::unitFromDraw(0xFFFFFFFFu), 1.0f);
}

TEST(RowPlanner, BudgetsFromDifficulty) {
    // Gold is 50 per unit of difficulty and diamonds are its whole part: 2.5 gives 125 and 2,
    // while 0.5 gives 25 and 0. Negative difficulty yields zero for both.
    struct Case {
        float d;
        int gold, diamonds;
    } cases[] = {{1.0f, 50, 1}, {0.5f, 25, 0}, {0.0f, 0, 0}, {2.5f, 125, 2}, {-1.0f, 0, 0}};
    for (const auto& c : cases) {
        const auto b = rowplan::budgetForDifficulty(c.d);
        EXPECT_EQ(b.gold, c.gold) << c.d;
        EXPECT_EQ(b.diamonds, c.diamonds) << c.d;
    }
    EXPECT_TRUE(rowplan::bonusBudgetSpent(0, 0));
    EXPECT_FALSE(rowplan::bonusBudgetSpent(0, 1));
    EXPECT_FALSE(rowplan::bonusBudgetSpent(1, 0));
}

}  // namespace
