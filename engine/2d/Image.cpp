// Picture decoding through SDL2_image into straight-alpha RGBA32 surfaces.
#include "engine/2d/Image.h"

#include <SDL_image.h>

#include <utility>

namespace engine {

// Turns picture bytes or an existing SDL surface into one owned RGBA32 surface. Decoded bytes go
// on through initWithSurface, so both entry points share the format check and the conversion. Each
// of them frees the previous picture first, so a failure leaves the image empty with the reason in
// error_.
Image::~Image() {
    if (surface_) SDL_FreeSurface(surface_);
}

Image::Image(Image&& other) noexcept
    : surface_(std::exchange(other.surface_, nullptr)), error_(std::move(other.error_)) {}

Image& Image::operator=(Image&& other) noexcept {
    // Without this check a self-move would free the surface and then keep the dangling pointer.
    if (this != &other) {
        if (surface_) SDL_FreeSurface(surface_);
        surface_ = std::exchange(other.surface_, nullptr);
        error_ = std::move(other.error_);
    }
    return *this;
}

bool Image::initWithData(const unsigned char* bytes, size_t size, const std::string& name) {
    if (surface_) SDL_FreeSurface(std::exchange(surface_, nullptr));
    if (!bytes || size == 0) {
        error_ = name + ": no data";
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    // The 1 makes SDL_image close rw, also when decoding fails, so no path here has to.
    SDL_Surface* decoded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!decoded) {
        error_ = name + ": not a readable picture (" + IMG_GetError() + ")";
        return false;
    }
    return initWithSurface(decoded);
}

bool Image::initWithSurface(SDL_Surface* surface) {
    if (surface_) SDL_FreeSurface(std::exchange(surface_, nullptr));
    if (!surface) {
        error_ = "no surface";
        return false;
    }
    if (surface->format->format == SDL_PIXELFORMAT_RGBA32) {
        surface_ = surface;
        return true;
    }
    surface_ = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    // The source was handed over by the caller, so it is freed even when the conversion failed.
    SDL_FreeSurface(surface);
    if (!surface_) {
        error_ = std::string("cannot convert to RGBA: ") + SDL_GetError();
        return false;
    }
    return true;
}

SDL_Surface* Image::releaseSurface() {
    return std::exchange(surface_, nullptr);
}

}  // namespace engine
