// Button: its three pictures, the pressed look and the title label.
#include "engine/ui/Button.h"

#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"

namespace engine {
namespace ui {

namespace {
// Stacks up to three pictures at the button's centre, with a title label above them, and picks the
// visible one from the bright and highlighted flags. Loading a picture replaces its sprite,
// re-centres the children and ends in updateLook(), which press and bright changes also call. The
// label is made on first need by getTitleRenderer(), which the title setters go through.
const Color3B kPressedTint(180, 180, 180);  // darkens the normal picture when no pressed one exists
}

Button* Button::create() {
    auto* button = new Button();
    button->init();
    button->autorelease();
    return button;
}

Button* Button::create(const std::string& normalImage, const std::string& selectedImage,
                       const std::string& disableImage, TextureResType texType) {
    auto* button = new Button();
    button->init();
    button->loadTextures(normalImage, selectedImage, disableImage, texType);
    button->autorelease();
    return button;
}

bool Button::init() {
    if (!Widget::init()) {
        return false;
    }
    // Pictures and title are child nodes, so the button's own opacity and colour reach them by
    // cascading.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

Sprite* Button::makePicture(const std::string& file, TextureResType texType) {
    if (file.empty()) {
        return nullptr;
    }
    return texType == TextureResType::PLIST ? Sprite::createWithSpriteFrameName(file)
                                            : Sprite::create(file);
}

void Button::replacePicture(Sprite*& slot, const std::string& file, TextureResType texType) {
    // The slot is a reference to the member itself. It is cleared at once because no reference to
    // the sprite is held here, so removing it from the parent may free it.
    if (slot) {
        slot->removeFromParent();
        slot = nullptr;
    }
    slot = makePicture(file, texType);
    if (slot) {
        addChild(slot, -1);
    }
}

void Button::loadTextures(const std::string& normal, const std::string& selected,
                          const std::string& disabled, TextureResType texType) {
    loadTextureNormal(normal, texType);
    loadTexturePressed(selected, texType);
    loadTextureDisabled(disabled, texType);
}

void Button::loadTextureNormal(const std::string& file, TextureResType texType) {
    replacePicture(m_normal, file, texType);
    // The normal picture alone decides the button's size, 0 x 0 without one. This must precede
    // layoutChildren(), which derives the centre from it: a 100 x 40 picture puts the children at
    // (50, 20).
    setContentSize(m_normal ? m_normal->getContentSize() : Size(0, 0));
    layoutChildren();
    updateLook();
}

void Button::loadTexturePressed(const std::string& file, TextureResType texType) {
    replacePicture(m_pressed, file, texType);
    layoutChildren();
    updateLook();
}

void Button::loadTextureDisabled(const std::string& file, TextureResType texType) {
    replacePicture(m_disabled, file, texType);
    layoutChildren();
    updateLook();
}

void Button::layoutChildren() {
    const Size& size = getContentSize();
    Vec2 centre(size.width / 2, size.height / 2);
    for (Sprite* s : {m_normal, m_pressed, m_disabled}) {
        if (s) {
            s->setPosition(centre);
        }
    }
    if (m_title) {
        m_title->setPosition(centre);
    }
}

void Button::updateLook() {
    // A state without its own picture falls back to the normal one, so a button that is not bright
    // and has no disabled picture still shows.
    bool showDisabled = !m_bright && m_disabled;
    bool showPressed = m_bright && m_highlighted && m_pressed;
    if (m_normal) {
        m_normal->setVisible(!showDisabled && !showPressed);
        // The tint stands in for a missing pressed picture, unless the zoom already marks the
        // press. White takes it off again on release.
        m_normal->setColor(m_bright && m_highlighted && !m_pressed && !m_pressedActionEnabled
                               ? kPressedTint
                               : Color3B::WHITE);
    }
    if (m_pressed) {
        m_pressed->setVisible(showPressed);
    }
    if (m_disabled) {
        m_disabled->setVisible(showDisabled);
    }
}

void Button::onPressStateChanged(bool pressed) {
    updateLook();
    if (!m_pressedActionEnabled) {
        return;
    }
    // m_zoomed keeps a repeated press from taking the enlarged scale as the base. With scale 1 and
    // m_zoomScale 0.1, a press gives 1.1 and the release returns to exactly 1.
    if (pressed && !m_zoomed) {
        m_baseScaleX = getScaleX();
        m_baseScaleY = getScaleY();
        setScale(m_baseScaleX * (1 + m_zoomScale), m_baseScaleY * (1 + m_zoomScale));
        m_zoomed = true;
    } else if (!pressed && m_zoomed) {
        setScale(m_baseScaleX, m_baseScaleY);
        m_zoomed = false;
    }
}

void Button::onBrightChanged() {
    updateLook();
}

Label* Button::getTitleRenderer() {
    if (!m_title) {
        m_title = Label::createWithTTF("", m_titleFontName, m_titleFontSize);
        m_title->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
        addChild(m_title, 1);
        layoutChildren();
    }
    return m_title;
}

void Button::setTitleText(const std::string& text) {
    getTitleRenderer()->setString(text);
}

std::string Button::getTitleText() const {
    // Reading the title does not create the label, unlike the setters.
    return m_title ? m_title->getString() : "";
}

void Button::setTitleColor(const Color3B& color) {
    getTitleRenderer()->setTextColor(Color4B(color.r, color.g, color.b, 255));
}

Color3B Button::getTitleColor() const {
    if (!m_title) {
        return Color3B::WHITE;
    }
    Color4B c = m_title->getTextColor();
    return Color3B(c.r, c.g, c.b);
}

void Button::setTitleFontSize(float size) {
    // Stored first, so that a label created by the next call already starts with this size.
    m_titleFontSize = size;
    getTitleRenderer()->setFontSize(size);
}

void Button::setTitleFontName(const std::string& font) {
    m_titleFontName = font;
    getTitleRenderer()->setFontName(font);
}

void Button::setTitleAlignment(TextHAlignment h) {
    getTitleRenderer()->setAlignment(h);
}

}  // namespace ui
}  // namespace engine
