// Texture2D: pixels kept in memory, device copies made per renderer.
#include "engine/2d/Texture2D.h"

#include "engine/2d/Image.h"
#include "engine/base/Log.h"
#include "engine/renderer/Renderer.h"

namespace engine {

Texture2D::Texture2D() = default;

Texture2D::~Texture2D() {
    dropDeviceTexture();
    if (surface_) SDL_FreeSurface(surface_);
}

bool Texture2D::initWithImage(Image* image) {
    if (!image || image->isEmpty()) return false;
    return initWithSurface(image->releaseSurface());
}

bool Texture2D::initWithSurface(SDL_Surface* surface) {
    dropDeviceTexture();
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    if (!surface) return false;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        surface = converted;
        if (!surface) return false;
    }
    surface_ = surface;
    return true;
}

Size Texture2D::getContentSize() const {
    return Size(static_cast<float>(getPixelsWide()), static_cast<float>(getPixelsHigh()));
}

SDL_Color Texture2D::getTexel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
    const auto* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

void Texture2D::setAntiAliasTexParameters() {
    smooth_ = true;
    if (device_) SDL_SetTextureScaleMode(device_, SDL_ScaleModeLinear);
}

void Texture2D::setAliasTexParameters() {
    smooth_ = false;
    if (device_) SDL_SetTextureScaleMode(device_, SDL_ScaleModeNearest);
}

SDL_Texture* Texture2D::getSDLTexture(Renderer* renderer) {
    if (!surface_ || !renderer || !renderer->getSDLRenderer()) return nullptr;
    if (device_ && deviceSerial_ == renderer->getSerial()) return device_;
    dropDeviceTexture();
    device_ = SDL_CreateTextureFromSurface(renderer->getSDLRenderer(), surface_);
    if (!device_) {
        ENGINE_LOG_WARN("texture", "cannot upload %s (%dx%d): %s", path_.c_str(), surface_->w,
                        surface_->h, SDL_GetError());
        return nullptr;
    }
    deviceSerial_ = renderer->getSerial();
    SDL_SetTextureScaleMode(device_, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return device_;
}

void Texture2D::dropDeviceTexture() {
    // The device copy dies with its renderer; destroy it only while that
    // renderer is alive.
    if (device_ && Renderer::findAlive(deviceSerial_)) SDL_DestroyTexture(device_);
    device_ = nullptr;
    deviceSerial_ = 0;
}

}  // namespace engine
