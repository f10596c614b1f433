// Text rendering with a chain of TrueType fonts (SDL2_ttf, shaped by its
// HarfBuzz build). Each code point is drawn by the first font of the chain
// that has it: the label's own font, then the packaged "fonts/" fallbacks
// (CJK, Korean, Arabic, Thai), then the system fonts Debian installs. Text is split
// into runs of one font and one direction; Arabic and Hebrew runs are
// shaped right to left, and a line that starts with right-to-left text
// shows its runs in reverse order. Lines wrap at spaces, between CJK
// characters, and anywhere between characters when a word is too long.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// How a text is to be drawn into a picture.
struct TextStyle {
    std::string fontFile;  // a TTF path, a packaged font name, or a family ("Arial")
    int fontSize = 24;     // pixels (= design points)
    SDL_Color color{255, 255, 255, 255};
    int maxWidth = 0;   // wrap width in pixels; 0 = no wrapping
    int maxHeight = 0;  // 0 = as tall as the text
    TextHAlignment hAlign = TextHAlignment::LEFT;
    TextVAlignment vAlign = TextVAlignment::TOP;
    int outline = 0;  // outline thickness in pixels; 0 = none
    SDL_Color outlineColor{0, 0, 0, 255};
    int shadowX = 0, shadowY = 0;  // shadow offset in pixels (y down); 0,0 = none
    SDL_Color shadowColor{0, 0, 0, 128};
};

class FontFallback {
public:
    static FontFallback* getInstance();
    static void destroyInstance();
    ~FontFallback();

    // Renders `utf8` into a new RGBA32 surface (straight alpha), or null when
    // the text is empty or no font of the chain can be opened.
    SDL_Surface* renderText(const std::string& utf8, const TextStyle& style);
    // Width and height the text would take (no surface made).
    void measureText(const std::string& utf8, const TextStyle& style, int& w, int& h);

    // Whether some font of the chain starting at `font` has every character.
    bool coversText(const std::string& utf8, const std::string& font);
    // The file the chain starts with for a font name ("" when none exists).
    std::string resolveFontFile(const std::string& name);
    // Paths tried after the label's own font, in order.
    const std::vector<std::string>& getFallbackFiles() const { return m_fallbackFiles; }
    void setFallbackFiles(std::vector<std::string> files);

private:
    struct FontFile;  // bytes of one font file, shared by every size
    struct Run {
        TTF_Font* font = nullptr;
        std::string text;
        bool rtl = false;
        const char* script = "Latn";
        int width = 0;
    };
    struct Line {
        std::vector<Run> runs;
        int width = 0;
        int ascent = 0, descent = 0;  // pixels above/below the baseline
        bool rtl = false;
    };

    FontFallback();
    TTF_Font* openFont(const std::string& path, int size, int outline);
    // The fonts of the chain that `text` needs, in chain order.
    std::vector<TTF_Font*> chainFor(const std::string& primary, int size, int outline,
                                    const std::u32string& text);
    void splitRuns(const std::u32string& text, const std::vector<TTF_Font*>& chain, Line& line);
    void measureLine(Line& line, int lineSkip);
    std::vector<std::u32string> wrapLines(const std::u32string& text,
                                          const std::vector<TTF_Font*>& chain, int maxWidth);
    int lineWidth(const std::u32string& text, const std::vector<TTF_Font*>& chain);
    void layout(const std::string& utf8, const TextStyle& style, std::vector<Line>& lines,
                int& width, int& height, int& lineSkip);
    void drawLines(SDL_Surface* target, std::vector<Line>& lines, const TextStyle& style,
                   int lineSkip, int dx, int dy, SDL_Color color, int outline);

    bool m_ttfReady = false;
    std::vector<std::string> m_fallbackFiles;
    std::map<std::string, std::shared_ptr<FontFile>> m_files;  // by path; null = unreadable
    std::map<std::string, TTF_Font*> m_fonts;       // by "path|size|outline"; null = failed
    std::map<std::string, std::string> m_resolved;  // font name -> file
    std::map<TTF_Font*, std::string> m_pathOf;      // open font -> its file
    std::map<TTF_Font*, TTF_Font*> m_outlineTwins;  // plain font -> outlined one (one render)
};

}  // namespace engine
