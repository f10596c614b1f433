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

    void setPressedActionEnabled(bool enabled) { m_pressedActionEnabled = enabled; }
    bool isPressedActionEnabled() const { return m_pressedActionEnabled; }
    // Extra scale while pressed with the pressed action (0.1 = 10 % larger).
    void setZoomScale(float scale) { m_zoomScale = scale; }
    float getZoomScale() const { return m_zoomScale; }

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return m_titleFontSize; }
    void setTitleFontName(const std::string& font);
    const std::string& getTitleFontName() const { return m_titleFontName; }
    void setTitleAlignment(TextHAlignment h);
    // The title label (made on first use).
    Label* getTitleRenderer();

    Sprite* getRendererNormal() const { return m_normal; }
    Sprite* getRendererClicked() const { return m_pressed; }
    Sprite* getRendererDisabled() const { return m_disabled; }

protected:
    void onPressStateChanged(bool pressed) override;
    void onBrightChanged() override;

private:
    Sprite* makePicture(const std::string& file, TextureResType texType);
    void replacePicture(Sprite*& slot, const std::string& file, TextureResType texType);
    void updateLook();
    void layoutChildren();

    Sprite* m_normal = nullptr;  // children; null until loaded
    Sprite* m_pressed = nullptr;
    Sprite* m_disabled = nullptr;
    Label* m_title = nullptr;  // child; null until a title is set
    bool m_pressedActionEnabled = false;
    float m_zoomScale = 0.1f;
    float m_baseScaleX = 1, m_baseScaleY = 1;  // scale before the press zoom
    bool m_zoomed = false;
    std::string m_titleFontName;
    float m_titleFontSize = 24;
};

}  // namespace ui
}  // namespace engine
