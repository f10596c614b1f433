// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
// Concat(t1, t2) applies t1 first, then t2 (node-to-parent, then
// parent-to-world), matching the usual scene-graph convention.
#pragma once

#include "engine/math/Geometry.h"

namespace engine {

struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1;
    float tx = 0, ty = 0;

    static const AffineTransform IDENTITY;

    // Maps a point through the transform.
    constexpr Vec2 apply(const Vec2& p) const {
        return Vec2(a * p.x + c * p.y + tx, b * p.x + d * p.y + ty);
    }
    constexpr bool operator==(const AffineTransform& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
    constexpr bool operator!=(const AffineTransform& o) const { return !(*this == o); }
};
inline const AffineTransform AffineTransform::IDENTITY{};

constexpr AffineTransform AffineTransformMake(float a, float b, float c, float d, float tx,
                                              float ty) {
    return AffineTransform{a, b, c, d, tx, ty};
}
constexpr Vec2 PointApplyAffineTransform(const Vec2& p, const AffineTransform& t) {
    return t.apply(p);
}
// Applies only the linear part (no translation) to a size.
constexpr Size SizeApplyAffineTransform(const Size& s, const AffineTransform& t) {
    return Size(t.a * s.width + t.c * s.height, t.b * s.width + t.d * s.height);
}
// Axis-aligned bounds of the transformed rect.
Rect RectApplyAffineTransform(const Rect& r, const AffineTransform& t);
// t1 first, then t2.
AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2);
// Inverse transform; a singular transform (zero scale) gives the identity's
// translation-free inverse of nothing: all zeros, so points map to the origin.
AffineTransform AffineTransformInvert(const AffineTransform& t);
AffineTransform AffineTransformTranslate(const AffineTransform& t, float tx, float ty);
// Rotates by angle radians, counter-clockwise.
AffineTransform AffineTransformRotate(const AffineTransform& t, float angle);
AffineTransform AffineTransformScale(const AffineTransform& t, float sx, float sy);
bool AffineTransformEqualToTransform(const AffineTransform& t1, const AffineTransform& t2);

}  // namespace engine
