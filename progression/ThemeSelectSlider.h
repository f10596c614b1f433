// The strip of colour swatches shown before a run: one touchable swatch per
// theme of the theme list, 82 points apart and centred on the window, with a
// marker over the current theme. Tapping another swatch plays the click,
// moves the marker, calls the theme callback (the game scene makes the theme
// current and repaints) and sends "theme_select_<colour>". Relies on the
// theme manager, MySprite, the song manager's click and the platform delegate.
#pragma once

#include <functional>

#include "engine/2d/Node.h"
#include "progression/ThemeModel.h"

namespace engine {
class Sprite;
}  // namespace engine

class ThemeSelectSlider : public engine::Node {
public:
    // Points between the centres of two swatches.
    static constexpr float kSwatchSpacing = 82;

    // A new, auto-released strip, or null.
    static ThemeSelectSlider* create();

    bool init() override;

    // Called with the chosen theme's type.
    void setOnThemeSliderCallback(const std::function<void(THEME_TYPE)>& callback) {
        m_themeCallback = callback;
    }
    // Shows or hides the strip's background picture.
    void setBgVisible(bool visible);
    // The swatches' tap: a swatch of another theme than the current one chooses it.
    void onColorClicked(engine::Ref* sender);

protected:
    ThemeSelectSlider() = default;

private:
    engine::Sprite* m_bg = nullptr;                   // child at z -1
    engine::Sprite* m_status = nullptr;               // child at z 1, over the current swatch
    std::function<void(THEME_TYPE)> m_themeCallback;  // may be empty
};
