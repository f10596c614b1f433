// Small helpers the drawing nodes share: transforming local points into
// design points and emitting textured rectangles with a node's displayed
// colour and opacity.
#pragma once

#include "engine/math/AffineTransform.h"
#include "engine/renderer/Renderer.h"

namespace engine {

// Local point -> parent/world point with an affine transform.
inline void transformPoint(const AffineTransform& t, float x, float y, float& ox, float& oy) {
    ox = t.a * x + t.c * y + t.tx;
    oy = t.b * x + t.d * y + t.ty;
}

// Fills one vertex from a local point.
inline void setVertex(Vertex& v, const AffineTransform& t, float x, float y, float u, float tv,
                      const uint8_t rgba[4]) {
    transformPoint(t, x, y, v.x, v.y);
    v.u = u;
    v.v = tv;
    v.r = rgba[0];
    v.g = rgba[1];
    v.b = rgba[2];
    v.a = rgba[3];
}

// Emits the local rectangle (x0, y0)-(x1, y1) with corner texture
// coordinates `uv` (BL, BR, TL, TR pairs; null for flat colour).
inline void emitRect(Renderer* renderer, const AffineTransform& t, Texture2D* texture, float x0,
                     float y0, float x1, float y1, const float* uv, const uint8_t rgba[4],
                     BlendMode blend = BlendMode::Normal) {
    if (!renderer) {
        return;
    }
    static const float kNoUV[8] = {0, 1, 1, 1, 0, 0, 1, 0};
    const float* c = uv ? uv : kNoUV;
    Vertex quad[4];
    setVertex(quad[0], t, x0, y0, c[0], c[1], rgba);
    setVertex(quad[1], t, x1, y0, c[2], c[3], rgba);
    setVertex(quad[2], t, x0, y1, c[4], c[5], rgba);
    setVertex(quad[3], t, x1, y1, c[6], c[7], rgba);
    // A turned mapping (u changes along the quad's vertical edge) needs the fan.
    bool turned = uv && (c[0] != c[4] || c[1] == c[5]);
    if (turned) {
        renderer->drawQuadAsFan(texture, quad, blend);
    } else {
        renderer->drawQuad(texture, quad, blend);
    }
}

}  // namespace engine
