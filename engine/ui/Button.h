// A push button: normal, pressed and disabled pictures (files or sheet
// frames), the pressed picture shown while a touch is held on it (a darker
// normal picture when there is none, and a small zoom when the pressed
// action is enabled), a click when the touch is released inside, and an
// optional title label centred on it. Content size = the normal picture.
#pragma once

#include <string>

#include "engine/2d/FontFallback.h"
#include "engine/ui/Widget.h"

namespace engine {

class Label;
class Sprite;

namespace ui {

class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normalImage, const std::string& selectedImage = "",
                          const std::string& disableImage = "",
                          TextureResType texType = TextureResType::LOCAL);

    bool init() override;
    void loadTextures(const std::string& normal, const std::string& selected,
                      const std::string& disabled, TextureResType texType = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& file, TextureResType texType = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& file,
                            TextureResType texType = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& file,
                             TextureResType texType = TextureResType::LOCAL);

    void setPressedActionEnabled(bool enabled) { pressedActionEnabled_ = enabled; }
    bool isPressedActionEnabled() const { return pressedActionEnabled_; }
    // Extra scale while pressed with the pressed action (0.1 = 10 % larger).
    void setZoomScale(float scale) { zoomScale_ = scale; }
    float getZoomScale() const { return zoomScale_; }

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return titleFontSize_; }
    void setTitleFontName(const std::string& font);
    const std::string& getTitleFontName() const { return titleFontName_; }
    void setTitleAlignment(TextHAlignment h);
    // The title label (made on first use).
    Label* getTitleRenderer();

    Sprite* getRendererNormal() const { return normal_; }
    Sprite* getRendererClicked() const { return pressed_; }
    Sprite* getRendererDisabled() const { return disabled_; }

protected:
    void onPressStateChanged(bool pressed) override;
    void onBrightChanged() override;

private:
    Sprite* makePicture(const std::string& file, TextureResType texType);
    void replacePicture(Sprite*& slot, const std::string& file, TextureResType texType);
    void updateLook();
    void layoutChildren();

    Sprite* normal_ = nullptr;  // children; null until loaded
    Sprite* pressed_ = nullptr;
    Sprite* disabled_ = nullptr;
    Label* title_ = nullptr;  // child; null until a title is set
    bool pressedActionEnabled_ = false;
    float zoomScale_ = 0.1f;
    float baseScaleX_ = 1, baseScaleY_ = 1;  // scale before the press zoom
    bool zoomed_ = false;
    std::string titleFontName_;
    float titleFontSize_ = 24;
};

}  // namespace ui
}  // namespace engine
