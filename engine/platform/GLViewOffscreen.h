// A view with no window: frames are drawn by SDL's software renderer into
// an RGBA32 memory surface, for tests, screenshots and headless runs. The
// frame can be saved as PNG and its pixels read back.
#pragma once

#include <SDL.h>

#include <string>

#include "engine/platform/GLView.h"

namespace engine {

class OffscreenRenderer;
class Renderer;

class GLViewOffscreen : public GLView {
public:
    // A frame of width x height pixels; null (and a log line) on failure.
    static GLViewOffscreen* create(int width, int height);
    ~GLViewOffscreen() override;

    void setFrameSize(float width, float height) override;
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy) override;
    Renderer* getRenderer() const override;
    OffscreenRenderer* getOffscreenRenderer() const { return m_renderer; }

    // Writes the last drawn frame as a PNG; false (and a log line) on failure.
    bool saveFrame(const std::string& path) const;
    // The frame pixel at (x, y), pixels from the top-left.
    SDL_Color readPixel(int x, int y) const;
    // The frame pixel under a design point.
    SDL_Color readDesignPixel(const Vec2& designPoint) const;

private:
    GLViewOffscreen() = default;
    void syncRenderer();

    OffscreenRenderer* m_renderer = nullptr;  // owned
};

}  // namespace engine
