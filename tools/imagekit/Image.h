// RGBA pictures for the content tools: loading PNG/JPG files, writing PNG and
// JPG, trimming transparent borders, copying and rotating blocks of pixels.
// Pixels are straight (not premultiplied) RGBA, 8 bits each, rows top-down.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace imagekit {

// A rectangle in pixels, y down.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

struct Image {
    int width = 0;              // pixels, >= 0
    int height = 0;             // pixels, >= 0
    std::vector<uint8_t> rgba;  // width * height * 4 bytes

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(size_t(w) * size_t(h) * 4, 0) {}

    bool empty() const { return width == 0 || height == 0; }
    uint8_t* pixel(int x, int y) { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    const uint8_t* pixel(int x, int y) const {
        return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    }
};

// Decodes a PNG or JPG held in memory; false with a message on failure.
bool decodeImage(const uint8_t* bytes, size_t size, Image& out, std::string& error);

// Reads a PNG or JPG file; false with a message naming the file on failure.
bool loadImage(const std::string& path, Image& out, std::string& error);

// Encodes as PNG bytes (empty on failure).
std::vector<uint8_t> encodePng(const Image& image);

// Encodes as JPG bytes at the given quality 1-100, alpha composited on white.
std::vector<uint8_t> encodeJpg(const Image& image, int quality);

// Encodes by the extension of path (".png" or ".jpg"/".jpeg"); empty on failure.
std::vector<uint8_t> encodeForPath(const Image& image, const std::string& path);

// The smallest rectangle holding every pixel with alpha > 0; a fully
// transparent picture gives its 1 x 1 top-left corner.
PixelRect opaqueBounds(const Image& image);

// A copy of the given block (must lie inside the picture).
Image crop(const Image& image, const PixelRect& rect);

// The picture turned 90 degrees clockwise (w x h becomes h x w).
Image rotateClockwise(const Image& image);

// The picture turned 90 degrees counter-clockwise.
Image rotateCounterClockwise(const Image& image);

// Copies src into dst with its top-left at (x, y), replacing pixels; the part
// outside dst is dropped.
void blit(Image& dst, const Image& src, int x, int y);

// Draws src over dst with straight-alpha blending at (x, y).
void blend(Image& dst, const Image& src, int x, int y);

// Whole-file helpers shared by the tools.
bool readFile(const std::string& path, std::vector<uint8_t>& out);
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

// Creates the parent folders of a file path.
bool makeParentDirs(const std::string& path, std::string& error);

}  // namespace imagekit
