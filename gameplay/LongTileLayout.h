// Pure geometry of a long tile's hold: where the press top starts under the
// finger, where the light spots of the second notes sit, and how far they
// shift when the tile is taken above its bottom. BlockNode applies these to
// its child nodes; the numbers are in the tile's own points, y up from its
// bottom edge.
#pragma once

namespace longtile {

// Scale of the press-top picture: (cell width + 2) / (picture width × 0.75),
// computed in double precision so that the bar's height T is stable.
float pressTopScale(float cellWidth, float pictureWidth);

// Hold-bar height T = picture height × 0.956 × scale.
float pressTopHeight(float pictureHeight, float scale);

// Press top's y for a touch at height p in a tile of height H with bar
// height T: 0 near the bottom, H - T near the top, else p - 0.35 T.
float pressTopStartY(float p, float H, float T);

// Base y of the light spot of a second note that starts b beats into a main
// note of m beats, in a tile of height H (0 when m is not positive).
float spotBaseY(int beatsBefore, int mainBeats, float H);

// How far every spot moves up when the hold starts with the press top at
// pressTopY: the bar's top edge, limited so the last spot stays inside H.
float spotShift(float pressTopY, float T, float lastSpotY, float H);

}  // namespace longtile
