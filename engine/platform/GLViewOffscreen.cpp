// GLViewOffscreen: an OffscreenRenderer kept in step with the view's fit.
#include "engine/platform/GLViewOffscreen.h"

#include <cmath>

#include "engine/renderer/Renderer.h"

namespace engine {

// The renderer is made first, so a view exists only with a working one and the other methods use
// m_renderer unchecked. The design starts equal to the frame: one design point is one pixel.
GLViewOffscreen* GLViewOffscreen::create(int width, int height) {
    OffscreenRenderer* renderer = OffscreenRenderer::create(width, height);
    if (!renderer) {
        return nullptr;
    }
    auto* view = new GLViewOffscreen();
    view->m_renderer = renderer;
    // The base setter suffices, as the surface was just created for this size.
    view->GLView::setFrameSize(static_cast<float>(width), static_cast<float>(height));
    view->setDesignResolutionSize(static_cast<float>(width), static_cast<float>(height),
                                  ResolutionPolicy::SHOW_ALL);
    view->autorelease();
    return view;
}

GLViewOffscreen::~GLViewOffscreen() {
    delete m_renderer;
}

Renderer* GLViewOffscreen::getRenderer() const {
    return m_renderer;
}

void GLViewOffscreen::setFrameSize(float width, float height) {
    // The surface follows the frame (a test may play a wider screen).
    m_renderer->resize(static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height)));
    // The size is read back from the surface: resize() raises sizes below 1 to 1, and when it
    // fails the old surface stays, so the view must keep the old size too.
    GLView::setFrameSize(static_cast<float>(m_renderer->getSurface()->w),
                         static_cast<float>(m_renderer->getSurface()->h));
    syncRenderer();
}

void GLViewOffscreen::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    GLView::setDesignResolutionSize(width, height, policy);
    syncRenderer();
}

void GLViewOffscreen::syncRenderer() {
    fitRendererToView(m_renderer);
}

bool GLViewOffscreen::saveFrame(const std::string& path) const {
    return m_renderer->saveFrame(path);
}

SDL_Color GLViewOffscreen::readPixel(int x, int y) const {
    return m_renderer->readPixel(x, y);
}

// Rounds down instead of towards zero: a frame position of -0.5 becomes pixel -1, which reads as
// outside the frame, and not pixel 0.
SDL_Color GLViewOffscreen::readDesignPixel(const Vec2& designPoint) const {
    Vec2 frame = convertDesignToFrame(designPoint);
    return readPixel(static_cast<int>(std::floor(frame.x)), static_cast<int>(std::floor(frame.y)));
}

}  // namespace engine
