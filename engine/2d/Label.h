// A text label: TrueType text rendered through the font fallback chain into
// one texture, rebuilt whenever the text or its style changes (never per
// frame). With dimensions the text wraps to the width and is aligned inside
// the box; without, the label is as large as its text. Anchor (0.5, 0.5).
// A label whose fonts cannot be opened is empty and draws nothing.
#pragma once

#include <string>

#include "engine/2d/FontFallback.h"
#include "engine/2d/Node.h"
#include "engine/renderer/Renderer.h"

namespace engine {

class Texture2D;

struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12;
    TTFConfig() = default;
    TTFConfig(const std::string& path, float size = 12) : fontFilePath(path), fontSize(size) {}
};

class Label : public Node {
public:
    static Label* create();
    static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize, const Size& dimensions = Size(0, 0),
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                int maxLineWidth = 0);
    // A font by family name ("Arial") or file; unknown names use the chain.
    static Label* createWithSystemFont(const std::string& text, const std::string& font,
                                       float fontSize, const Size& dimensions = Size(0, 0),
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);

    ~Label() override;
    bool init() override;
    // For labels made by subclasses: the text in a font, size and box.
    // Always succeeds; without any usable font the label stays empty.
    virtual bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                             const Size& dimensions = Size(0, 0),
                             TextHAlignment hAlignment = TextHAlignment::LEFT,
                             TextVAlignment vAlignment = TextVAlignment::TOP);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    int getStringLength() const;

    // Colour of the glyphs (the node colour and opacity multiply it).
    void setTextColor(const Color4B& color);
    Color4B getTextColor() const;

    void setTTFConfig(const TTFConfig& config);
    TTFConfig getTTFConfig() const;
    // The font file (or family) the chain starts with.
    void setFontName(const std::string& font);
    const std::string& getFontName() const { return m_fontName; }
    void setSystemFontName(const std::string& font) { setFontName(font); }
    const std::string& getSystemFontName() const { return m_fontName; }
    void setFontSize(float size);
    void setSystemFontSize(float size) { setFontSize(size); }
    float getSystemFontSize() const { return m_fontSize; }
    float getFontSize() const { return m_fontSize; }

    // The box the text wraps and aligns in; 0 = unbounded in that direction.
    void setDimensions(float width, float height);
    Size getDimensions() const { return Size(m_dimWidth, m_dimHeight); }
    void setWidth(float width) { setDimensions(width, m_dimHeight); }
    void setMaxLineWidth(float width) { setDimensions(width, m_dimHeight); }
    void setAlignment(TextHAlignment h);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, m_vAlign); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(m_hAlign, v); }
    TextHAlignment getHorizontalAlignment() const { return m_hAlign; }
    TextVAlignment getVerticalAlignment() const { return m_vAlign; }

    void enableOutline(const Color4B& color, int size = 1);
    // `offset` in points, y up; blur is accepted and ignored.
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 128),
                      const Size& offset = Size(2, -2), int blurRadius = 0);
    void disableEffect();

    void setBlendMode(BlendMode blend) { m_blend = blend; }
    // The rendered text, or null while the label is empty.
    Texture2D* getTexture() const { return m_texture; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

private:
    void rebuild();

    std::string m_text;
    std::string m_fontName;
    float m_fontSize = 12;  // points
    SDL_Color m_textColor{255, 255, 255, 255};
    float m_dimWidth = 0, m_dimHeight = 0;  // points; 0 = unbounded
    TextHAlignment m_hAlign = TextHAlignment::LEFT;
    TextVAlignment m_vAlign = TextVAlignment::TOP;
    int m_outline = 0;
    SDL_Color m_outlineColor{0, 0, 0, 255};
    int m_shadowX = 0, m_shadowY = 0;  // pixels, y down
    SDL_Color m_shadowColor{0, 0, 0, 128};
    BlendMode m_blend = BlendMode::Normal;
    Texture2D* m_texture = nullptr;  // owned (one reference); null when empty
    bool m_ready = false;            // init done: setters rebuild from here on
};

}  // namespace engine
