// Button: its three pictures, the pressed look and the title label.
#include "engine/ui/Button.h"

#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"

namespace engine {
namespace ui {

namespace {
// Keeps up to three picture children and one title child, and works out which picture shows from
// the bright and highlighted flags and from which pictures are loaded. Each load goes through
// replacePicture, then layoutChildren and updateLook, so a picture swapped in during a press gets
// its place and visibility at once. Widget changes its flags first and then calls
// onPressStateChanged or onBrightChanged, which lead back to updateLook. The title label is built
// the first time getTitleRenderer runs, which every title setter does.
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
    if (!Widget::init()) return false;
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

Sprite* Button::makePicture(const std::string& file, TextureResType texType) {
    if (file.empty()) return nullptr;
    return texType == TextureResType::PLIST ? Sprite::createWithSpriteFrameName(file)
                                            : Sprite::create(file);
}

void Button::replacePicture(Sprite*& slot, const std::string& file, TextureResType texType) {
    if (slot) {
        // The slot is a plain pointer to a child, so it is cleared together with the removal. An
        // empty file name then leaves it null.
        slot->removeFromParent();
        slot = nullptr;
    }
    slot = makePicture(file, texType);
    // Order -1 puts the pictures beneath the title, which is added at 1.
    if (slot) addChild(slot, -1);
}

void Button::loadTextures(const std::string& normal, const std::string& selected,
                          const std::string& disabled, TextureResType texType) {
    loadTextureNormal(normal, texType);
    loadTexturePressed(selected, texType);
    loadTextureDisabled(disabled, texType);
}

void Button::loadTextureNormal(const std::string& file, TextureResType texType) {
    replacePicture(normal_, file, texType);
    // Clearing the normal picture shrinks the button to 0 x 0 even when the other pictures are
    // loaded. The layout must come after this line, because it reads the new size to find the
    // centre.
    setContentSize(normal_ ? normal_->getContentSize() : Size(0, 0));
    layoutChildren();
    updateLook();
}

void Button::loadTexturePressed(const std::string& file, TextureResType texType) {
    replacePicture(pressed_, file, texType);
    layoutChildren();
    updateLook();
}

void Button::loadTextureDisabled(const std::string& file, TextureResType texType) {
    replacePicture(disabled_, file, texType);
    layoutChildren();
    updateLook();
}

void Button::layoutChildren() {
    const Size& size = getContentSize();
    Vec2 centre(size.width / 2, size.height / 2);
    for (Sprite* s : {normal_, pressed_, disabled_})
        if (s) s->setPosition(centre);
    if (title_) title_->setPosition(centre);
}

void Button::updateLook() {
    bool showDisabled = !bright_ && disabled_;
    bool showPressed = bright_ && highlighted_ && pressed_;
    // Without a disabled picture the normal one stays visible when the button is not bright. Held
    // with no pressed picture, it is tinted to 180/255, about 71 percent, unless the pressed
    // action is on.
    if (normal_) {
        normal_->setVisible(!showDisabled && !showPressed);
        normal_->setColor(bright_ && highlighted_ && !pressed_ && !pressedActionEnabled_
                              ? kPressedTint
                              : Color3B::WHITE);
    }
    if (pressed_) pressed_->setVisible(showPressed);
    if (disabled_) disabled_->setVisible(showDisabled);
}

void Button::onPressStateChanged(bool pressed) {
    updateLook();
    if (!pressedActionEnabled_) return;
    // The base scale is recorded only while not zoomed, so it can't be an already enlarged one.
    // From scale 1 with zoomScale_ 0.1 the button grows to 1.1 and returns to exactly 1.
    if (pressed && !zoomed_) {
        baseScaleX_ = getScaleX();
        baseScaleY_ = getScaleY();
        setScale(baseScaleX_ * (1 + zoomScale_), baseScaleY_ * (1 + zoomScale_));
        zoomed_ = true;
    } else if (!pressed && zoomed_) {
        setScale(baseScaleX_, baseScaleY_);
        zoomed_ = false;
    }
}

void Button::onBrightChanged() {
    updateLook();
}

Label* Button::getTitleRenderer() {
    if (!title_) {
        title_ = Label::createWithTTF("", titleFontName_, titleFontSize_);
        title_->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
        addChild(title_, 1);
        layoutChildren();
    }
    return title_;
}

void Button::setTitleText(const std::string& text) {
    getTitleRenderer()->setString(text);
}

std::string Button::getTitleText() const {
    return title_ ? title_->getString() : "";
}

void Button::setTitleColor(const Color3B& color) {
    getTitleRenderer()->setTextColor(Color4B(color.r, color.g, color.b, 255));
}

Color3B Button::getTitleColor() const {
    if (!title_) return Color3B::WHITE;
    Color4B c = title_->getTextColor();
    return Color3B(c.r, c.g, c.b);
}

void Button::setTitleFontSize(float size) {
    // Stored first, so a label that is built by the next line already starts with the new size.
    titleFontSize_ = size;
    getTitleRenderer()->setFontSize(size);
}

void Button::setTitleFontName(const std::string& font) {
    titleFontName_ = font;
    getTitleRenderer()->setFontName(font);
}

void Button::setTitleAlignment(TextHAlignment h) {
    getTitleRenderer()->setAlignment(h);
}

}  // namespace ui
}  // namespace engine
