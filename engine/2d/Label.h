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
    const std::string& getString() const { return text_; }
    int getStringLength() const;

    // Colour of the glyphs (the node colour and opacity multiply it).
    void setTextColor(const Color4B& color);
    Color4B getTextColor() const;

    void setTTFConfig(const TTFConfig& config);
    TTFConfig getTTFConfig() const;
    // The font file (or family) the chain starts with.
    void setFontName(const std::string& font);
    const std::string& getFontName() const { return fontName_; }
    void setSystemFontName(const std::string& font) { setFontName(font); }
    const std::string& getSystemFontName() const { return fontName_; }
    void setFontSize(float size);
    void setSystemFontSize(float size) { setFontSize(size); }
    float getSystemFontSize() const { return fontSize_; }
    float getFontSize() const { return fontSize_; }

    // The box the text wraps and aligns in; 0 = unbounded in that direction.
    void setDimensions(float width, float height);
    Size getDimensions() const { return Size(dimWidth_, dimHeight_); }
    void setWidth(float width) { setDimensions(width, dimHeight_); }
    void setMaxLineWidth(float width) { setDimensions(width, dimHeight_); }
    void setAlignment(TextHAlignment h);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(hAlign_, v); }
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }

    void enableOutline(const Color4B& color, int size = 1);
    // `offset` in points, y up; blur is accepted and ignored.
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 128),
                      const Size& offset = Size(2, -2), int blurRadius = 0);
    void disableEffect();

    void setBlendMode(BlendMode blend) { blend_ = blend; }
    // The rendered text, or null while the label is empty.
    Texture2D* getTexture() const { return texture_; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

private:
    void rebuild();

    std::string text_;
    std::string fontName_;
    float fontSize_ = 12;  // points
    SDL_Color textColor_{255, 255, 255, 255};
    float dimWidth_ = 0, dimHeight_ = 0;  // points; 0 = unbounded
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    int outline_ = 0;
    SDL_Color outlineColor_{0, 0, 0, 255};
    int shadowX_ = 0, shadowY_ = 0;  // pixels, y down
    SDL_Color shadowColor_{0, 0, 0, 128};
    BlendMode blend_ = BlendMode::Normal;
    Texture2D* texture_ = nullptr;  // owned (one reference); null when empty
    bool ready_ = false;            // init done: setters rebuild from here on
};

}  // namespace engine
