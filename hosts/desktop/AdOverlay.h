// The desktop host's own layer over the game: the simulated banner strip,
// the interstitial and rewarded-video panels with their countdown, and
// alert toasts. It lives outside the game's scenes and is moved onto
// whichever scene is running, above everything; while an ad panel is up it
// swallows every touch, as a full-screen ad does on the phone.
#pragma once

#include <string>

#include "engine/2d/Node.h"
#include "engine/math/Geometry.h"

class DesktopToolkit;

namespace engine {
class EventListenerTouchOneByOne;
class Label;
class LayerColor;
}  // namespace engine

class AdOverlay : public engine::Node {
public:
    static AdOverlay* create(DesktopToolkit* toolkit);

    // Keeps the overlay on top of the running scene and mirrors the ad and
    // toast state; called once per frame before the director's frame.
    void sync();

private:
    bool initWithToolkit(DesktopToolkit* toolkit);
    void layout(const engine::Size& win);
    engine::Label* makeLabel(const std::string& text, float size);

    DesktopToolkit* m_toolkit = nullptr;     // not owned; outlives the overlay
    engine::LayerColor* m_banner = nullptr;  // the banner strip
    engine::Label* m_bannerText = nullptr;
    engine::LayerColor* m_panel = nullptr;  // full-screen ad panel
    engine::Label* m_panelTitle = nullptr;
    engine::Label* m_panelCountdown = nullptr;
    engine::Label* m_toast = nullptr;  // newest alert
    engine::LayerColor* m_toastBack = nullptr;
    engine::EventListenerTouchOneByOne* m_blocker = nullptr;  // swallows touches under a panel
    engine::Size m_laidOutFor;  // window size the children were placed for
};
