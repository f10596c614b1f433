// Label: style bookkeeping and its one textured quad.
#include "engine/2d/Label.h"

#include <cmath>

#include "engine/2d/Texture2D.h"
#include "engine/renderer/DrawHelpers.h"

namespace engine {

// The label starts with no text and no texture; init() has enabled rebuilding, so the first setter
// that changes its text renders it.
Label* Label::create() {
    auto* label = new Label();
    label->init();
    label->autorelease();
    return label;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment) {
    auto* label = new Label();
    label->initWithTTF(text, fontFile, fontSize, dimensions, hAlignment, vAlignment);
    label->autorelease();
    return label;
}

// Fills the fields directly instead of through the setters, then renders once. The result reports
// only whether init() worked: a text that could not be rendered still returns true and leaves no
// texture.
bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                        const Size& dimensions, TextHAlignment hAlignment,
                        TextVAlignment vAlignment) {
    if (!init()) {
        return false;
    }
    m_ready = false;  // one rebuild at the end, not one per setting
    m_fontName = fontFile;
    m_fontSize = fontSize;
    // Negative sizes become 0, which stands for unbounded.
    m_dimWidth = std::max(0.0f, dimensions.width);
    m_dimHeight = std::max(0.0f, dimensions.height);
    m_hAlign = hAlignment;
    m_vAlign = vAlignment;
    m_text = text;
    m_ready = true;
    rebuild();
    return true;
}

// Only the width is bounded: the height of 0 lets the box grow with the lines, and a maxLineWidth
// of 0 turns wrapping off.
Label* Label::createWithTTF(const TTFConfig& config, const std::string& text,
                            TextHAlignment hAlignment, int maxLineWidth) {
    return createWithTTF(text, config.fontFilePath, config.fontSize,
                         Size(static_cast<float>(maxLineWidth), 0), hAlignment,
                         TextVAlignment::TOP);
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment) {
    return createWithTTF(text, font, fontSize, dimensions, hAlignment, vAlignment);
}

Label::~Label() {
    if (m_texture) {
        m_texture->release();
    }
}

// Enables rebuilding but does not render. Before this, setters only store their values, because
// rebuild() returns at once.
bool Label::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    m_ready = true;
    return true;
}

// Counts UTF-8 code points, not bytes, by skipping continuation bytes (10xxxxxx). "aé" is the
// three bytes 61 C3 A9 and counts as 2.
int Label::getStringLength() const {
    int count = 0;
    for (unsigned char c : m_text) {
        if ((c & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

void Label::setString(const std::string& text) {
    // Rendering text and making a texture is costly, so setting the same string again, as a
    // per-frame update may do, stops here.
    if (text == m_text) {
        return;
    }
    m_text = text;
    rebuild();
}

// This colour is rendered into the texture, so a change means a new render. The node's colour and
// opacity are applied in draw() instead and need none.
void Label::setTextColor(const Color4B& color) {
    SDL_Color c{color.r, color.g, color.b, color.a};
    if (c.r == m_textColor.r && c.g == m_textColor.g && c.b == m_textColor.b &&
        c.a == m_textColor.a) {
        return;
    }
    m_textColor = c;
    rebuild();
}

Color4B Label::getTextColor() const {
    return Color4B(m_textColor.r, m_textColor.g, m_textColor.b, m_textColor.a);
}

// Renders again even when the config is unchanged, unlike setFontName() and setFontSize().
void Label::setTTFConfig(const TTFConfig& config) {
    m_fontName = config.fontFilePath;
    m_fontSize = config.fontSize;
    rebuild();
}

TTFConfig Label::getTTFConfig() const {
    return TTFConfig(m_fontName, m_fontSize);
}

void Label::setFontName(const std::string& font) {
    if (font == m_fontName) {
        return;
    }
    m_fontName = font;
    rebuild();
}

void Label::setFontSize(float size) {
    if (size == m_fontSize) {
        return;
    }
    m_fontSize = size;
    rebuild();
}

// Both the wrapping and the alignment box depend on these, so the text is laid out again on each
// call.
void Label::setDimensions(float width, float height) {
    m_dimWidth = std::max(0.0f, width);
    m_dimHeight = std::max(0.0f, height);
    rebuild();
}

void Label::setAlignment(TextHAlignment h) {
    setAlignment(h, m_vAlign);
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == m_hAlign && v == m_vAlign) {
        return;
    }
    m_hAlign = h;
    m_vAlign = v;
    rebuild();
}

void Label::enableOutline(const Color4B& color, int size) {
    // A size of 0 or less removes the outline.
    m_outline = std::max(0, size);
    m_outlineColor = {color.r, color.g, color.b, color.a};
    rebuild();
}

void Label::enableShadow(const Color4B& color, const Size& offset, int) {
    m_shadowColor = {color.r, color.g, color.b, color.a};
    m_shadowX = static_cast<int>(std::lround(offset.width));
    // Offsets come with y up while surface rows run down, hence the sign change: the default
    // offset (2, -2) is stored as 2, 2, right and below.
    m_shadowY = static_cast<int>(std::lround(-offset.height));
    rebuild();
}

// An outline of 0 and a shadow offset of 0, 0 are what TextStyle takes as none; the colours stay
// stored but unused.
void Label::disableEffect() {
    m_outline = 0;
    m_shadowX = m_shadowY = 0;
    rebuild();
}

// Every change of text or style ends here: the old texture is dropped, the fields are copied into
// a TextStyle, and the rendered surface becomes the new texture.
void Label::rebuild() {
    if (!m_ready) {
        return;
    }
    // The pointer is cleared because the new render may yield nothing; draw() and the destructor
    // would otherwise use a released texture.
    if (m_texture) {
        m_texture->release();
        m_texture = nullptr;
    }
    TextStyle style;
    style.fontFile = m_fontName;
    // Rounds to whole pixels with a floor of 1: 23.5 becomes 24, and 0.3 becomes 1 rather than 0.
    style.fontSize = std::max(1, static_cast<int>(std::lround(m_fontSize)));
    style.color = m_textColor;
    style.maxWidth = static_cast<int>(std::lround(m_dimWidth));
    style.maxHeight = static_cast<int>(std::lround(m_dimHeight));
    style.hAlign = m_hAlign;
    style.vAlign = m_vAlign;
    style.outline = m_outline;
    style.outlineColor = m_outlineColor;
    style.shadowX = m_shadowX;
    style.shadowY = m_shadowY;
    style.shadowColor = m_shadowColor;
    // Null comes back for empty text and also when no font of the chain opens; both take the else
    // branch below.
    SDL_Surface* surface =
        m_text.empty() ? nullptr : FontFallback::getInstance()->renderText(m_text, style);
    if (surface) {
        m_texture = new Texture2D();
        m_texture->initWithSurface(surface);
        // The node takes the size of the rendered picture, so the centred anchor follows the text
        // as it grows or shrinks.
        setContentSize(m_texture->getContentSize());
    } else {
        // Empty text still keeps a bounded box.
        setContentSize(Size(m_dimWidth, m_dimHeight));
    }
}

void Label::draw(Renderer* renderer, const AffineTransform& transform, uint32_t) {
    if (!m_texture) {
        return;
    }
    // The quad is sized from the texture, not from the node, so changing the node's content size
    // does not stretch the text.
    Size size = m_texture->getContentSize();
    Color3B color = getDisplayedColor();
    // These values multiply the texture's colours: white at full opacity shows the text, outline
    // and shadow as rendered, and any other colour tints all three.
    const uint8_t rgba[4] = {color.r, color.g, color.b, getDisplayedOpacity()};
    emitRect(renderer, transform, m_texture, 0, 0, size.width, size.height, nullptr, rgba, m_blend);
}

}  // namespace engine
