// Triangle batching, the show-all fit, clipping and the two SDL backends.
// Every batch is one SDL_RenderGeometry call; state changes (texture, blend
// mode, clip) end the batch. The vectors are kept between frames so that a
// steady scene draws without allocating.
#include "engine/renderer/Renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <mutex>
#include <unordered_map>

#include "engine/2d/Texture2D.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// Serials start at 1 and are not reused, so a serial tells two renderers apart even when SDL puts
// the second at the address of the first. Zero belongs to no renderer.
std::atomic<uint64_t> nextSerial{1};
std::mutex aliveMutex;
// Built on first use, so a renderer made during static initialisation finds it ready. Hold
// aliveMutex while using the map.
std::unordered_map<uint64_t, SDL_Renderer*>& aliveRenderers() {
    static std::unordered_map<uint64_t, SDL_Renderer*> alive;
    return alive;
}

SDL_BlendMode toSDL(BlendMode blend) {
    switch (blend) {
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::None:
            return SDL_BLENDMODE_NONE;
        case BlendMode::Normal:
        default:
            return SDL_BLENDMODE_BLEND;
    }
}

// Rectangles that do not overlap give one of zero size at a's corner, which applyClip later
// recognises as "show nothing".
SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out;
    if (!SDL_IntersectRect(&a, &b, &out)) {
        out = {a.x, a.y, 0, 0};
    }
    return out;
}

}  // namespace

Renderer::Renderer() : Renderer(nullptr) {}

// A null sdl is allowed: the renderer then batches and counts but draws nothing. The reserved
// space holds 1024 quads, at 4 vertices and 6 indices each; larger batches simply grow the
// vectors.
Renderer::Renderer(SDL_Renderer* sdl) : m_sdl(sdl), m_serial(nextSerial++) {
    std::lock_guard<std::mutex> lock(aliveMutex);
    aliveRenderers()[m_serial] = m_sdl;
    m_batchVertices.reserve(4096);
    m_batchIndices.reserve(6144);
    m_clipStack.reserve(16);
}

Renderer::~Renderer() {
    std::lock_guard<std::mutex> lock(aliveMutex);
    aliveRenderers().erase(m_serial);
}

// The old entry is erased before m_serial changes. Because the new SDL renderer gets a new serial,
// findAlive with the old one returns null and never the replacement. The caller still has to
// destroy the old SDL renderer.
void Renderer::replaceSDLRenderer(SDL_Renderer* sdl) {
    std::lock_guard<std::mutex> lock(aliveMutex);
    aliveRenderers().erase(m_serial);
    m_sdl = sdl;
    m_serial = nextSerial++;
    aliveRenderers()[m_serial] = m_sdl;
}

// Null means that the renderer is gone or replaced, or that it was made without an SDL renderer.
SDL_Renderer* Renderer::findAlive(uint64_t serial) {
    std::lock_guard<std::mutex> lock(aliveMutex);
    auto it = aliveRenderers().find(serial);
    return it == aliveRenderers().end() ? nullptr : it->second;
}

// Uses the smaller of the two scales so the whole design fits, and centres it. A 360x640 design in
// a 720x1600 frame gets scale min(2, 2.5) = 2, a 720x1280 viewport and bars of 160 pixels above
// and below. A design size of zero or less falls back to the frame size.
void Renderer::setFit(int frameW, int frameH, float designW, float designH) {
    m_frameW = std::max(frameW, 1);
    m_frameH = std::max(frameH, 1);
    m_designW = designW > 0 ? designW : static_cast<float>(m_frameW);
    m_designH = designH > 0 ? designH : static_cast<float>(m_frameH);
    float scale = std::min(m_frameW / m_designW, m_frameH / m_designH);
    int w = static_cast<int>(std::lround(m_designW * scale));
    int h = static_cast<int>(std::lround(m_designH * scale));
    setViewport(m_frameW, m_frameH, {(m_frameW - w) / 2, (m_frameH - h) / 2, w, h}, scale, scale,
                m_designW, m_designH);
}

// The viewport may reach beyond the frame; m_visible is the part inside it. Vertices are converted
// when they are batched and the clip stack starts from m_visible in beginFrame, so change the
// viewport between frames.
void Renderer::setViewport(int frameW, int frameH, const SDL_Rect& viewport, float scaleX,
                           float scaleY, float designW, float designH) {
    m_frameW = std::max(frameW, 1);
    m_frameH = std::max(frameH, 1);
    m_designW = designW > 0 ? designW : static_cast<float>(m_frameW);
    m_designH = designH > 0 ? designH : static_cast<float>(m_frameH);
    m_scaleX = scaleX > 0 ? scaleX : 1;
    m_scaleY = scaleY > 0 ? scaleY : 1;
    m_viewport = viewport;
    SDL_Rect frame{0, 0, m_frameW, m_frameH};
    m_visible = intersect(m_viewport, frame);
}

void Renderer::beginFrame() {
    m_batchVertices.clear();
    m_batchIndices.clear();
    m_batchTexture = nullptr;
    m_clipStack.clear();
    m_drawCalls = m_triangles = 0;
    // The bottom of the stack is the visible design area; popClip never removes it.
    m_clipStack.push_back(m_visible);
    if (!m_sdl) {
        return;
    }
    // The last frame's clip is still set in SDL and would cut the background fill below.
    SDL_RenderSetClipRect(m_sdl, nullptr);
    SDL_SetRenderDrawColor(m_sdl, 0, 0, 0, 255);
    SDL_RenderClear(m_sdl);
    SDL_SetRenderDrawBlendMode(m_sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_sdl, m_clear.r, m_clear.g, m_clear.b, 255);
    SDL_RenderFillRect(m_sdl, &m_visible);
    // Nothing is drawn outside the design area: the bars stay black.
    applyClip();
}

// The last batch has no state change after it to send it, so it is flushed here. SDL_RenderFlush
// then makes SDL carry out its queued commands, without which an offscreen surface could be read
// before it is drawn. The totals are copied because beginFrame resets the running counts.
void Renderer::endFrame() {
    flush();
    if (m_sdl) {
        SDL_RenderFlush(m_sdl);
    }
    m_lastDrawCalls = m_drawCalls;
    m_lastTriangles = m_triangles;
}

// Design y points up and SDL's points down, so y is flipped. With a design height of 640, scale 2
// and a viewport starting at 160, y = 640 lands on pixel 160 and y = 0 on 1440.
void Renderer::toPixels(const Vertex& in, SDL_Vertex& out) const {
    out.position.x = m_viewport.x + in.x * m_scaleX;
    out.position.y = m_viewport.y + (m_designH - in.y) * m_scaleY;
    out.color = {in.r, in.g, in.b, in.a};
    out.tex_coord = {in.u, in.v};
}

void Renderer::drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount,
                             const int* indices, int indexCount, BlendMode blend) {
    if (vertexCount <= 0) {
        return;
    }
    if (texture && !texture->hasPixels()) {
        return;  // an empty picture draws nothing
    }
    if (texture != m_batchTexture || blend != m_batchBlend) {
        // Flush before the new state is stored: flush draws with m_batchTexture and m_batchBlend,
        // which must still describe the waiting triangles.
        flush();
        m_batchTexture = texture;
        m_batchBlend = blend;
    }
    // Indices count from the start of this call's vertices. If the batch already holds one quad,
    // base is 4 and the triangle 0, 1, 2 is stored as 4, 5, 6.
    int base = static_cast<int>(m_batchVertices.size());
    for (int i = 0; i < vertexCount; ++i) {
        SDL_Vertex v;
        toPixels(vertices[i], v);
        m_batchVertices.push_back(v);
    }
    if (indices) {
        // Only whole triangles are taken: of 8 indices the last two are ignored.
        for (int i = 0; i + 2 < indexCount; i += 3) {
            if (indices[i] < 0 || indices[i] >= vertexCount || indices[i + 1] < 0 ||
                indices[i + 1] >= vertexCount || indices[i + 2] < 0 ||
                indices[i + 2] >= vertexCount) {
                continue;  // a bad index would make SDL drop the whole batch
            }
            m_batchIndices.push_back(base + indices[i]);
            m_batchIndices.push_back(base + indices[i + 1]);
            m_batchIndices.push_back(base + indices[i + 2]);
        }
    } else {
        // Without indices each three vertices in a row form a triangle.
        for (int i = 0; i + 2 < vertexCount; i += 3) {
            m_batchIndices.push_back(base + i);
            m_batchIndices.push_back(base + i + 1);
            m_batchIndices.push_back(base + i + 2);
        }
    }
}

void Renderer::drawQuad(Texture2D* texture, const Vertex quad[4], BlendMode blend) {
    // Corners come as bottom left, bottom right, top left, top right; the two triangles share the
    // edge from 1 to 2.
    static const int kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
    drawTriangles(texture, quad, 4, kQuadIndices, 6, blend);
}

void Renderer::drawQuadAsFan(Texture2D* texture, const Vertex quad[4], BlendMode blend) {
    // The software renderer turns two triangles that form an axis-aligned
    // rectangle into a plain copy and loses a turned texture mapping; four
    // triangles around the centre keep the mapping.
    Vertex v[5] = {quad[0], quad[1], quad[2], quad[3], quad[0]};
    // The centre starts as a copy of corner 0 and keeps its colour; only position and texture
    // coordinates are averaged. That suits quads of a single colour, such as those from emitRect.
    Vertex& c = v[4];
    c.x = (quad[0].x + quad[1].x + quad[2].x + quad[3].x) / 4;
    c.y = (quad[0].y + quad[1].y + quad[2].y + quad[3].y) / 4;
    c.u = (quad[0].u + quad[1].u + quad[2].u + quad[3].u) / 4;
    c.v = (quad[0].v + quad[1].v + quad[2].v + quad[3].v) / 4;
    // Walks round the edge as 0, 1, 3, 2, because the corners are stored row by row and not in a
    // circle.
    static const int kFan[12] = {4, 0, 1, 4, 1, 3, 4, 3, 2, 4, 2, 0};
    drawTriangles(texture, v, 5, kFan, 12, blend);
}

void Renderer::flush() {
    // Vertices can be left without triangles when all their indices were rejected. They are
    // dropped so that they do not travel along in the next batch.
    if (m_batchIndices.empty()) {
        m_batchVertices.clear();
        return;
    }
    if (!m_sdl) {  // nothing to draw on: count the batch and drop it
        ++m_drawCalls;
        m_triangles += static_cast<int>(m_batchIndices.size() / 3);
        m_batchVertices.clear();
        m_batchIndices.clear();
        return;
    }
    SDL_Texture* tex = nullptr;
    if (m_batchTexture) {
        tex = m_batchTexture->getSDLTexture(this);
    }
    SDL_BlendMode mode = toSDL(m_batchBlend);
    if (tex) {
        // Textured geometry blends by the texture's mode and untextured geometry by the renderer's
        // draw mode, so both are set.
        SDL_SetTextureBlendMode(tex, mode);
    }
    SDL_SetRenderDrawBlendMode(m_sdl, mode);
    // A batch whose texture could not be supplied is skipped and not counted; drawn with a null
    // texture it would show as a block of plain colour.
    if (!m_batchTexture || tex) {
        SDL_RenderGeometry(m_sdl, tex, m_batchVertices.data(),
                           static_cast<int>(m_batchVertices.size()), m_batchIndices.data(),
                           static_cast<int>(m_batchIndices.size()));
        ++m_drawCalls;
        m_triangles += static_cast<int>(m_batchIndices.size() / 3);
    }
    m_batchVertices.clear();
    m_batchIndices.clear();
}

void Renderer::pushClip(const ClipRect& rect) {
    // Triangles already waiting belong to the previous clip and have to be drawn under it.
    flush();
    // Outward rounding would let a pixel row of neighbouring content through;
    // round the edges to the nearest pixel instead.
    int x0 = static_cast<int>(std::lround(m_viewport.x + rect.x * m_scaleX));
    int x1 = static_cast<int>(std::lround(m_viewport.x + (rect.x + rect.w) * m_scaleX));
    // The upper edge in pixels comes from the rect's top, rect.y + rect.h, because of the flipped
    // y. With design height 640, scale 2 and viewport top 160, a rect at y = 100 of height 50
    // covers rows 1140 to 1240.
    int y0 = static_cast<int>(std::lround(m_viewport.y + (m_designH - rect.y - rect.h) * m_scaleY));
    int y1 = static_cast<int>(std::lround(m_viewport.y + (m_designH - rect.y) * m_scaleY));
    SDL_Rect px{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_Rect top = m_clipStack.empty() ? m_visible : m_clipStack.back();
    // Intersecting with the current top means a nested clip can only narrow the area.
    m_clipStack.push_back(intersect(top, px));
    applyClip();
}

void Renderer::popClip() {
    flush();
    // A pop without a matching push leaves the bottom entry, so drawing stays inside the design
    // area.
    if (m_clipStack.size() > 1) {
        m_clipStack.pop_back();
    }
    applyClip();
}

void Renderer::applyClip() {
    if (!m_sdl) {
        return;
    }
    SDL_Rect r = m_clipStack.empty() ? m_visible : m_clipStack.back();
    if (r.w <= 0 || r.h <= 0) {
        // SDL treats an empty clip rect as "no clipping"; clip to a spot
        // outside the frame instead so nothing shows.
        r = {-2, -2, 1, 1};
    }
    SDL_RenderSetClipRect(m_sdl, &r);
}

// ---- window backend ---------------------------------------------------------

WindowRenderer* WindowRenderer::create(SDL_Window* window) {
    SDL_Renderer* sdl =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdl) {
        // The software fallback is created without vsync, so presenting may not pace the frames
        // there.
        sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdl) {
        ENGINE_LOG_ERROR("renderer", "cannot create a renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    return new WindowRenderer(sdl, window);
}

WindowRenderer::WindowRenderer(SDL_Renderer* sdl, SDL_Window* window)
    : Renderer(sdl), m_window(window) {
    refreshFrameSize();
}

WindowRenderer::~WindowRenderer() {
    // The window is not owned and must still exist here; GLViewImpl destroys it afterwards.
    SDL_DestroyRenderer(m_sdl);
}

void WindowRenderer::refreshFrameSize() {
    int w = 0, h = 0;
    // Prefers the output size in pixels. The window size used as fallback is in points and may be
    // smaller on high-density screens.
    if (SDL_GetRendererOutputSize(m_sdl, &w, &h) != 0) {
        SDL_GetWindowSize(m_window, &w, &h);
    }
    setFit(w, h, getDesignWidth(), getDesignHeight());
}

void WindowRenderer::endFrame() {
    Renderer::endFrame();
    // Present comes last, once the final batch has been handed to SDL.
    SDL_RenderPresent(m_sdl);
}

// ---- offscreen backend -------------------------------------------------------

OffscreenRenderer* OffscreenRenderer::create(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, std::max(width, 1), std::max(height, 1), 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        ENGINE_LOG_ERROR("renderer", "cannot create a %dx%d offscreen surface: %s", width, height,
                         SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    if (!sdl) {
        ENGINE_LOG_ERROR("renderer", "cannot create the software renderer: %s", SDL_GetError());
        // The software renderer does not own its surface, so the surface is freed separately, here
        // and in the destructor.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    auto* r = new OffscreenRenderer(sdl, surface);
    r->setFit(surface->w, surface->h, static_cast<float>(surface->w),
              static_cast<float>(surface->h));
    return r;
}

OffscreenRenderer::OffscreenRenderer(SDL_Renderer* sdl, SDL_Surface* surface)
    : Renderer(sdl), m_surface(surface) {}

OffscreenRenderer::~OffscreenRenderer() {
    // The renderer draws into the surface and therefore goes first.
    SDL_DestroyRenderer(m_sdl);
    SDL_FreeSurface(m_surface);
}

void OffscreenRenderer::endFrame() {
    Renderer::endFrame();
}

// The new surface and renderer are both made before the old ones are touched, so a failure leaves
// the old frame usable. A real change of size starts with a new surface and does not copy the
// picture. The fit is not updated here: the caller has to refit, as GLViewOffscreen::setFrameSize
// does.
bool OffscreenRenderer::resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == m_surface->w && height == m_surface->h) {
        return true;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!sdl) {
        ENGINE_LOG_ERROR("renderer", "cannot resize the offscreen frame to %dx%d: %s", width,
                         height, SDL_GetError());
        if (surface) {
            SDL_FreeSurface(surface);
        }
        return false;
    }
    SDL_Renderer* old = m_sdl;
    replaceSDLRenderer(sdl);  // unregisters the old one before it goes
    SDL_DestroyRenderer(old);
    SDL_FreeSurface(m_surface);
    m_surface = surface;
    return true;
}

// Writes the surface as it stands, so call it after endFrame, which flushes the drawing.
bool OffscreenRenderer::saveFrame(const std::string& path) const {
    if (IMG_SavePNG(m_surface, path.c_str()) != 0) {
        ENGINE_LOG_ERROR("renderer", "cannot write %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

SDL_Color OffscreenRenderer::readPixel(int x, int y) const {
    // Outside the frame the result is all zero, alpha included, so a wrong coordinate does not
    // read past the surface.
    if (x < 0 || y < 0 || x >= m_surface->w || y >= m_surface->h) {
        return {0, 0, 0, 0};
    }
    // Rows are stepped by pitch, since SDL may pad a row beyond width * 4 bytes.
    const auto* row = static_cast<const uint8_t*>(m_surface->pixels) +
                      static_cast<ptrdiff_t>(y) * m_surface->pitch;
    const uint8_t* p = row + static_cast<ptrdiff_t>(x) * 4;  // RGBA32 is R, G, B, A in byte order
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace engine
