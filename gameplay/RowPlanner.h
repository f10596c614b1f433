// Pure decisions of row generation: which column a note row takes, which
// column the start tile takes, what a bonus cell becomes and how large the
// bonus budgets are. BlocksLayer owns the state and calls these; keeping
// them free of nodes lets tests drive them with plain numbers.
#pragma once

#include <cstdint>

namespace rowplan {

// Most columns a field can have; the game uses 4.
constexpr int kMaxColumns = 8;

// Column of the start tile for a draw r in 0 … 2147483647: (r + 1) mod 4 in
// 32-bit arithmetic, so r = 2147483647 wraps to -2147483648 and gives 0.
int startColumn(int32_t r);

// Column choice for a row whose note has key-table position a - 1 (or a
// random a for a nameless note). used[] marks the previous row's columns
// (size columns). Returns the first column from a mod columns on that is
// free and, with avoidPartner, whose partner column (i + 2) mod columns is
// free too; returns a mod columns when every column is rejected.
int chooseColumn(int64_t a, const bool* used, int columns, bool avoidPartner);

// What one cell of a bonus row holds.
enum class BonusCell { Empty, Gold, Diamond };

// Decides a bonus cell from a uniform draw x in [0, 1) and spends the
// budget it takes: empty at x >= 0.7; a diamond in 0.2 < x < 0.25 while
// diamonds are left; otherwise gold while gold is left; otherwise empty.
BonusCell takeBonusCell(float x, int& gold, int& diamonds);

// True once the budgets can pay for no further cell.
bool bonusBudgetSpent(int gold, int diamonds);

// Turns one 32-bit draw into a float in [0, 1) (draw × 2^-32).
float unitFromDraw(uint32_t draw);

// Bonus budgets from a song's difficulty: (int)(d × 50) gold, (int)d diamonds.
struct BonusBudget {
    int gold = 0;      // gold tiles left to place, >= 0
    int diamonds = 0;  // diamond tiles left to place, >= 0
};
BonusBudget budgetForDifficulty(float difficulty);

}  // namespace rowplan
