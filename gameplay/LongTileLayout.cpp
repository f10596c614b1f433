// Pure long-tile hold geometry used by BlockNode (see LongTileLayout.h).
#include "gameplay/LongTileLayout.h"

namespace longtile {

float pressTopScale(float cellWidth, float pictureWidth) {
    if (pictureWidth <= 0.0f) {
        return 1.0f;  // a missing picture keeps its size
    }
    // A 160-point cell and a 200-point picture give 162 / 150 = 1.08.
    const double s = (static_cast<double>(cellWidth) + 2.0) / (pictureWidth * 0.75);
    return static_cast<float>(s);
}

float pressTopHeight(float pictureHeight, float scale) {
    return static_cast<float>(pictureHeight * 0.956 * scale);
}

float pressTopStartY(float p, float H, float T) {
    if (p < 0.35f * T) {
        return 0.0f;
    }
    // The three cases join without a jump. For H 400 and T 100, p 30 gives 0, p 200 gives 165 and
    // p 335 gives 300.
    if (p >= H - 0.65f * T) {
        return H - T;
    }
    return p - 0.35f * T;
}

float spotBaseY(int beatsBefore, int mainBeats, float H) {
    if (mainBeats <= 0) {
        return 0.0f;
    }
    return static_cast<float>(beatsBefore) * H / static_cast<float>(mainBeats);
}

float spotShift(float pressTopY, float T, float lastSpotY, float H) {
    float s = pressTopY + T;
    // With H 480, a bar edge at 300 and the last spot at 360, the shift is cut to 120.
    if (s + lastSpotY > H) {
        s = H - lastSpotY;
    }
    return s;
}

}  // namespace longtile
