// atlasmaker: renders char-map atlases (one row of fixed-size glyph cells, the
// first cell for the first character, the next cells for the following
// character codes) from a TrueType font with SDL2_ttf. Glyphs are drawn at 4x
// and box-filtered down, centred in their cells on one shared baseline, with an
// optional outline and drop shadow. The atlases are listed in a text file.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "imagekit/Image.h"

namespace {

// Turns a list of atlas descriptions into PNG files. main reads the list into AtlasSpec records
// and passes them one by one to makeAtlas, which picks a font size, renders the glyphs to Mask
// objects, paints these onto an enlarged canvas per cell and shrinks the result into the atlas
// row. Sizes in an AtlasSpec are output pixels; inside makeAtlas they are multiplied by this
// factor, and masks and canvases use the enlarged scale. Canvas colours are premultiplied by
// alpha, whereas the parsed colours and the finished picture have straight alpha.
constexpr int kSuper = 4;  // supersampling factor

// Opaque white by default, which is what a fill stays when the list line does not name one.
struct Colour {
    float r = 1, g = 1, b = 1, a = 1;  // 0-1, straight alpha
};

// One atlas from the list file.
struct AtlasSpec {
    std::string path;          // packaged path, e.g. img/number/game_score.png
    int cellW = 0, cellH = 0;  // pixels
    std::u32string cells;      // what each cell shows, in cell order
    Colour fill;
    Colour outline;          // used when outlineWidth > 0
    float outlineWidth = 0;  // pixels at the atlas's scale
    Colour shadow;           // used when shadowOffset > 0
    float shadowOffset = 0;  // pixels straight down
    float stretch = 1;       // vertical scale of the glyphs (> 1: condensed look for tall cells)
    int line = 0;            // in the list file, for messages
};

// An alpha mask from a rendered glyph surface.
struct Mask {
    int w = 0, h = 0;
    std::vector<float> a;                              // 0-1
    // inkX1 stays at -1 when nothing visible was drawn, and makeAtlas tests for that to find blank
    // glyphs. As both ends are inclusive, the width is inkX1 - inkX0 + 1.
    int inkX0 = 0, inkY0 = 0, inkX1 = -1, inkY1 = -1;  // inclusive ink bounds
    // Reads 0 outside the mask, which lets stretchMask sample one row beyond the top and bottom
    // edges.
    float at(int x, int y) const {
        return x < 0 || y < 0 || x >= w || y >= h ? 0 : a[size_t(y) * size_t(w) + size_t(x)];
    }
};

// Takes RRGGBB or RRGGBBAA. On failure out keeps its old value.
bool parseColour(const std::string& text, Colour& out) {
    if (text.size() != 6 && text.size() != 8) {
        return false;
    }
    unsigned v = 0;
    if (std::sscanf(text.c_str(), "%x", &v) != 1) {
        return false;
    }
    if (text.size() == 6) {
        // Appends full opacity, so both forms are split the same way below. FF8000 becomes
        // FF8000FF, which gives red 1, green 128/255, blue 0 and alpha 1.
        v = (v << 8) | 0xFF;
    }
    out = {((v >> 24) & 255) / 255.0f, ((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f,
           (v & 255) / 255.0f};
    return true;
}

// Decodes UTF-8 (the list file's cell text) to code points.
std::u32string decodeUtf8(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        auto c = uint8_t(s[i]);
        // The lead byte tells the length of the sequence, and the mask on the next line keeps its
        // payload bits: 5 for two bytes, 4 for three, 3 for four. The minus sign E2 88 92 starts
        // with 2, then takes in 08 and 12 (hex) six bits at a time and ends as U+2212.
        int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
        // The check against the size stops a sequence that is cut off at the end of the text from
        // reading past it.
        for (int k = 1; k < n && i + k < s.size(); ++k) {
            cp = (cp << 6) | (uint8_t(s[i + k]) & 0x3F);
        }
        out.push_back(cp);
        i += size_t(n);
    }
    return out;
}

// Reads "path WxH cells key=value..." lines; '#' starts a comment.
bool readList(const std::string& file, std::vector<AtlasSpec>& out) {
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "atlasmaker: %s: cannot be read\n", file.c_str());
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (auto hash = line.find('#'); hash != std::string::npos) {
            // Cuts from the first '#', so colours are written without one and '#' cannot be used
            // as a cell character.
            line.resize(hash);
        }
        std::istringstream words(line);
        // A new record for each line, so options do not carry over from the line above.
        AtlasSpec spec;
        std::string size, cells, option;
        if (!(words >> spec.path)) {
            // Blank lines and pure comment lines are skipped but still counted, which keeps the
            // numbers in the messages right.
            continue;
        }
        spec.line = number;
        // Returns false so that a caller can report and leave in one statement. The first bad line
        // ends the reading.
        auto fail = [&](const std::string& why) {
            std::fprintf(stderr, "atlasmaker: %s:%d: %s\n", file.c_str(), number, why.c_str());
            return false;
        };
        if (!(words >> size >> cells) ||
            std::sscanf(size.c_str(), "%dx%d", &spec.cellW, &spec.cellH) != 2 || spec.cellW <= 0 ||
            spec.cellH <= 0) {
            return fail(
                "expected: <path> <W>x<H> <cells> [fill=RRGGBB] [outline=RRGGBBAA:W] "
                "[shadow=RRGGBBAA:D] [stretch=S]");
        }
        // The cells were read as one word, so the list cannot hold an ordinary space among them.
        spec.cells = decodeUtf8(cells);
        while (words >> option) {
            auto eq = option.find('=');
            // Without '=' the whole word becomes the key and the value is empty, so such an option
            // matches none of the branches and ends at the error below.
            std::string key = option.substr(0, eq),
                        value = eq == std::string::npos ? "" : option.substr(eq + 1);
            auto colon = value.find(':');
            if (key == "fill" && parseColour(value, spec.fill)) {
                continue;
            }
            // The value is stored inside the condition. One outside 0.5 to 3 falls through to the
            // error, and as that rejects the whole list, the stored number is not used.
            if (key == "stretch" && (spec.stretch = std::strtof(value.c_str(), nullptr)) >= 0.5f &&
                spec.stretch <= 3.0f) {
                continue;
            }
            if ((key == "outline" || key == "shadow") && colon != std::string::npos) {
                Colour c;
                // Takes the number behind the colon: 000000FF:1.5 means opaque black and 1.5
                // pixels. An amount of 0 is refused, since a width or offset of 0 already stands
                // for "none".
                float amount = std::strtof(value.c_str() + colon + 1, nullptr);
                if (parseColour(value.substr(0, colon), c) && amount > 0) {
                    (key == "outline" ? spec.outline : spec.shadow) = c;
                    (key == "outline" ? spec.outlineWidth : spec.shadowOffset) = amount;
                    continue;
                }
            }
            return fail("bad option '" + option + "'");
        }
        out.push_back(spec);
    }
    return true;
}

// Takes over the surface and frees it on the way. A null surface, as SDL_ttf returns on failure,
// gives an empty mask without ink.
Mask toMask(SDL_Surface* surface) {
    Mask m;
    if (surface == nullptr) {
        return m;
    }
    // RGBA32 has the bytes in the order R, G, B, A on any machine, so the alpha of pixel x is at x
    // * 4 + 3.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (rgba == nullptr) {
        return m;
    }
    m.w = rgba->w;
    m.h = rgba->h;
    m.a.resize(size_t(m.w) * size_t(m.h));
    // The bounds start inside out, with the minimum at the far edge and the maximum at -1, so the
    // first ink pixel sets both.
    m.inkX0 = m.w;
    m.inkY0 = m.h;
    for (int y = 0; y < m.h; ++y) {
        // Rows are stepped by pitch, which can be larger than four bytes times the width.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + ptrdiff_t(y) * rgba->pitch;
        for (int x = 0; x < m.w; ++x) {
            float a = row[x * 4 + 3] / 255.0f;
            m.a[size_t(y) * size_t(m.w) + size_t(x)] = a;
            // Fainter pixels do not count as ink: an alpha of 5 out of 255 is below the limit and
            // 6 is above it. This keeps faint antialiasing from widening the box.
            if (a > 0.02f) {
                m.inkX0 = std::min(m.inkX0, x);
                m.inkX1 = std::max(m.inkX1, x);
                m.inkY0 = std::min(m.inkY0, y);
                m.inkY1 = std::max(m.inkY1, y);
            }
        }
    }
    SDL_FreeSurface(rgba);
    return m;
}

// Recomputes the ink bounds of a mask.
void findInk(Mask& m) {
    // The start values and the ink limit match those in toMask. They have to stay equal, or
    // stretched and unstretched glyphs would be measured differently.
    m.inkX0 = m.w, m.inkY0 = m.h, m.inkX1 = -1, m.inkY1 = -1;
    for (int y = 0; y < m.h; ++y) {
        for (int x = 0; x < m.w; ++x) {
            if (m.a[size_t(y) * size_t(m.w) + size_t(x)] > 0.02f) {
                m.inkX0 = std::min(m.inkX0, x);
                m.inkX1 = std::max(m.inkX1, x);
                m.inkY0 = std::min(m.inkY0, y);
                m.inkY1 = std::max(m.inkY1, y);
            }
        }
    }
}

// Scales a mask vertically with linear filtering.
Mask stretchMask(const Mask& m, float stretch) {
    if (stretch == 1.0f || m.h == 0) {
        return m;
    }
    Mask out;
    out.w = m.w;
    // At least one row, so a very flat mask does not vanish through rounding.
    out.h = std::max(1, int(std::lround(m.h * stretch)));
    out.a.resize(size_t(out.w) * size_t(out.h));
    for (int y = 0; y < out.h; ++y) {
        // Maps the centre of an output row back to the source. With a stretch of 2, row 0 lands at
        // 0.5 / 2 - 0.5 = -0.25, between rows -1 and 0, and takes a quarter of the empty row and
        // three quarters of row 0.
        float sy = (y + 0.5f) / stretch - 0.5f;
        // floor is needed because sy can be negative: a plain cast would turn -0.25 into 0 and
        // make the weight t negative.
        int y0 = int(std::floor(sy));
        float t = sy - float(y0);
        for (int x = 0; x < out.w; ++x) {
            out.a[size_t(y) * size_t(out.w) + size_t(x)] =
                m.at(x, y0) * (1 - t) + m.at(x, y0 + 1) * t;
        }
    }
    findInk(out);
    return out;
}

Mask renderGlyph(TTF_Font* font, char32_t ch, int outline, float stretch) {
    // The outline width is a setting of the font and stays until changed, so it is set on each
    // call, also to 0. Otherwise a fill drawn after an outline would come out fat.
    TTF_SetFontOutline(font, outline);
    return stretchMask(
        toMask(TTF_RenderGlyph32_Blended(font, Uint32(ch), SDL_Color{255, 255, 255, 255})),
        stretch);
}

// Paints a mask over a premultiplied RGBA float canvas at (dx, dy).
void paint(std::vector<float>& canvas, int cw, int ch, const Mask& m, int dx, int dy,
           const Colour& c) {
    for (int y = 0; y < m.h; ++y) {
        for (int x = 0; x < m.w; ++x) {
            int px = dx + x, py = dy + y;
            // Parts of the mask outside the canvas are cut off.
            if (px < 0 || py < 0 || px >= cw || py >= ch) {
                continue;
            }
            // Coverage times the colour's own alpha. The lines below multiply the straight colour
            // by it and let the old pixel show through by 1 - a, which keeps the canvas
            // premultiplied.
            float a = m.a[size_t(y) * size_t(m.w) + size_t(x)] * c.a;
            float* d = &canvas[size_t(py * cw + px) * 4];
            d[0] = c.r * a + d[0] * (1 - a);
            d[1] = c.g * a + d[1] * (1 - a);
            d[2] = c.b * a + d[2] * (1 - a);
            d[3] = a + d[3] * (1 - a);
        }
    }
}

// The glyph actually drawn for a code point, falling back to ASCII minus.
char32_t drawable(TTF_Font* font, char32_t ch) {
    if (ch == U'\u2212' && !TTF_GlyphIsProvided32(font, Uint32(ch))) {
        return U'-';
    }
    return ch;
}

// Fills out with a row of cells and returns false after printing the reason. The size is chosen
// first, then the common vertical position, and then the cells are drawn independently of each
// other.
bool makeAtlas(const std::string& fontPath, const AtlasSpec& spec, imagekit::Image& out) {
    const int outlinePx = int(std::lround(spec.outlineWidth * kSuper));
    const int shadowPx = int(std::lround(spec.shadowOffset * kSuper));
    // Six percent of the shorter side, at least 1. A 40x60 cell gets 2.4, rounded to 2. With a
    // 2-pixel outline and a 3-pixel shadow the room is (40 - 4 - 2) * 4 - 16 = 120 wide and (60 -
    // 4) * 4 - 16 - 12 = 196 high.
    const int pad = std::max(1, int(std::lround(std::min(spec.cellW, spec.cellH) * 0.06)));
    // One more pixel each side keeps antialiased outline edges inside the cell.
    const int availW = (spec.cellW - 2 * pad - 2) * kSuper - 2 * outlinePx;
    // The shadow falls straight down, so it takes room from the height and not from the width.
    const int availH = (spec.cellH - 2 * pad) * kSuper - 2 * outlinePx - shadowPx;

    // The largest size at which every glyph and the digit height fit the cell.
    TTF_Font* font = nullptr;
    // Starts at one and a half times the enlarged cell height and drops by about 3 percent a step:
    // 360, 349, 338. The integer division makes the size smaller every time. Even a cell 1 pixel
    // high starts at 6, so at least one font is opened, and if nothing fits the last one tried
    // stays in use.
    for (int size = spec.cellH * kSuper * 3 / 2; size > 4; size = size * 97 / 100) {
        // The previous size is closed here and not at the end of the round, so the font that fits
        // is still open after the loop.
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
        font = TTF_OpenFont(fontPath.c_str(), size);
        if (font == nullptr) {
            std::fprintf(stderr, "atlasmaker: %s: %s\n", fontPath.c_str(), TTF_GetError());
            return false;
        }
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        bool fits = true;
        for (char32_t ch : spec.cells) {
            // Measured without the outline, because the available room already leaves space for
            // it.
            Mask m = renderGlyph(font, drawable(font, ch), 0, spec.stretch);
            if (m.inkX1 >= 0 &&
                (m.inkX1 - m.inkX0 + 1 > availW || m.inkY1 - m.inkY0 + 1 > availH)) {
                fits = false;
                break;
            }
        }
        if (fits) {
            break;
        }
    }

    // One baseline for every cell: the digits' common ink box is centred.
    int top = 1 << 30, bottom = -1;
    for (char32_t d = U'0'; d <= U'9'; ++d) {
        Mask m = renderGlyph(font, d, 0, spec.stretch);
        top = std::min(top, m.inkY0);
        bottom = std::max(bottom, m.inkY1);
    }
    const int cw = spec.cellW * kSuper, chh = spec.cellH * kSuper;
    out = imagekit::Image(spec.cellW * int(spec.cells.size()), spec.cellH);
    for (size_t i = 0; i < spec.cells.size(); ++i) {
        char32_t ch = drawable(font, spec.cells[i]);
        // Checked after drawable() has had the chance to swap the minus sign. A character the font
        // lacks ends this atlas with a message instead of a placeholder picture.
        if (!TTF_GlyphIsProvided32(font, Uint32(ch))) {
            std::fprintf(stderr, "atlasmaker: line %d: the font has no glyph U+%04X\n", spec.line,
                         unsigned(ch));
            TTF_CloseFont(font);
            return false;
        }
        Mask fill = renderGlyph(font, ch, 0, spec.stretch);
        if (fill.inkX1 < 0) {
            continue;  // a blank cell (a space)
        }
        Mask outline = outlinePx > 0 ? renderGlyph(font, ch, outlinePx, spec.stretch) : Mask{};
        // Centres the ink and not the surface. On a canvas 160 wide, ink from 10 to 49 gives (160
        // - 60) / 2 = 50, so it lands on 60 to 99 with 60 free on both sides.
        int dx = (cw - (fill.inkX1 + fill.inkX0 + 1)) / 2;
        // Uses the digits' box for each cell, so the glyphs keep their heights relative to one
        // another. Taking off the shadow first centres digit and shadow together.
        int dy = (chh - shadowPx - (bottom + top + 1)) / 2;
        std::vector<float> canvas(size_t(cw) * size_t(chh) * 4, 0.0f);
        // The outline is placed by its ink centre, which stays right when stretched.
        int ox = dx, oy = dy;
        if (outlinePx > 0 && outline.inkX1 >= 0) {
            // The outlined glyph is a larger surface with its ink elsewhere. With fill ink at 10
            // to 49 and outline ink at 10 to 65 the shift is (59 - 75) / 2 = -8, which leaves 8 on
            // both sides of the fill.
            ox = dx + (fill.inkX0 + fill.inkX1 - outline.inkX0 - outline.inkX1) / 2;
            oy = dy + (fill.inkY0 + fill.inkY1 - outline.inkY0 - outline.inkY1) / 2;
        }
        // With an outline the shadow is cast by the wider shape; otherwise the outline would cover
        // much of it. The painting order is shadow, outline, fill, from back to front.
        const Mask& body = outlinePx > 0 ? outline : fill;
        if (shadowPx > 0) {
            paint(canvas, cw, chh, body, ox, oy + shadowPx, spec.shadow);
        }
        if (outlinePx > 0) {
            paint(canvas, cw, chh, outline, ox, oy, spec.outline);
        }
        paint(canvas, cw, chh, fill, dx, dy, spec.fill);
        // Box-filter down to the cell and store straight alpha.
        for (int y = 0; y < spec.cellH; ++y) {
            for (int x = 0; x < spec.cellW; ++x) {
                float sum[4] = {0, 0, 0, 0};
                for (int sy = 0; sy < kSuper; ++sy) {
                    for (int sx = 0; sx < kSuper; ++sx) {
                        const float* s =
                            &canvas[size_t((y * kSuper + sy) * cw + x * kSuper + sx) * 4];
                        for (int c = 0; c < 4; ++c) {
                            sum[c] += s[c];
                        }
                    }
                }
                // The mean alpha of the 16 samples that make up one output pixel.
                float a = sum[3] / (kSuper * kSuper);
                uint8_t* p = out.pixel(int(i) * spec.cellW + x, y);
                for (int c = 0; c < 3; ++c) {
                    // Dividing by the summed alpha undoes the premultiplication, and the sample
                    // count cancels out. If 4 of 16 samples are opaque red, the colour is still
                    // full red and the alpha is 0.25, stored as 64. The test on a avoids dividing
                    // by 0 in empty pixels.
                    p[c] = uint8_t(a > 0 ? std::clamp(sum[c] / sum[3] * 255.0f + 0.5f, 0.0f, 255.0f)
                                         : 0);
                }
                p[3] = uint8_t(std::clamp(a * 255.0f + 0.5f, 0.0f, 255.0f));
            }
        }
    }
    TTF_CloseFont(font);
    return true;
}

}  // namespace

// Returns 2 for wrong arguments, 1 when the list, SDL_ttf or an atlas fails, and 0 otherwise.
int main(int argc, char** argv) {
    std::string font, list, outDir;
    // Flags and values are taken in pairs in any order, and a repeated flag keeps its last value.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a != "--font" && a != "--list" && a != "--out-dir") {
            std::fprintf(stderr, "atlasmaker: unknown argument '%s'\n", a.c_str());
            return 2;
        }
        (a == "--font" ? font : a == "--list" ? list : outDir) = argv[i + 1];
    }
    if (font.empty() || list.empty() || outDir.empty()) {
        std::fputs("usage: atlasmaker --font <ttf> --list <atlases.txt> --out-dir <res>\n", stderr);
        return 2;
    }
    std::vector<AtlasSpec> specs;
    // The complete list is read before anything is drawn, so a bad line means that no atlas is
    // written.
    if (!readList(list, specs)) {
        return 1;
    }
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "atlasmaker: %s\n", TTF_GetError());
        return 1;
    }
    // Remembers a failure while the loop goes on, so one bad atlas does not keep the others from
    // being made.
    int status = 0;
    for (const auto& spec : specs) {
        imagekit::Image atlas;
        std::string error;
        // If makeAtlas fails, nothing is written and error stays empty, as the reason has been
        // printed already. The message below is for a failed write.
        if (!makeAtlas(font, spec, atlas) ||
            !imagekit::writeFile(outDir + "/" + spec.path, imagekit::encodePng(atlas), error)) {
            if (!error.empty()) {
                std::fprintf(stderr, "atlasmaker: %s\n", error.c_str());
            }
            status = 1;
        }
    }
    TTF_Quit();
    return status;
}
