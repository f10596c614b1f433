// The renderer the director draws the running scene with. Nodes emit
// textured, coloured triangles into it from their draw() in design points
// (y up); the renderer maps them through the show-all fit into frame pixels,
// batches consecutive triangles that share a texture, blend mode and clip,
// and hands each batch to SDL_RenderGeometry. Two backends derive from it:
// WindowRenderer (an SDL window) and OffscreenRenderer (a software surface).
// Colours are straight (non-premultiplied) alpha everywhere.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Texture2D;

// How a batch mixes with what is already drawn.
enum class BlendMode {
    Normal,    // src * a + dst * (1 - a)
    Additive,  // src * a + dst
    None,      // src replaces dst
};

// One vertex as nodes emit it: position in design points (y up), colour
// 0-255 straight alpha, texture coordinates 0-1 (ignored without a texture).
struct Vertex {
    float x = 0, y = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;
};

// A rectangle in design points (y up): origin bottom-left.
struct ClipRect {
    float x = 0, y = 0, w = 0, h = 0;
};

class Renderer {
public:
    // Without an SDL renderer nothing reaches pixels: nodes still emit and
    // batches still form (benchmarks and tests of the scene walk use this).
    Renderer();
    explicit Renderer(SDL_Renderer* sdl);
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Starts a frame: clears the target (letterbox bars included).
    virtual void beginFrame();
    // Ends a frame: flushes what was emitted and presents it.
    virtual void endFrame();

    // Fits a design resolution into a frame of frameW x frameH pixels with
    // the show-all policy: uniform scale, centred, bars on the long sides.
    void setFit(int frameW, int frameH, float designW, float designH);
    // Any other fit: the design area's rect in the frame (pixels, y down; it
    // may extend past the frame) and the pixels per point on each axis.
    void setViewport(int frameW, int frameH, const SDL_Rect& viewport, float scaleX, float scaleY,
                     float designW, float designH);
    float getFitScale() const { return m_scaleX; }
    // The design area inside the frame, in frame pixels (y down).
    SDL_Rect getViewportPixels() const { return m_viewport; }
    int getFrameWidth() const { return m_frameW; }
    int getFrameHeight() const { return m_frameH; }
    float getDesignWidth() const { return m_designW; }
    float getDesignHeight() const { return m_designH; }

    // Colour the design area is cleared to at the start of a frame
    // (the bars outside it are always black).
    void setClearColor(uint8_t r, uint8_t g, uint8_t b) { m_clear = {r, g, b, 255}; }

    // Emits triangles; `indices` may be null (then vertices are taken three
    // by three). `texture` may be null for flat colour.
    void drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount, BlendMode blend = BlendMode::Normal);
    // Emits one quad given its corners bottom-left, bottom-right, top-left,
    // top-right.
    void drawQuad(Texture2D* texture, const Vertex quad[4], BlendMode blend = BlendMode::Normal);
    // The same quad as four triangles: for texture mappings that are turned
    // against the quad (rotated sheet frames).
    void drawQuadAsFan(Texture2D* texture, const Vertex quad[4],
                       BlendMode blend = BlendMode::Normal);

    // Axis-aligned clipping in design points; nested clips intersect.
    void pushClip(const ClipRect& rect);
    void popClip();

    // Draws what is batched now (done automatically on state changes).
    void flush();

    SDL_Renderer* getSDLRenderer() const { return m_sdl; }
    // A number no other renderer of this process has had; textures key their
    // device copies by it.
    uint64_t getSerial() const { return m_serial; }
    // Whether a renderer with this serial is still alive (and its SDL one).
    static SDL_Renderer* findAlive(uint64_t serial);

    // Draw calls (batches) and triangles of the last finished frame.
    int getLastDrawCalls() const { return m_lastDrawCalls; }
    int getLastTriangles() const { return m_lastTriangles; }

protected:
    // Swaps in another SDL renderer (the old one is the caller's to destroy);
    // the renderer gets a new serial, so textures upload afresh.
    void replaceSDLRenderer(SDL_Renderer* sdl);

    SDL_Renderer* m_sdl = nullptr;  // may be null; the backend destroys it after us

private:
    void applyClip();
    void toPixels(const Vertex& in, SDL_Vertex& out) const;

    uint64_t m_serial;
    int m_frameW = 1, m_frameH = 1;
    float m_designW = 1, m_designH = 1;
    float m_scaleX = 1, m_scaleY = 1;  // frame pixels per design point
    SDL_Rect m_viewport{0, 0, 1, 1};   // the design area in the frame, pixels, y down
    SDL_Rect m_visible{0, 0, 1, 1};    // the part of it inside the frame
    SDL_Color m_clear{0, 0, 0, 255};

    // The batch being filled: reused every frame, so steady frames allocate nothing.
    std::vector<SDL_Vertex> m_batchVertices;
    std::vector<int> m_batchIndices;
    Texture2D* m_batchTexture = nullptr;
    BlendMode m_batchBlend = BlendMode::Normal;
    std::vector<SDL_Rect> m_clipStack;  // pixel rects, each inside the one below

    int m_drawCalls = 0, m_triangles = 0;
    int m_lastDrawCalls = 0, m_lastTriangles = 0;
};

// Draws into an SDL window with an accelerated, vsynced renderer (falling
// back to software when no accelerated driver exists).
class WindowRenderer : public Renderer {
public:
    // Null when SDL refuses to make a renderer for the window.
    static WindowRenderer* create(SDL_Window* window);
    ~WindowRenderer() override;
    void endFrame() override;
    // Re-reads the window's drawable size and keeps the design fit.
    void refreshFrameSize();

private:
    WindowRenderer(SDL_Renderer* sdl, SDL_Window* window);
    SDL_Window* m_window;
};

// Draws into an RGBA32 memory surface with SDL's software renderer:
// deterministic pixels, no display needed.
class OffscreenRenderer : public Renderer {
public:
    // Null when the surface or renderer cannot be made.
    static OffscreenRenderer* create(int width, int height);
    ~OffscreenRenderer() override;
    void endFrame() override;

    // A new surface of another size (the picture is cleared); false (and a
    // log line) when it cannot be made, leaving the old one in place.
    bool resize(int width, int height);
    // Writes the last finished frame as a PNG; false (and a log line) on failure.
    bool saveFrame(const std::string& path) const;
    // The pixel at (x, y) of the frame (pixels, y down from the top).
    SDL_Color readPixel(int x, int y) const;
    SDL_Surface* getSurface() const { return m_surface; }

private:
    OffscreenRenderer(SDL_Renderer* sdl, SDL_Surface* surface);
    SDL_Surface* m_surface;
};

}  // namespace engine
