// Checked conversions for numbers read from files: a double that is not a
// number or lies outside an int's range has no defined int value, so every
// count, code and index a data file gives passes through one of these.
#pragma once

#include <cmath>

namespace engine {

// The number truncated toward zero, or fallback when it is NaN, infinite or
// outside lo … hi (the whole int range by default).
inline int checkedInt(double value, int fallback, int lo = -2147483647 - 1, int hi = 2147483647) {
    if (!(value >= static_cast<double>(lo) && value < static_cast<double>(hi) + 1.0)) {
        return fallback;
    }
    const int n = static_cast<int>(value);  // in range: defined
    return n < lo ? fallback : n;
}

// The number truncated toward zero and held to lo … hi; NaN gives lo.
inline int clampedInt(double value, int lo, int hi) {
    if (!(value >= static_cast<double>(lo))) {
        return lo;
    }
    if (value >= static_cast<double>(hi)) {
        return hi;
    }
    return static_cast<int>(value);
}

}  // namespace engine
