// Label: style bookkeeping and its one textured quad.
#include "engine/2d/Label.h"

#include <cmath>

#include "engine/2d/Texture2D.h"
#include "engine/renderer/DrawHelpers.h"

namespace engine {

// Keeps a text with its style and turns it into a single texture that draw paints as one quad.
// Style setters store their value and call rebuild, which renders the whole text again through
// FontFallback and resizes the node to the result. Nothing is rendered until init has set ready_,
// so initialisation comes first. The text colour is part of the rendered texture, while the node's
// displayed colour and opacity are applied at draw time and need no rebuild.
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

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                        const Size& dimensions, TextHAlignment hAlignment,
                        TextVAlignment vAlignment) {
    // Has to run before ready_ is lowered, because init() raises that flag itself.
    if (!init()) return false;
    ready_ = false;  // one rebuild at the end, not one per setting
    fontName_ = fontFile;
    fontSize_ = fontSize;
    // Negative sizes become 0, so Size(-5, 40) gives no wrap width and a box 40 high.
    dimWidth_ = std::max(0.0f, dimensions.width);
    dimHeight_ = std::max(0.0f, dimensions.height);
    hAlign_ = hAlignment;
    vAlign_ = vAlignment;
    text_ = text;
    ready_ = true;
    rebuild();
    return true;
}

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
    if (texture_) texture_->release();
}

bool Label::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // No texture is built here: a label from create() has none until a setter runs rebuild with a
    // text to show.
    ready_ = true;
    return true;
}

int Label::getStringLength() const {
    int count = 0;
    // Counts UTF-8 characters by skipping continuation bytes, which have the form 10xxxxxx. The
    // two bytes C3 A9 count as one: C3 is a lead byte, A9 masks to 80 and is skipped.
    for (unsigned char c : text_)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

void Label::setString(const std::string& text) {
    // Setting the current text again costs only this comparison, not a new texture.
    if (text == text_) return;
    text_ = text;
    rebuild();
}

void Label::setTextColor(const Color4B& color) {
    SDL_Color c{color.r, color.g, color.b, color.a};
    if (c.r == textColor_.r && c.g == textColor_.g && c.b == textColor_.b && c.a == textColor_.a)
        return;
    textColor_ = c;
    rebuild();
}

Color4B Label::getTextColor() const {
    return Color4B(textColor_.r, textColor_.g, textColor_.b, textColor_.a);
}

// Changes font and size with one rebuild, where setFontName followed by setFontSize could take
// two. It rebuilds even if both values are unchanged.
void Label::setTTFConfig(const TTFConfig& config) {
    fontName_ = config.fontFilePath;
    fontSize_ = config.fontSize;
    rebuild();
}

TTFConfig Label::getTTFConfig() const {
    return TTFConfig(fontName_, fontSize_);
}

void Label::setFontName(const std::string& font) {
    if (font == fontName_) return;
    fontName_ = font;
    rebuild();
}

void Label::setFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    rebuild();
}

void Label::setDimensions(float width, float height) {
    dimWidth_ = std::max(0.0f, width);
    dimHeight_ = std::max(0.0f, height);
    rebuild();
}

void Label::setAlignment(TextHAlignment h) {
    setAlignment(h, vAlign_);
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == hAlign_ && v == vAlign_) return;
    hAlign_ = h;
    vAlign_ = v;
    rebuild();
}

void Label::enableOutline(const Color4B& color, int size) {
    outline_ = std::max(0, size);
    outlineColor_ = {color.r, color.g, color.b, color.a};
    rebuild();
}

void Label::enableShadow(const Color4B& color, const Size& offset, int) {
    shadowColor_ = {color.r, color.g, color.b, color.a};
    shadowX_ = static_cast<int>(std::lround(offset.width));
    // The offset arrives with y up and is stored with y down, hence the minus: Size(2, -2) becomes
    // shadowX_ 2 and shadowY_ 2.
    shadowY_ = static_cast<int>(std::lround(-offset.height));
    rebuild();
}

void Label::disableEffect() {
    outline_ = 0;
    shadowX_ = shadowY_ = 0;
    rebuild();
}

void Label::rebuild() {
    if (!ready_) return;
    // The old texture goes first, so a text that gives no surface leaves the label empty instead
    // of showing outdated glyphs.
    if (texture_) {
        texture_->release();
        texture_ = nullptr;
    }
    TextStyle style;
    style.fontFile = fontName_;
    // Rounds to a whole size of at least 1: 12.5 gives 13, while 0.3 rounds to 0 and is raised to
    // 1.
    style.fontSize = std::max(1, static_cast<int>(std::lround(fontSize_)));
    style.color = textColor_;
    style.maxWidth = static_cast<int>(std::lround(dimWidth_));
    style.maxHeight = static_cast<int>(std::lround(dimHeight_));
    style.hAlign = hAlign_;
    style.vAlign = vAlign_;
    style.outline = outline_;
    style.outlineColor = outlineColor_;
    style.shadowX = shadowX_;
    style.shadowY = shadowY_;
    style.shadowColor = shadowColor_;
    SDL_Surface* surface =
        text_.empty() ? nullptr : FontFallback::getInstance()->renderText(text_, style);
    if (surface) {
        texture_ = new Texture2D();
        texture_->initWithSurface(surface);
        // The node takes the size of the rendered picture, so its anchor offset and bounding box
        // follow each new text.
        setContentSize(texture_->getContentSize());
    } else {
        // Empty text still keeps a bounded box.
        setContentSize(Size(dimWidth_, dimHeight_));
    }
}

void Label::draw(Renderer* renderer, const AffineTransform& transform, uint32_t) {
    if (!texture_) return;
    Size size = texture_->getContentSize();
    Color3B color = getDisplayedColor();
    const uint8_t rgba[4] = {color.r, color.g, color.b, getDisplayedOpacity()};
    emitRect(renderer, transform, texture_, 0, 0, size.width, size.height, nullptr, rgba, blend_);
}

}  // namespace engine
