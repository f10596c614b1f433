// Texture2D: pixels until the device copy exists, device copies per renderer.
#include "engine/2d/Texture2D.h"

#include "engine/2d/Image.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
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
    width_ = height_ = 0;
    if (!surface) return false;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        surface = converted;
        if (!surface) return false;
    }
    surface_ = surface;
    width_ = surface->w;
    height_ = surface->h;
    return true;
}

bool Texture2D::restorePixels() const {
    if (surface_) return true;
    if (width_ == 0 || path_.empty()) return false;
    Data data = FileUtils::getInstance()->getDataFromFile(path_);
    Image image;
    const char* why = nullptr;
    if (data.isNull() || data.getSize() == 0)
        why = "the file is gone";
    else if (!image.initWithData(data.getBytes(), static_cast<size_t>(data.getSize()), path_))
        why = image.getError().c_str();
    else if (image.getWidth() != width_ || image.getHeight() != height_)
        why = "its size changed";
    if (why) {
        ENGINE_LOG_WARN("texture", "cannot decode %s again: %s", path_.c_str(), why);
        return false;
    }
    surface_ = image.releaseSurface();
    return true;
}

Size Texture2D::getContentSize() const {
    return Size(static_cast<float>(getPixelsWide()), static_cast<float>(getPixelsHigh()));
}

SDL_Color Texture2D::getTexel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    keepPixels_ = true;  // read back: keep them from now on
    if (!restorePixels()) return {0, 0, 0, 0};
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
    if (width_ == 0 || !renderer || !renderer->getSDLRenderer()) return nullptr;
    if (device_ && deviceSerial_ == renderer->getSerial()) return device_;
    dropDeviceTexture();
    if (!restorePixels()) return nullptr;
    device_ = SDL_CreateTextureFromSurface(renderer->getSDLRenderer(), surface_);
    if (!device_) {
        ENGINE_LOG_WARN("texture", "cannot upload %s (%dx%d): %s", path_.c_str(), width_, height_,
                        SDL_GetError());
        return nullptr;
    }
    deviceSerial_ = renderer->getSerial();
    SDL_SetTextureScaleMode(device_, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // The device copy is the one drawn; a file's pixels can be decoded again.
    if (!keepPixels_ && !path_.empty()) {
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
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
