// RGBA picture helpers on stb_image / stb_image_write (Debian's libstb).
#include "imagekit/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace imagekit {

namespace {

// stb_image_write callback appending to a byte vector.
void appendBytes(void* context, void* data, int size) {
    // The context is the byte vector whose address the encoders below hand to the writer. Data is
    // appended because the writer may deliver one picture in several pieces.
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// The length is compared first because the subtraction is unsigned and would wrap for a text
// shorter than the suffix. Case matters: ".PNG" does not match ".png".
bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

// The output picture is assigned only after decoding succeeds, so a failure leaves its previous
// content in place.
bool decodeImage(const uint8_t* bytes, size_t size, Image& out, std::string& error) {
    // stb_image takes the length as an int; the upper limit keeps the cast below from changing the
    // value.
    if (size == 0 || size > size_t(INT32_MAX)) {
        error = "empty or oversized picture data";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file stores, so the buffer holds exactly w * h * 4
    // bytes, the size the copy below relies on.
    stbi_uc* pixels = stbi_load_from_memory(bytes, int(size), &w, &h, &channels, 4);
    if (pixels == nullptr) {
        error = std::string("not a readable picture (") + stbi_failure_reason() + ")";
        return false;
    }
    out = Image(w, h);
    std::memcpy(out.rgba.data(), pixels, out.rgba.size());
    stbi_image_free(pixels);
    return true;
}

bool loadImage(const std::string& path, Image& out, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!readFile(path, bytes)) {
        error = path + ": cannot be read";
        return false;
    }
    // An empty file is read successfully and is rejected here, by the size check in decodeImage.
    if (!decodeImage(bytes.data(), bytes.size(), out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

std::vector<uint8_t> encodePng(const Image& image) {
    std::vector<uint8_t> out;
    if (image.empty()) {
        return out;
    }
    // The last argument is the row stride in bytes; rows lie back to back without padding.
    stbi_write_png_to_func(appendBytes, &out, image.width, image.height, 4, image.rgba.data(),
                           image.width * 4);
    return out;
}

std::vector<uint8_t> encodeJpg(const Image& image, int quality) {
    std::vector<uint8_t> out;
    if (image.empty()) {
        return out;
    }
    std::vector<uint8_t> rgb(size_t(image.width) * size_t(image.height) * 3);
    for (size_t i = 0, n = size_t(image.width) * size_t(image.height); i < n; ++i) {
        const uint8_t* p = &image.rgba[i * 4];
        // Adding 127 before dividing by 255 rounds to the nearest value. A channel of 10 with
        // alpha 200 gives 2000 + 255 * 55 = 16025, then 16152 / 255 = 63, where plain truncation
        // would give 62.
        for (int c = 0; c < 3; ++c) {
            // Composite over white: jpg keeps no alpha.
            rgb[i * 3 + c] = uint8_t((p[c] * p[3] + 255 * (255 - p[3]) + 127) / 255);
        }
    }
    stbi_write_jpg_to_func(appendBytes, &out, image.width, image.height, 3, rgb.data(),
                           std::clamp(quality, 1, 100));
    return out;
}

// An unknown extension gives the same empty result as a failed encoding, so callers cannot tell
// the two apart.
std::vector<uint8_t> encodeForPath(const Image& image, const std::string& path) {
    if (endsWith(path, ".png")) {
        return encodePng(image);
    }
    if (endsWith(path, ".jpg") || endsWith(path, ".jpeg")) {
        return encodeJpg(image, 92);
    }
    return {};
}

PixelRect opaqueBounds(const Image& image) {
    // The bounds start inside out, so the first visible pixel sets all four. maxX remains -1 only
    // when no pixel has alpha above 0.
    int minX = image.width, minY = image.height, maxX = -1, maxY = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.pixel(x, y)[3] != 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    if (maxX < 0) {
        return {0, 0, std::min(1, image.width), std::min(1, image.height)};
    }
    // Both ends are inclusive, hence the + 1: visible columns 3 to 7 give a width of 5.
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

Image crop(const Image& image, const PixelRect& rect) {
    Image out(rect.w, rect.h);
    // Copied row by row because the two pictures have different strides. The rectangle is not
    // checked, so the caller must keep it inside the source.
    for (int y = 0; y < rect.h; ++y) {
        std::memcpy(out.pixel(0, y), image.pixel(rect.x, rect.y + y), size_t(rect.w) * 4);
    }
    return out;
}

Image rotateClockwise(const Image& image) {
    // Width and height swap. In a 3 x 2 picture the top-left pixel (0, 0) moves to column 1, row
    // 0, the top right of the 2 x 3 result.
    Image out(image.height, image.width);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Source (x, y) lands at column (h - 1 - y), row x.
            std::memcpy(out.pixel(image.height - 1 - y, x), image.pixel(x, y), 4);
        }
    }
    return out;
}

Image rotateCounterClockwise(const Image& image) {
    Image out(image.height, image.width);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // The inverse of rotateClockwise: source (x, y) lands at column y, row w - 1 - x, so
            // the top-left pixel of a 3 x 2 picture goes to column 0, row 2.
            std::memcpy(out.pixel(y, image.width - 1 - x), image.pixel(x, y), 4);
        }
    }
    return out;
}

// The position may be negative, since each target row and column is checked before use. Alpha is
// copied as well, so a transparent source pixel erases what was there.
void blit(Image& dst, const Image& src, int x, int y) {
    for (int sy = 0; sy < src.height; ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= dst.height) {
            continue;
        }
        for (int sx = 0; sx < src.width; ++sx) {
            int dx = x + sx;
            if (dx >= 0 && dx < dst.width) {
                std::memcpy(dst.pixel(dx, dy), src.pixel(sx, sy), 4);
            }
        }
    }
}

void blend(Image& dst, const Image& src, int x, int y) {
    for (int sy = 0; sy < src.height; ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= dst.height) {
            continue;
        }
        for (int sx = 0; sx < src.width; ++sx) {
            int dx = x + sx;
            if (dx < 0 || dx >= dst.width) {
                continue;
            }
            const uint8_t* s = src.pixel(sx, sy);
            uint8_t* d = dst.pixel(dx, dy);
            float sa = s[3] / 255.0f, da = d[3] / 255.0f;
            // Colours are not premultiplied, so each is weighted by its alpha and the sum divided
            // by the resulting alpha. White at alpha 128 over opaque black gives 128 per channel
            // and alpha 255. Where both pixels are transparent, oa is 0 and the colour is set to 0
            // instead of dividing.
            float oa = sa + da * (1 - sa);
            for (int c = 0; c < 3; ++c) {
                float v = oa > 0 ? (s[c] * sa + d[c] * da * (1 - sa)) / oa : 0;
                d[c] = uint8_t(std::clamp(v + 0.5f, 0.0f, 255.0f));
            }
            d[3] = uint8_t(std::clamp(oa * 255 + 0.5f, 0.0f, 255.0f));
        }
    }
}

bool readFile(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool makeParentDirs(const std::string& path, std::string& error) {
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent, and there is nothing to create. Folders that already exist
    // are no error, which is why ec is tested and not the return value.
    if (!parent.empty()) {
        std::filesystem::create_directories(parent, ec);
    }
    if (ec) {
        error = parent.string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    if (!makeParentDirs(path, error)) {
        return false;
    }
    // Written beside the target and renamed, so an interrupted build never
    // leaves a half-written file that looks up to date; a failed write
    // leaves neither.
    std::string temp = path + ".part";
    std::error_code ec;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Closing flushes the buffered bytes, so the check that follows also catches errors that
        // appear only then.
        out.close();
        if (!out) {
            error = temp + ": cannot be written";
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // The message is taken before the cleanup below, which reuses ec and would overwrite the
        // reason.
        error = path + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace imagekit
