// Pure row-generation decisions used by BlocksLayer (see RowPlanner.h).
#include "gameplay/RowPlanner.h"

#include <cmath>
#include <limits>

namespace rowplan {

int startColumn(int32_t r) {
    // Unsigned addition wraps without undefined behaviour; the result is the
    // same bit pattern as the signed sum.
    const auto sum = static_cast<int32_t>(static_cast<uint32_t>(r) + 1u);
    return sum % 4;  // only INT32_MIN is negative here, and it gives 0
}

int chooseColumn(int64_t a, const bool* used, int columns, bool avoidPartner) {
    if (columns <= 0) {
        return 0;
    }
    if (a < 0) {
        a = -a;  // the callers never pass a negative draw
    }
    const int start = static_cast<int>(a % columns);
    for (int i = start; i < start + columns; ++i) {
        const int candidate = i % columns;
        if (used[candidate]) {
            continue;
        }
        if (avoidPartner && used[(i + 2) % columns]) {
            continue;
        }
        return candidate;
    }
    return start;
}

BonusCell takeBonusCell(float x, int& gold, int& diamonds) {
    if (x >= 0.7f) {
        return BonusCell::Empty;
    }
    if (x > 0.2f && x < 0.25f && diamonds >= 1) {
        --diamonds;
        return BonusCell::Diamond;
    }
    if (gold >= 1) {
        --gold;
        return BonusCell::Gold;
    }
    return BonusCell::Empty;
}

bool bonusBudgetSpent(int gold, int diamonds) {
    return gold <= 0 && diamonds < 1;
}

float unitFromDraw(uint32_t draw) {
    const float x = static_cast<float>(static_cast<double>(draw) * 0x1p-32);
    // Rounding to float can reach 1 for the largest draws; keep [0, 1).
    return x < 1.0f ? x : std::nextafter(1.0f, 0.0f);
}

BonusBudget budgetForDifficulty(float difficulty) {
    BonusBudget b;
    if (!(difficulty > 0.0f)) {
        return b;  // negative or NaN difficulty pays nothing
    }
    // Larger difficulties would overflow the gold count; no song comes near.
    const float cap = static_cast<float>(std::numeric_limits<int>::max()) / 64.0f;
    if (difficulty > cap) {
        difficulty = cap;
    }
    b.gold = static_cast<int>(difficulty * 50.0f);
    b.diamonds = static_cast<int>(difficulty);
    return b;
}

}  // namespace rowplan
