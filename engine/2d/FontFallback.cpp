// The font chain: opening fonts from the file layer, splitting text into
// runs of one font/direction/script, wrapping, and compositing the runs of
// every line into one straight-alpha RGBA surface.
#include "engine/2d/FontFallback.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/platform/FileUtils.h"

namespace engine {

// Holds one font file in memory. m_files shares it among every size and outline opened from that
// path, so the bytes are read once.
struct FontFallback::FontFile {
    std::vector<unsigned char> bytes;  // must outlive every TTF_Font opened on it
};
namespace {

// Created by the first getInstance() and deleted by destroyInstance(); null in between.
FontFallback* sharedFonts = nullptr;

// Order is priority: of the fonts in a chain, the first that has a glyph draws it. Relative paths
// go through FileUtils, absolute ones straight to the file system, and entries that cannot be
// opened are skipped.
const char* const kDefaultFallbacks[] = {
    "fonts/arial.ttf",
    "fonts/fallback_cjk.ttf",
    "fonts/fallback_korean.ttf",
    "fonts/fallback_arabic.ttf",
    "fonts/fallback_thai.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    "/usr/share/fonts/truetype/nanum/NanumGothic.ttf",
    "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
    "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf",
    "/usr/share/fonts/truetype/tlwg/Garuda.ttf",
    "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

// Hebrew and Arabic blocks with their presentation forms. Digits inside these blocks count as
// right-to-left too, while ASCII digits do not.
bool isRtl(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFF);
}

// Marks and invisible joiners that belong to the character before them. wrapLines never cuts in
// front of one, and isNeutral counts them as neutral so that they stay in their base character's
// run where its font has them.
bool isCombining(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
           c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E) ||
           c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F);
}

// Characters that take the font and direction of the text around them.
bool isNeutral(char32_t c) {
    // The range check comes first because std::isalnum is undefined for values beyond unsigned
    // char. ASCII letters and digits are strong, so "5" sets a direction, while a space or "("
    // does not.
    if (c < 0x80) {
        return !std::isalnum(static_cast<int>(c));
    }
    return isCombining(c) || (c >= 0x2000 && c <= 0x206F) || c == 0x00A0 || c == 0x060C ||
           c == 0x061B || c == 0x061F || c == 0x3000;
}

// Characters after which (or before which) a line may break without a space.
bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Returns the four-letter script tag handed to SDL_ttf for shaping. The results are string
// literals, so a Run can keep the bare pointer. The first matching range wins: U+3042 gives "Hira"
// although isCjk also accepts it, while U+4E00 matches no range and becomes "Hani". Whatever is
// left, such as digits or Greek, is "Latn".
const char* scriptOf(char32_t c) {
    struct Range {
        char32_t first, last;
        const char* script;
    };
    // Before the CJK ranges, which hold the Hangul syllables and the kana.
    static constexpr Range kRanges[] = {
        {0x0600, 0x08FF, "Arab"}, {0xFB50, 0xFEFF, "Arab"}, {0x0590, 0x05FF, "Hebr"},
        {0xFB1D, 0xFB4F, "Hebr"}, {0x0E00, 0x0E7F, "Thai"}, {0xAC00, 0xD7AF, "Hang"},
        {0x1100, 0x11FF, "Hang"}, {0x3040, 0x309F, "Hira"}, {0x30A0, 0x30FF, "Kana"},
        {0x0400, 0x04FF, "Cyrl"},
    };
    for (const Range& range : kRanges) {
        if (c >= range.first && c <= range.last) {
            return range.script;
        }
    }
    return isCjk(c) ? "Hani" : "Latn";
}

std::string lower(std::string s) {
    for (char& c : s) {
        // The unsigned char cast keeps bytes above 0x7F from reaching std::tolower as negative
        // values, which would be undefined.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
}

}  // namespace

FontFallback* FontFallback::getInstance() {
    if (!sharedFonts) {
        sharedFonts = new FontFallback();
    }
    return sharedFonts;
}

// Closes every font, so no TTF_Font pointer obtained earlier may be used afterwards. A later
// getInstance() starts again with empty caches and the default fallbacks.
void FontFallback::destroyInstance() {
    delete sharedFonts;
    sharedFonts = nullptr;
}

FontFallback::FontFallback() {
    // TTF_Init runs only if nobody has started the library yet. If it fails, openFont returns null
    // for everything, chains stay empty and layout yields no lines.
    m_ttfReady = TTF_WasInit() || TTF_Init() == 0;
    if (!m_ttfReady) {
        ENGINE_LOG_WARN("fonts", "SDL2_ttf cannot start: %s", TTF_GetError());
    }
    m_fallbackFiles.assign(std::begin(kDefaultFallbacks), std::end(kDefaultFallbacks));
}

FontFallback::~FontFallback() {
    // Fonts are closed before m_files lets go of the bytes, because an open font still reads from
    // them. Null entries are remembered failures.
    for (auto& entry : m_fonts) {
        if (entry.second) {
            TTF_CloseFont(entry.second);
        }
    }
    m_fonts.clear();
    m_files.clear();
}

// Takes effect at the next chainFor call, since chains are not cached. Fonts already opened stay
// in m_fonts.
void FontFallback::setFallbackFiles(std::vector<std::string> files) {
    m_fallbackFiles = std::move(files);
}

// Turns a font name into a path, or an empty string if nothing matches. For "Title" it tries
// "Title", "fonts/title.ttf", "fonts/Title.ttf" and "Title.ttf" in that order; a name with a dot
// is not given these guesses. An empty name goes directly to the Arial candidates.
std::string FontFallback::resolveFontFile(const std::string& name) {
    auto cached = m_resolved.find(name);
    if (cached != m_resolved.end()) {
        return cached->second;
    }
    auto* fu = FileUtils::getInstance();
    auto exists = [&](const std::string& path) {
        if (path.empty()) {
            return false;
        }
        if (path[0] == '/') {
            return std::filesystem::exists(path);
        }
        return fu->isFileExist(path);
    };
    std::string found;
    std::string family = lower(name);
    std::vector<std::string> candidates;
    if (!name.empty()) {
        candidates.push_back(name);
        if (name.find('.') == std::string::npos) {
            candidates.push_back("fonts/" + family + ".ttf");
            candidates.push_back("fonts/" + name + ".ttf");
            candidates.push_back(name + ".ttf");
        }
    }
    if (name.empty() || family == "arial" || family == "helvetica" || family == "sans" ||
        family == "sans-serif" || family.find("liberation") != std::string::npos) {
        candidates.push_back("fonts/arial.ttf");
        candidates.push_back("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf");
    }
    for (const auto& c : candidates) {
        if (exists(c)) {
            found = c;
            break;
        }
    }
    if (found.empty() && !name.empty()) {
        ENGINE_LOG_WARN("fonts", "font \"%s\" not found; using the fallback fonts", name.c_str());
    }
    // Misses are stored as well, so the warning appears once per name and the disk is not searched
    // again.
    m_resolved[name] = found;
    return found;
}

// Returns a cached font or opens a new one; the cache owns it, so callers must not close it. Null
// means it cannot be opened, and that result is cached too.
TTF_Font* FontFallback::openFont(const std::string& path, int size, int outline) {
    if (!m_ttfReady || path.empty() || size <= 0) {
        return nullptr;
    }
    // Outline is part of the key because SDL_ttf keeps it as state on the font:
    // "fonts/arial.ttf|24|0" and "fonts/arial.ttf|24|2" must be separate objects, or outlining
    // would also change the plain text.
    std::string key = path + "|" + std::to_string(size) + "|" + std::to_string(outline);
    auto it = m_fonts.find(key);
    if (it != m_fonts.end()) {
        return it->second;
    }

    auto file = m_files.find(path);
    if (file == m_files.end()) {
        std::shared_ptr<FontFile> loaded;
        bool present = path[0] == '/' ? std::filesystem::exists(path)
                                      : FileUtils::getInstance()->isFileExist(path);
        if (present) {
            Data data = FileUtils::getInstance()->getDataFromFile(path);
            if (!data.isNull() && data.getSize() > 0) {
                loaded = std::make_shared<FontFile>();
                loaded->bytes.assign(data.getBytes(), data.getBytes() + data.getSize());
            }
        }
        // A missing or empty file is stored as null, so other sizes of it do not go back to the
        // disk.
        file = m_files.emplace(path, loaded).first;
    }
    TTF_Font* font = nullptr;
    if (file->second) {
        // SDL reads this memory in place without copying it, hence the need to keep FontFile
        // alive.
        SDL_RWops* rw = SDL_RWFromConstMem(file->second->bytes.data(),
                                           static_cast<int>(file->second->bytes.size()));
        // The 1 hands rw over to SDL_ttf, which closes it with the font, and also when opening
        // fails.
        font = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
        if (!font) {
            ENGINE_LOG_WARN("fonts", "%s is not a usable font: %s", path.c_str(), TTF_GetError());
        } else {
            TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
            if (outline > 0) {
                TTF_SetFontOutline(font, outline);
            }
        }
    }
    m_fonts[key] = font;
    if (font) {
        // Lets renderText find the file again when it needs an outlined twin of this font.
        m_pathOf[font] = path;
    }
    return font;
}

// Builds the ordered list of fonts for a text. It is empty if neither the primary nor any fallback
// opens; callers must check this before splitting or wrapping.
std::vector<TTF_Font*> FontFallback::chainFor(const std::string& primary, int size, int outline,
                                              const std::u32string& text) {
    // Fonts are opened in chain order only as far as the text needs them, so
    // a Latin label at a new size opens one font, not the whole chain.
    std::vector<TTF_Font*> chain;
    std::string first = resolveFontFile(primary);
    if (TTF_Font* f = openFont(first, size, outline)) {
        chain.push_back(f);
    }
    size_t next = 0;  // the next fallback file to open
    auto provided = [&](char32_t c) {
        for (TTF_Font* f : chain) {
            if (TTF_GlyphIsProvided32(f, c)) {
                return true;
            }
        }
        return false;
    };
    // Adds the next usable fallback and reports whether there was one. The position in next is
    // kept between calls, so each file is tried at most once per chain.
    auto openNext = [&]() {
        while (next < m_fallbackFiles.size()) {
            const std::string& path = m_fallbackFiles[next++];
            if (path == first) {
                continue;
            }
            TTF_Font* f = openFont(path, size, outline);
            // openFont returns the same pointer for the same path, so a path listed twice is
            // caught here.
            if (f && std::find(chain.begin(), chain.end(), f) == chain.end()) {
                chain.push_back(f);
                return true;
            }
        }
        return false;
    };
    // Without a primary font, the first fallback that opens takes its place and also sets the line
    // spacing in layout.
    if (chain.empty()) {
        openNext();
    }
    for (char32_t c : text) {
        // Control characters are skipped: searching for glyphs they normally lack would open the
        // whole chain for nothing.
        if (c == U'\n' || c == U'\r' || c < 0x20) {
            continue;
        }
        // Opens fonts until one has the character or none are left. Fonts opened on the way stay
        // in the chain even if they lacked this character.
        while (!provided(c) && openNext()) {
        }
    }
    return chain;
}

// Cuts one line into runs that SDL_ttf can shape in a single call. With one font covering both
// scripts, "abc שלום" becomes "abc " (left-to-right, Latn) and "שלום" (right-to-left, Hebr), the
// space staying with the word before it. The chain must not be empty unless the text is.
void FontFallback::splitRuns(const std::u32string& text, const std::vector<TTF_Font*>& chain,
                             Line& line) {
    line.runs.clear();
    line.rtl = false;
    bool sawStrong = false;
    Run current;
    std::u32string buffer;
    auto closeRun = [&]() {
        if (buffer.empty()) {
            return;
        }
        current.text = encodeUtf8(buffer);
        line.runs.push_back(current);
        buffer.clear();
    };
    for (char32_t c : text) {
        bool neutral = isNeutral(c);
        // The first strong character decides the direction of the whole line; leading punctuation
        // and spaces have no say.
        if (!sawStrong && !neutral) {
            line.rtl = isRtl(c);
            sawStrong = true;
        }
        TTF_Font* font = nullptr;
        // Keeps a space or mark in the font of the text before it. Searching from the front of the
        // chain would find the space in an earlier font and split the run needlessly.
        if (neutral && current.font && TTF_GlyphIsProvided32(current.font, c)) {
            font = current.font;
        } else {
            for (TTF_Font* f : chain) {
                if (TTF_GlyphIsProvided32(f, c)) {
                    font = f;
                    break;
                }
            }
            if (!font) {
                font = chain.front();  // shows the font's "missing" box
            }
        }
        bool rtl = neutral ? current.rtl : isRtl(c);
        const char* script = neutral ? current.script : scriptOf(c);
        if (buffer.empty()) {
            current.font = font;
            current.rtl = rtl;
            current.script = script;
        } else if (font != current.font || rtl != current.rtl ||
                   std::string(script) != current.script) {
            // Must come before current changes, as closeRun stores the old font, direction and
            // script with the buffered text.
            closeRun();
            current.font = font;
            current.rtl = rtl;
            current.script = script;
        }
        buffer.push_back(c);
    }
    closeRun();
    // Neutrals at a run's start took the previous run's state; a run that
    // begins with neutrals and then has strong RTL text is RTL.
    for (auto& run : line.runs) {
        for (char32_t c : decodeUtf8(run.text)) {
            if (!isNeutral(c)) {
                run.rtl = isRtl(c);
                run.script = scriptOf(c);
                break;
            }
        }
    }
}

// Fills in run widths and the line's width, ascent and descent. Lines drawn with mixed fonts take
// the largest ascent and descent, so every run fits around one baseline.
void FontFallback::measureLine(Line& line, int lineSkip) {
    line.width = 0;
    line.ascent = 0;
    line.descent = 0;
    for (auto& run : line.runs) {
        // Direction and script are state on the shared font object, left over from its last use,
        // so they are set again before each measurement.
        TTF_SetFontDirection(run.font, run.rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(run.font, run.script);
        int w = 0, h = 0;
        TTF_SizeUTF8(run.font, run.text.c_str(), &w, &h);
        run.width = w;
        line.width += w;
        line.ascent = std::max(line.ascent, TTF_FontAscent(run.font));
        // SDL_ttf reports the descent as a negative number; it is kept here as a positive distance
        // below the baseline.
        line.descent = std::max(line.descent, -TTF_FontDescent(run.font));
    }
    if (line.runs.empty()) {
        // An empty line has no font to ask, so the line skip is divided: 30 gives an ascent of 24
        // and a descent of 6.
        line.ascent = lineSkip * 4 / 5;
        line.descent = lineSkip - line.ascent;
    }
}

// Measures by splitting the whole text anew, because kerning and joined letters make the width
// differ from a sum of single characters. Line skip 0 is fine as only the width is used.
int FontFallback::lineWidth(const std::u32string& text, const std::vector<TTF_Font*>& chain) {
    Line line;
    splitRuns(text, chain, line);
    measureLine(line, 0);
    return line.width;
}

// Splits at newlines, then breaks each paragraph greedily to maxWidth; 0 or less means no
// wrapping. Carriage returns are dropped. Empty paragraphs are kept as empty lines, so "a\n" gives
// two lines.
std::vector<std::u32string> FontFallback::wrapLines(const std::u32string& text,
                                                    const std::vector<TTF_Font*>& chain,
                                                    int maxWidth) {
    std::vector<std::u32string> out;
    std::u32string paragraph;
    auto wrapParagraph = [&](const std::u32string& p) {
        if (maxWidth <= 0 || lineWidth(p, chain) <= maxWidth) {
            out.push_back(p);
            return;
        }
        // With 10-pixel characters and maxWidth 80, "hello world" grows to "hello wo"; the next
        // letter would make 90. The last break lies at index 6, after the space, so the line is
        // "hello" and the next starts at "world".
        size_t start = 0;
        while (start < p.size()) {
            // Grow the line while it fits; remember the last good break.
            size_t lastBreak = std::u32string::npos;
            size_t end = start;
            size_t fitEnd = start;
            while (end < p.size()) {
                size_t next = end + 1;
                while (next < p.size() && isCombining(p[next])) {
                    ++next;  // keep clusters whole
                }
                std::u32string candidate = p.substr(start, next - start);
                // Trailing spaces do not count towards the width, so a word that just fits can
                // still take the space after it and gain a break there.
                while (!candidate.empty() && candidate.back() == U' ') {
                    candidate.pop_back();
                }
                // The fitEnd test accepts the first cluster even when it alone is too wide.
                // Without it, a very narrow maxWidth would never advance start and the loop would
                // not end.
                if (lineWidth(candidate, chain) > maxWidth && fitEnd > start) {
                    break;
                }
                fitEnd = next;
                if (p[end] == U' ' || isCjk(p[end]) || (next < p.size() && isCjk(p[next]))) {
                    lastBreak = next;
                }
                end = next;
            }
            // If the rest fits, take it all; otherwise cut at the last good break, or inside the
            // word when it has none.
            size_t cut = end >= p.size()                                            ? p.size()
                         : (lastBreak != std::u32string::npos && lastBreak > start) ? lastBreak
                                                                                    : fitEnd;
            std::u32string piece = p.substr(start, cut - start);
            while (!piece.empty() && piece.back() == U' ') {
                piece.pop_back();
            }
            out.push_back(piece);
            start = cut;
            while (start < p.size() && p[start] == U' ') {
                ++start;  // no leading spaces
            }
        }
    };
    for (char32_t c : text) {
        if (c == U'\n') {
            wrapParagraph(paragraph);
            paragraph.clear();
        } else if (c != U'\r') {
            paragraph.push_back(c);
        }
    }
    wrapParagraph(paragraph);
    return out;
}

// Shared by measuring and drawing, so both see the same line breaks. The sizes cover the plain
// text without outline or shadow; all outputs are empty or zero if the text is empty or no font
// opens.
void FontFallback::layout(const std::string& utf8, const TextStyle& style, std::vector<Line>& lines,
                          int& width, int& height, int& lineSkip) {
    lines.clear();
    width = height = lineSkip = 0;
    if (utf8.empty()) {
        return;
    }
    std::u32string text = decodeUtf8(utf8);
    std::vector<TTF_Font*> chain = chainFor(style.fontFile, style.fontSize, 0, text);
    if (chain.empty()) {
        return;
    }
    lineSkip = TTF_FontLineSkip(chain.front());
    for (const auto& piece : wrapLines(text, chain, style.maxWidth)) {
        Line line;
        splitRuns(piece, chain, line);
        measureLine(line, lineSkip);
        width = std::max(width, line.width);
        lines.push_back(std::move(line));
    }
    for (const auto& line : lines) {
        // The primary font's line skip is a minimum. With a skip of 28, a line whose fallback font
        // needs 30 + 8 takes 38, and together with a normal line the height is 66.
        height += std::max(lineSkip, line.ascent + line.descent);
    }
}

// Tells whether the chain starting at font has a glyph for each character, ignoring line ends and
// zero-width joiners. The size merely has to be valid for opening the fonts. Without any font the
// answer is false, even for empty text.
bool FontFallback::coversText(const std::string& utf8, const std::string& font) {
    std::u32string text = decodeUtf8(utf8);
    std::vector<TTF_Font*> chain = chainFor(font, 24, 0, text);
    if (chain.empty()) {
        return false;
    }
    for (char32_t c : text) {
        if (c == U'\n' || c == U'\r' || c == 0x200C || c == 0x200D) {
            continue;
        }
        bool found = false;
        for (TTF_Font* f : chain) {
            found = found || TTF_GlyphIsProvided32(f, c);
        }
        if (!found) {
            return false;
        }
    }
    return true;
}

void FontFallback::measureText(const std::string& utf8, const TextStyle& style, int& w, int& h) {
    std::vector<Line> lines;
    int lineSkip = 0;
    layout(utf8, style, lines, w, h, lineSkip);
    // A fixed box replaces the measured size: text 120 wide with maxWidth 200 reports 200. Text
    // that produced no lines keeps its zero size.
    if (style.maxWidth > 0 && !lines.empty()) {
        w = style.maxWidth;
    }
    if (style.maxHeight > 0 && !lines.empty()) {
        h = style.maxHeight;
    }
}

// Draws one pass (shadow, outline or fill) in the given colour. A pass with outline above 0 relies
// on renderText having filled m_outlineTwins for these runs.
void FontFallback::drawLines(SDL_Surface* target, std::vector<Line>& lines, const TextStyle& style,
                             int lineSkip, int dx, int dy, SDL_Color color, int outline) {
    // Alignment happens inside the box left once outline and shadow have
    // their room; (dx, dy) places this pass inside the surface.
    int boxW = target->w - 2 * style.outline - std::abs(style.shadowX);
    int boxH = target->h - 2 * style.outline - std::abs(style.shadowY);
    int textHeight = 0;
    for (const auto& line : lines) {
        // The same height rule as in layout; the two must agree, or vertical alignment drifts.
        textHeight += std::max(lineSkip, line.ascent + line.descent);
    }
    int y = 0;
    if (style.vAlign == TextVAlignment::CENTER) {
        y = (boxH - textHeight) / 2;
    }
    if (style.vAlign == TextVAlignment::BOTTOM) {
        y = boxH - textHeight;
    }
    // Text taller than the box starts at the top instead of above it, so the overflow is lost at
    // the bottom. The clamp on x does the same for lines that are too wide.
    y = std::max(y, 0) + dy;
    for (auto& line : lines) {
        int lineHeight = std::max(lineSkip, line.ascent + line.descent);
        int x = 0;
        if (style.hAlign == TextHAlignment::CENTER) {
            x = (boxW - line.width) / 2;
        }
        if (style.hAlign == TextHAlignment::RIGHT) {
            x = boxW - line.width;
        }
        x = std::max(x, 0) + dx;
        // A right-to-left line lists its runs from the right.
        std::vector<Run*> order;
        for (auto& run : line.runs) {
            order.push_back(&run);
        }
        // Only the order of runs is reversed here; the letters within a run are ordered by SDL_ttf
        // from the run's direction.
        if (line.rtl) {
            std::reverse(order.begin(), order.end());
        }
        for (Run* run : order) {
            TTF_Font* font = run->font;
            if (outline > 0) {
                auto twin = m_outlineTwins.find(run->font);
                // If the outlined twin could not be opened, the plain font is drawn in its place,
                // and shift below stays 0.
                font = twin != m_outlineTwins.end() && twin->second ? twin->second : run->font;
            }
            TTF_SetFontDirection(font, run->rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
            TTF_SetFontScriptName(font, run->script);
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, run->text.c_str(), color);
            if (glyphs) {
                int shift = font != run->font ? outline : 0;  // an outlined glyph grows outwards
                // Puts every run on the line's baseline: with a line ascent of 30 and a font
                // ascent of 22, the run starts 8 lower. The shift moves an outlined glyph up and
                // left so that its centre matches the plain one.
                SDL_Rect dst{x - shift, y + line.ascent - TTF_FontAscent(run->font) - shift,
                             glyphs->w, glyphs->h};
                SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
                SDL_BlitSurface(glyphs, nullptr, target, &dst);
                SDL_FreeSurface(glyphs);
            }
            // Advances by the width measured with the plain font in all passes, which keeps
            // shadow, outline and fill aligned.
            x += run->width;
        }
        y += lineHeight;
    }
}

// Returns a new surface that the caller must free, or null when there is nothing to draw or no
// surface can be made.
SDL_Surface* FontFallback::renderText(const std::string& utf8, const TextStyle& style) {
    std::vector<Line> lines;
    int width = 0, height = 0, lineSkip = 0;
    layout(utf8, style, lines, width, height, lineSkip);
    if (lines.empty() || (width == 0 && height == 0)) {
        return nullptr;
    }
    int extraW = 2 * style.outline + std::abs(style.shadowX);
    int extraH = 2 * style.outline + std::abs(style.shadowY);
    int w = style.maxWidth > 0 ? style.maxWidth : width + extraW;
    int h = style.maxHeight > 0 ? style.maxHeight : height + extraH;
    if (w <= 0 || h <= 0) {
        return nullptr;
    }
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!target) {
        return nullptr;
    }
    // Transparent in the text's own colour, so blended edges keep their hue
    // (straight alpha: no dark fringes when drawn).
    SDL_FillRect(target, nullptr,
                 SDL_MapRGBA(target->format, style.color.r, style.color.g, style.color.b, 0));
    // Where the fill goes, leaving room for the outline and for a shadow to the left or above.
    // With outline 2 and shadowX -3, extraW is 7 and ox is 5, so the shadow starts at 2 and the
    // outline at 3.
    int ox = style.outline + std::max(-style.shadowX, 0);
    int oy = style.outline + std::max(-style.shadowY, 0);
    // Passes run from back to front: shadow, outline, then fill, each covering the one before.
    if (style.shadowX != 0 || style.shadowY != 0) {
        drawLines(target, lines, style, lineSkip, ox + style.shadowX, oy + style.shadowY,
                  style.shadowColor, 0);
    }
    if (style.outline > 0) {
        // Twins depend on this call's font size and outline width, so those of the previous call
        // are dropped. The fonts themselves stay open in the openFont cache.
        m_outlineTwins.clear();
        for (const auto& line : lines) {
            for (const auto& run : line.runs) {
                if (!m_outlineTwins.count(run.font)) {
                    m_outlineTwins[run.font] =
                        openFont(m_pathOf[run.font], style.fontSize, style.outline);
                }
            }
        }
        drawLines(target, lines, style, lineSkip, ox, oy, style.outlineColor, style.outline);
    }
    drawLines(target, lines, style, lineSkip, ox, oy, style.color, 0);
    return target;
}

}  // namespace engine
