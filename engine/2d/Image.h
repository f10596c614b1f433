// Decoded pictures: bytes (PNG, JPEG or BMP) to an RGBA32 pixel surface with
// SDL2_image. The size a file declares is read and checked before anything
// is decoded, so a small file cannot ask for gigabytes of pixels. Safe to
// use on a worker thread; it touches no renderer.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <string>

namespace engine {

class Image {
public:
    // Largest picture decoded: 4096 x 4096 pixels (64 MB as RGBA), no side
    // beyond 16384.
    static constexpr long long kMaxPixels = 4096LL * 4096LL;
    static constexpr int kMaxSide = 16384;

    // The size a PNG, JPEG or BMP file declares in its header, and its kind
    // ("PNG", "JPG" or "BMP"); false when the bytes are none of these or the
    // header is cut short.
    static bool readDeclaredSize(const unsigned char* bytes, size_t size, int* width, int* height,
                                 const char** kind = nullptr);

    Image() = default;
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;

    // Decodes a whole file's bytes; false (and the surface left empty) when
    // they are not a PNG, JPEG or BMP picture within the size limits.
    // `name` is only used in the error text.
    bool initWithData(const unsigned char* bytes, size_t size, const std::string& name = "");
    // Takes ownership of a surface, converting it to RGBA32 when needed.
    bool initWithSurface(SDL_Surface* surface);

    bool isEmpty() const { return m_surface == nullptr; }
    int getWidth() const { return m_surface ? m_surface->w : 0; }
    int getHeight() const { return m_surface ? m_surface->h : 0; }
    // RGBA32 surface (bytes R, G, B, A), or null; still owned by the image.
    SDL_Surface* getSurface() const { return m_surface; }
    // Gives the surface away; the image is empty afterwards.
    SDL_Surface* releaseSurface();
    // The last decoding error, for the caller's log line.
    const std::string& getError() const { return m_error; }

private:
    SDL_Surface* m_surface = nullptr;
    std::string m_error;
};

}  // namespace engine
