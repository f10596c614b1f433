// contactsheet: draws every frame of sprite sheets (rebuilt from atlas + plist
// at their source size, turned back when stored rotated) or whole pictures in
// a grid, each on a checkerboard that shows transparency and captioned with
// its name and size, into one PNG to look at.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "imagekit/Image.h"
#include "imagekit/Protection.h"
#include "imagekit/Sheet.h"

namespace {

// One cell of the grid. Items keep the order of the command line, and main lays them out in that
// order.
struct Item {
    std::string caption;
    imagekit::Image picture;
};

constexpr int kMaxThumb = 320;  // largest thumbnail side, pixels
constexpr int kCaption = 30;    // caption band height
constexpr int kGap = 10;

// Nearest-neighbour scale so neither side exceeds kMaxThumb.
imagekit::Image thumbnail(const imagekit::Image& src) {
    int side = std::max(src.width, src.height);
    if (side <= kMaxThumb) {
        return src;
    }
    // One factor for both sides keeps the proportions: 640x200 gives 0.5 and so 320x100.
    float s = float(kMaxThumb) / float(side);
    // A very thin picture would round down to nothing: at 2000x2 the factor is 0.16 and the height
    // 0, so each side is held at one pixel or more.
    imagekit::Image out(std::max(1, int(src.width * s)), std::max(1, int(src.height * s)));
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            // Dividing by a rounded float can land one past the last source column or row, hence
            // the caps. All four bytes are copied, so transparency survives for the checkerboard.
            std::copy_n(src.pixel(std::min(src.width - 1, int(x / s)),
                                  std::min(src.height - 1, int(y / s))),
                        4, out.pixel(x, y));
        }
    }
    return out;
}

// Sets an opaque rectangle, replacing what was there instead of blending. The loop bounds clip it
// to the picture, so callers may pass rectangles that stick out.
void fill(imagekit::Image& img, int x0, int y0, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    for (int y = std::max(0, y0); y < std::min(img.height, y0 + h); ++y) {
        for (int x = std::max(0, x0); x < std::min(img.width, x0 + w); ++x) {
            uint8_t* p = img.pixel(x, y);
            p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
        }
    }
}

// Draws a caption as a picture with a transparent background, ready for blend. Without a font, or
// when SDL fails, a default-constructed Image comes back and the sheet is still made, without that
// caption.
imagekit::Image textImage(TTF_Font* font, const std::string& text) {
    imagekit::Image out;
    if (font == nullptr) {
        return out;
    }
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{30, 40, 55, 255});
    if (s == nullptr) {
        return out;
    }
    // RGBA32 means the bytes lie in R, G, B, A order on every platform, the order Image uses. The
    // first surface is no longer needed after the conversion, whether that worked or not.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (rgba == nullptr) {
        return out;
    }
    out = imagekit::Image(rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y) {
        // Copied row by row because a surface's pitch may be larger than width * 4.
        std::copy_n(static_cast<uint8_t*>(rgba->pixels) + ptrdiff_t(y) * rgba->pitch, rgba->w * 4,
                    out.pixel(0, y));
    }
    SDL_FreeSurface(rgba);
    return out;
}

// Adds one item per frame. It stops at the first frame that can't be extracted, but the frames
// added before it stay in items and still appear on the sheet.
bool addSheet(const std::string& plist, std::vector<Item>& items) {
    std::vector<uint8_t> xml;
    imagekit::SheetInfo info;
    std::string error;
    // A failed read leaves error empty, which is how the message below tells it from a parse error
    // and prints "unreadable".
    if (!imagekit::readFile(plist, xml) ||
        !imagekit::parseSheetPlist(std::string(xml.begin(), xml.end()), info, error)) {
        std::fprintf(stderr, "contactsheet: %s: %s\n", plist.c_str(),
                     error.empty() ? "unreadable" : error.c_str());
        return false;
    }
    imagekit::Image atlas;
    // The texture name in the plist is taken relative to the plist's own folder, not the working
    // directory.
    auto texture = std::filesystem::path(plist).parent_path() / info.textureFileName;
    if (!imagekit::loadImage(texture.string(), atlas, error)) {
        std::fprintf(stderr, "contactsheet: %s\n", error.c_str());
        return false;
    }
    for (const auto& f : info.frames) {
        Item item;
        if (!imagekit::extractFrame(atlas, f, item.picture)) {
            std::fprintf(stderr, "contactsheet: %s: frame %s outside the atlas\n", plist.c_str(),
                         f.name.c_str());
            return false;
        }
        // Shows the source size, not the packed one, and marks rotated frames, for example "a.png
        // 64x48 R".
        item.caption = f.name + "  " + std::to_string(f.sourceWidth) + "x" +
                       std::to_string(f.sourceHeight) + (f.rotated ? " R" : "");
        items.push_back(std::move(item));
    }
    return true;
}

bool addPicture(const std::string& path, int key, std::vector<Item>& items) {
    std::vector<uint8_t> bytes;
    Item item;
    std::string error;
    if (!imagekit::readFile(path, bytes)) {
        std::fprintf(stderr, "contactsheet: %s: unreadable\n", path.c_str());
        return false;
    }
    // Must run before decoding, which works on the bytes as this call leaves them. Its result only
    // decides whether the caption gets the "P" mark.
    bool coded = imagekit::unprotectBytes(bytes, key);
    if (!imagekit::decodeImage(bytes.data(), bytes.size(), item.picture, error)) {
        std::fprintf(stderr, "contactsheet: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    // Built after decoding because the size shown is that of the decoded picture.
    item.caption = std::filesystem::path(path).filename().string() + "  " +
                   std::to_string(item.picture.width) + "x" + std::to_string(item.picture.height) +
                   (coded ? " P" : "");
    items.push_back(std::move(item));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, font;
    int key = 0;
    std::vector<Item> items;
    bool ok = true;
    // Arguments are read as flag and value pairs, from left to right. A --key therefore affects
    // only the --picture arguments after it.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i], v = argv[i + 1];
        if (a == "--out") {
            out = v;
        } else if (a == "--font") {
            font = v;
        } else if (a == "--key") {
            imagekit::parsePictureKey(v, key);
        } else if (a == "--sheet") {
            // The call stands before "&& ok" so that it runs even after an earlier failure; every
            // input gets its own message in one run.
            ok = addSheet(v, items) && ok;
        } else if (a == "--picture") {
            ok = addPicture(v, key, items) && ok;
        } else {
            std::fprintf(stderr, "contactsheet: unknown argument '%s'\n", a.c_str());
            return 2;
        }
    }
    // Program name plus complete pairs makes argc odd, so an even count means a flag without its
    // value, which the loop has silently left out.
    if (out.empty() || argc % 2 == 0) {
        std::fputs(
            "usage: contactsheet --out <png> [--font <ttf>] [--key K] (--sheet <plist> | --picture "
            "<png|jpg>)...\n",
            stderr);
        return 2;
    }
    TTF_Init();
    TTF_Font* captionFont = font.empty() ? nullptr : TTF_OpenFont(font.c_str(), 15);

    // Shelf layout: rows no wider than 2000 pixels.
    const int maxWidth = 2000;
    std::vector<imagekit::Image> thumbs, captions;
    std::vector<std::pair<int, int>> places;
    // x and y are the next free corner, rowH the tallest cell of the current row, and width the
    // furthest right edge so far, including its gap.
    int x = kGap, y = kGap, rowH = 0, width = 0;
    for (const auto& item : items) {
        thumbs.push_back(thumbnail(item.picture));
        captions.push_back(textImage(captionFont, item.caption));
        // A cell is as wide as the wider of picture and caption, so long captions don't run into
        // the neighbour.
        int w = std::max(thumbs.back().width, captions.back().width),
            h = thumbs.back().height + kCaption;
        // At x = 1700 a cell of 320 would need 2030 pixels, so it starts a new row. The x > kGap
        // test lets a cell too wide for any row stay in an empty one instead of adding a blank
        // row.
        if (x + w + kGap > maxWidth && x > kGap) {
            x = kGap;
            y += rowH + kGap;
            rowH = 0;
        }
        places.emplace_back(x, y);
        x += w + kGap;
        rowH = std::max(rowH, h);
        width = std::max(width, x);
    }
    // The minimum width also covers a run with no items, which gives a 200x20 sheet.
    imagekit::Image sheet(std::max(width, 200), y + rowH + kGap);
    fill(sheet, 0, 0, sheet.width, sheet.height, 245, 247, 250);
    // thumbs, captions and places were filled in step with items, so one index fits all of them.
    for (size_t i = 0; i < items.size(); ++i) {
        auto [px, py] = places[i];
        const auto& t = thumbs[i];
        // Squares of 8 pixels under the thumbnail only. The last ones are cut to its edge: at
        // width 20 the third is 4 wide.
        for (int cy = 0; cy < t.height; cy += 8) {
            for (int cx = 0; cx < t.width; cx += 8) {
                bool dark = ((cx / 8) + (cy / 8)) % 2 == 0;
                fill(sheet, px + cx, py + cy, std::min(8, t.width - cx), std::min(8, t.height - cy),
                     dark ? 150 : 175, dark ? 160 : 184, dark ? 172 : 195);
            }
        }
        // Blending, not copying, lets the checkerboard show through transparent parts. The caption
        // goes 4 pixels below, inside the kCaption band reserved in the cell height.
        imagekit::blend(sheet, t, px, py);
        imagekit::blend(sheet, captions[i], px, py + t.height + 4);
    }
    // The font has to be closed while SDL_ttf is still running, so before TTF_Quit.
    if (captionFont != nullptr) {
        TTF_CloseFont(captionFont);
    }
    TTF_Quit();
    std::string error;
    if (!imagekit::writeFile(out, imagekit::encodePng(sheet), error)) {
        std::fprintf(stderr, "contactsheet: %s\n", error.c_str());
        return 1;
    }
    // The sheet is written even if some inputs failed; the exit code still reports them, so a
    // build step notices.
    return ok ? 0 : 1;
}
