// Decoded pictures: bytes (PNG, JPEG, ...) to an RGBA32 pixel surface with
// SDL2_image. Safe to use on a worker thread; it touches no renderer.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <string>

namespace engine {

class Image {
public:
    Image() = default;
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;

    // Decodes a whole file's bytes; false (and the surface left empty) when
    // they are not a picture SDL2_image can read. `name` is only used in the
    // error text.
    bool initWithData(const unsigned char* bytes, size_t size, const std::string& name = "");
    // Takes ownership of a surface, converting it to RGBA32 when needed.
    bool initWithSurface(SDL_Surface* surface);

    bool isEmpty() const { return surface_ == nullptr; }
    int getWidth() const { return surface_ ? surface_->w : 0; }
    int getHeight() const { return surface_ ? surface_->h : 0; }
    // RGBA32 surface (bytes R, G, B, A), or null; still owned by the image.
    SDL_Surface* getSurface() const { return surface_; }
    // Gives the surface away; the image is empty afterwards.
    SDL_Surface* releaseSurface();
    // The last decoding error, for the caller's log line.
    const std::string& getError() const { return error_; }

private:
    SDL_Surface* surface_ = nullptr;
    std::string error_;
};

}  // namespace engine
