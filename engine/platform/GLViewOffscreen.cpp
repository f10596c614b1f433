// GLViewOffscreen: an OffscreenRenderer kept in step with the view's fit.
#include "engine/platform/GLViewOffscreen.h"

#include <cmath>

#include "engine/renderer/Renderer.h"

namespace engine {

GLViewOffscreen* GLViewOffscreen::create(int width, int height) {
    OffscreenRenderer* renderer = OffscreenRenderer::create(width, height);
    if (!renderer) return nullptr;
    auto* view = new GLViewOffscreen();
    view->renderer_ = renderer;
    view->GLView::setFrameSize(static_cast<float>(width), static_cast<float>(height));
    view->setDesignResolutionSize(static_cast<float>(width), static_cast<float>(height),
                                  ResolutionPolicy::SHOW_ALL);
    view->autorelease();
    return view;
}

GLViewOffscreen::~GLViewOffscreen() {
    delete renderer_;
}

Renderer* GLViewOffscreen::getRenderer() const {
    return renderer_;
}

void GLViewOffscreen::setFrameSize(float width, float height) {
    // The surface follows the frame (a test may play a wider screen).
    renderer_->resize(static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height)));
    GLView::setFrameSize(static_cast<float>(renderer_->getSurface()->w),
                         static_cast<float>(renderer_->getSurface()->h));
    syncRenderer();
}

void GLViewOffscreen::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    GLView::setDesignResolutionSize(width, height, policy);
    syncRenderer();
}

void GLViewOffscreen::syncRenderer() {
    fitRendererToView(renderer_);
}

bool GLViewOffscreen::saveFrame(const std::string& path) const {
    return renderer_->saveFrame(path);
}

SDL_Color GLViewOffscreen::readPixel(int x, int y) const {
    return renderer_->readPixel(x, y);
}

SDL_Color GLViewOffscreen::readDesignPixel(const Vec2& designPoint) const {
    Vec2 frame = convertDesignToFrame(designPoint);
    return readPixel(static_cast<int>(std::floor(frame.x)), static_cast<int>(std::floor(frame.y)));
}

}  // namespace engine
