// Affine transform helpers (concatenation, inversion, bounds of a rect).
#include "engine/math/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Builds new transforms from old ones by value and computes the bounds of a transformed rect.
// Translate, rotate and scale put their step before the existing transform, so it acts in local
// space, while concatenation takes an explicit order. No state is shared, and inputs are left
// unchanged.
Rect RectApplyAffineTransform(const Rect& r, const AffineTransform& t) {
    Vec2 p[4] = {t.apply(Vec2(r.getMinX(), r.getMinY())), t.apply(Vec2(r.getMaxX(), r.getMinY())),
                 t.apply(Vec2(r.getMinX(), r.getMaxY())), t.apply(Vec2(r.getMaxX(), r.getMaxY()))};
    // All four corners are needed because rotation can make any of them the extreme: a 2 by 1 rect
    // at the origin turned 90 degrees counter-clockwise spans x -1..0 and y 0..2.
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// Order matters: moving by 10 and then scaling by 2 gives tx = 20, the reverse gives 10.
AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2) {
    return AffineTransform{
        t1.a * t2.a + t1.b * t2.c,           t1.a * t2.b + t1.b * t2.d,
        t1.c * t2.a + t1.d * t2.c,           t1.c * t2.b + t1.d * t2.d,
        t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

AffineTransform AffineTransformInvert(const AffineTransform& t) {
    float det = t.a * t.d - t.b * t.c;
    // Only an exact zero is caught, which avoids the division; a tiny determinant still yields
    // very large values.
    if (det == 0.0f) {
        return AffineTransform{0, 0, 0, 0, 0, 0};
    }
    float inv = 1.0f / det;
    return AffineTransform{inv * t.d,
                           -inv * t.b,
                           -inv * t.c,
                           inv * t.a,
                           inv * (t.c * t.ty - t.d * t.tx),
                           inv * (t.b * t.tx - t.a * t.ty)};
}

// The shift passes through the linear part, so under a scale of 2, tx = 10 moves the result by 20.
AffineTransform AffineTransformTranslate(const AffineTransform& t, float tx, float ty) {
    return AffineTransform{
        t.a, t.b, t.c, t.d, t.tx + t.a * tx + t.c * ty, t.ty + t.b * tx + t.d * ty};
}

AffineTransform AffineTransformRotate(const AffineTransform& t, float angle) {
    float s = std::sin(angle), c = std::cos(angle);
    return AffineTransform{
        t.a * c + t.c * s, t.b * c + t.d * s, t.c * c - t.a * s, t.d * c - t.b * s, t.tx, t.ty};
}

// sx scales the local x axis (a, b) and sy the local y axis (c, d); the translation stays put.
AffineTransform AffineTransformScale(const AffineTransform& t, float sx, float sy) {
    return AffineTransform{t.a * sx, t.b * sx, t.c * sy, t.d * sy, t.tx, t.ty};
}

// Exact comparison without tolerance, so transforms computed by different routes may differ by
// rounding.
bool AffineTransformEqualToTransform(const AffineTransform& t1, const AffineTransform& t2) {
    return t1 == t2;
}

}  // namespace engine
