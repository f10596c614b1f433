// Picture decoding through SDL2_image into straight-alpha RGBA32 surfaces.
#include "engine/2d/Image.h"

#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

namespace engine {

namespace {

uint32_t bigEndian32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Widening to uint32_t first keeps a top byte of 0x80 or more from being shifted into an int's
// sign bit. The final cast brings the sign back, which BMP heights use.
int32_t littleEndian32(const unsigned char* p) {
    return static_cast<int32_t>(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
                                (uint32_t(p[3]) << 24));
}

// The frame size of a JPEG's first start-of-frame segment.
bool jpegSize(const unsigned char* b, size_t size, int* width, int* height) {
    // Walks the segments from marker to marker without decoding them. An FF E0 segment at position
    // 2 with length bytes 00 10 (16) moves pos to 2 + 2 + 16 = 20, where the next FF must stand.
    size_t pos = 2;  // after FF D8
    while (pos + 4 <= size) {
        if (b[pos] != 0xFF) {
            return false;
        }
        const unsigned char marker = b[pos + 1];
        // Moves one byte only, since the second FF may itself begin the real marker.
        if (marker == 0xFF) {  // fill byte
            ++pos;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            pos += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) {
            return false;  // end or scan before a frame
        }
        const size_t length = (size_t(b[pos + 2]) << 8) | b[pos + 3];
        // The length counts its own two bytes, so a smaller value cannot be valid.
        if (length < 2) {
            return false;
        }
        // C4, C8 and CC lie within the frame range but do not start a frame: they are Huffman
        // tables, a reserved code and arithmetic coding conditions.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // The loop guarantees four bytes only; height and width reach up to pos + 8. Height
            // bytes 01 E0 give 480.
            if (pos + 9 > size) {
                return false;
            }
            *height = (b[pos + 5] << 8) | b[pos + 6];
            *width = (b[pos + 7] << 8) | b[pos + 8];
            return true;
        }
        pos += 2 + length;
    }
    return false;
}

// What keeps a PNG's chunks from lying within the file up to its end marker,
// or "" when they do. The decoder trusts a chunk's length and, given a short
// file, reads and checksums up to 2 GB of nothing: a few hundred bytes would
// stall loading for a minute.
std::string pngChunksProblem(const unsigned char* b, size_t size) {
    // Each chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum, so 12 bytes
    // surround the data. An IHDR of 13 bytes at 8 puts the next chunk at 8 + 12 + 13 = 33.
    size_t pos = 8;  // after the signature
    while (pos + 8 <= size) {
        const uint32_t length = bigEndian32(b + pos);
        std::string type;
        for (int i = 4; i < 8; ++i) {
            const unsigned char c = b[pos + i];
            // The type goes into the error text, so unprintable bytes become '?'.
            type += c >= 0x20 && c < 0x7F ? char(c) : '?';
        }
        // The loop condition keeps pos below size, so the subtraction cannot wrap. Passing this
        // test also keeps pos at or below size after the step forward.
        if (length > 0x7FFFFFFFu || length + size_t(12) > size - pos) {
            return "chunk \"" + type + "\" declares " + std::to_string(length) +
                   " bytes, more than the file has left (" + std::to_string(size - pos) + ")";
        }
        if (type == "IEND") {
            // Reached only once the end chunk's own 12 bytes are known to fit; whatever follows it
            // is not looked at.
            return {};
        }
        pos += 12 + size_t(length);
    }
    return "the file ends before its end chunk";
}

}  // namespace

bool Image::readDeclaredSize(const unsigned char* b, size_t size, int* width, int* height,
                             const char** kind) {
    // Gives the code below somewhere to write when the caller does not want the kind.
    const char* ignored = nullptr;
    if (!kind) {
        kind = &ignored;
    }
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes cover the 8-byte signature, the first chunk's length and type, and the two sizes. A
    // size beyond the int range becomes -1, which initWithData() rejects as not positive.
    if (size >= 24 && std::memcmp(b, kPng, 8) == 0 && std::memcmp(b + 12, "IHDR", 4) == 0) {
        const uint32_t w = bigEndian32(b + 16), h = bigEndian32(b + 20);
        *width = w > 0x7FFFFFFFu ? -1 : int(w);
        *height = h > 0x7FFFFFFFu ? -1 : int(h);
        *kind = "PNG";
        return true;
    }
    // The kind is set even if jpegSize() then finds no frame, so callers must go by the return
    // value.
    if (size >= 4 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) {
        *kind = "JPG";
        return jpegSize(b, size, width, height);
    }
    if (size >= 26 && b[0] == 'B' && b[1] == 'M') {
        // A stored height of -600 is reported as 600. INT32_MIN has no positive counterpart in 32
        // bits, so it becomes -1 and fails the caller's size check.
        const int32_t w = littleEndian32(b + 18), h = littleEndian32(b + 22);
        *width = w;
        *height = h == INT32_MIN ? -1 : (h < 0 ? -h : h);  // negative: rows top-down
        *kind = "BMP";
        return true;
    }
    return false;
}

Image::~Image() {
    if (m_surface) {
        SDL_FreeSurface(m_surface);
    }
}

// The source is left with a null surface, so only one of the two destructors frees the pixels.
Image::Image(Image&& other) noexcept
    : m_surface(std::exchange(other.m_surface, nullptr)), m_error(std::move(other.m_error)) {}

Image& Image::operator=(Image&& other) noexcept {
    // Without this test, assigning an image to itself would free the surface and then keep the
    // dangling pointer.
    if (this != &other) {
        if (m_surface) {
            SDL_FreeSurface(m_surface);
        }
        m_surface = std::exchange(other.m_surface, nullptr);
        m_error = std::move(other.m_error);
    }
    return *this;
}

bool Image::initWithData(const unsigned char* bytes, size_t size, const std::string& name) {
    // The old picture goes first, so every failure below leaves the image empty. A success does
    // not clear m_error; its text means something only after a false return.
    if (m_surface) {
        SDL_FreeSurface(std::exchange(m_surface, nullptr));
    }
    if (!bytes || size == 0) {
        m_error = name + ": no data";
        return false;
    }
    int width = 0, height = 0;
    const char* kind = nullptr;
    if (!readDeclaredSize(bytes, size, &width, &height, &kind)) {
        m_error = name + ": not a PNG, JPEG or BMP picture";
        return false;
    }
    // Both limits apply: 16384 x 1024 is exactly kMaxPixels and passes, 16384 x 1025 does not.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        static_cast<long long>(width) * height > kMaxPixels) {
        m_error = name + ": declares " + std::to_string(width) + " x " + std::to_string(height) +
                  " pixels, more than a picture may have (" + std::to_string(kMaxPixels) +
                  " pixels, " + std::to_string(kMaxSide) + " a side)";
        return false;
    }
    if (std::string(kind) == "PNG") {
        const std::string problem = pngChunksProblem(bytes, size);
        if (!problem.empty()) {
            m_error = name + ": damaged PNG: " + problem;
            return false;
        }
    }
    // SDL_RWFromConstMem takes the size as an int.
    if (size > static_cast<size_t>(INT32_MAX)) {
        m_error = name + ": too large";
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    // Decoded by the loader of the kind whose size was checked, never as
    // whatever else the bytes might also pass for.
    SDL_Surface* decoded = nullptr;
    if (rw) {
        const std::string k = kind;
        decoded = k == "PNG"   ? IMG_LoadPNG_RW(rw)
                  : k == "JPG" ? IMG_LoadJPG_RW(rw)
                               : SDL_LoadBMP_RW(rw, 0);
        // None of the three loaders closes the stream (the BMP one is told so by its 0), so it is
        // closed here once, whether decoding worked or not.
        SDL_RWclose(rw);
    }
    if (!decoded) {
        m_error = name + ": not a readable picture (" + IMG_GetError() + ")";
        return false;
    }
    // Hands over ownership of the decoded surface, which may be in another pixel format.
    return initWithSurface(decoded);
}

bool Image::initWithSurface(SDL_Surface* surface) {
    if (m_surface) {
        SDL_FreeSurface(std::exchange(m_surface, nullptr));
    }
    if (!surface) {
        m_error = "no surface";
        return false;
    }
    // A surface already in the right format is adopted as it is, without a copy.
    if (surface->format->format == SDL_PIXELFORMAT_RGBA32) {
        m_surface = surface;
        return true;
    }
    m_surface = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    // The conversion made a new surface, so the original is freed even when the conversion failed.
    // The caller must not use its pointer after this call.
    SDL_FreeSurface(surface);
    if (!m_surface) {
        m_error = std::string("cannot convert to RGBA: ") + SDL_GetError();
        return false;
    }
    return true;
}

// The caller must free the result with SDL_FreeSurface; the destructor no longer sees it.
SDL_Surface* Image::releaseSurface() {
    return std::exchange(m_surface, nullptr);
}

}  // namespace engine
