// Drawing of the simulated ads and toasts.
#include "hosts/desktop/AdOverlay.h"

#include <cmath>
#include <cstdio>

#include "engine/2d/Label.h"
#include "engine/2d/Layer.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Event.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListener.h"
#include "engine/base/Touch.h"
#include "hosts/desktop/DesktopToolkit.h"

namespace {

// Builds a banner strip, a full-window ad panel and a toast strip once, then on each sync() shows,
// hides and places them from state held elsewhere: the simulator for ads, the toolkit for toasts.
// The nodes start with provisional sizes, and layout() gives them real ones when the window size
// differs from the last one used. Nothing here changes ad state; the touch listener asks the
// simulator directly instead of looking at the panel's visibility.
constexpr int kOverlayZ = 1 << 30;    // above every scene child
constexpr float kBannerHeight = 100;  // points (a 720-wide design)
const char* const kFont = "fonts/arial.ttf";

}  // namespace

AdOverlay* AdOverlay::create(DesktopToolkit* toolkit) {
    auto* overlay = new AdOverlay();
    // Before autorelease() nothing else holds the new object, so a failed init has to delete it
    // here.
    if (!overlay->initWithToolkit(toolkit)) {
        delete overlay;
        return nullptr;
    }
    overlay->autorelease();
    return overlay;
}

engine::Label* AdOverlay::makeLabel(const std::string& text, float size) {
    return engine::Label::createWithTTF(text, kFont, size);
}

bool AdOverlay::initWithToolkit(DesktopToolkit* toolkit) {
    if (!engine::Node::init()) {
        return false;
    }
    m_toolkit = toolkit;
    setName("HostOverlay");

    m_banner = engine::LayerColor::create(engine::Color4B(250, 246, 236, 240), 720, kBannerHeight);
    m_banner->setName("banner");
    addChild(m_banner);
    m_bannerText = makeLabel("Corvelle · banner ad (simulated)", 26);
    // A label may come back null. Each later use is guarded too, so the strips and the panel still
    // work without their text.
    if (m_bannerText) {
        m_bannerText->setTextColor(engine::Color4B(60, 60, 70, 255));
        m_banner->addChild(m_bannerText);
    }

    m_panel = engine::LayerColor::create(engine::Color4B(10, 12, 24, 220));
    m_panel->setName("adPanel");
    addChild(m_panel);
    m_panelTitle = makeLabel("", 40);
    m_panelCountdown = makeLabel("", 96);
    if (m_panelTitle) {
        m_panel->addChild(m_panelTitle);
    }
    if (m_panelCountdown) {
        m_panel->addChild(m_panelCountdown);
    }

    m_toastBack = engine::LayerColor::create(engine::Color4B(30, 30, 36, 210), 640, 90);
    m_toastBack->setName("toast");
    addChild(m_toastBack);
    m_toast = makeLabel("", 28);
    if (m_toast) {
        m_toastBack->addChild(m_toast);
    }

    m_blocker = engine::EventListenerTouchOneByOne::create();
    m_blocker->setSwallowTouches(true);
    // Returning true claims the touch, and with swallowing on it goes no further. Returning false
    // lets it pass to the game. Asking the simulator makes the block start with the ad, even
    // before the next sync() shows the panel.
    m_blocker->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        AdSimulator* ads = m_toolkit->ads();
        return ads != nullptr && ads->overlay() != AdSimulator::Overlay::None;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        m_blocker, -1000);
    return true;
}

// Children are placed relative to their parent, so the toast label sits at 0.44 of the window
// width, half of its 0.88-wide strip. The strip starts at 0.06, which leaves equal margins: for a
// 720-wide window, x is 43.2 and the width 633.6.
void AdOverlay::layout(const engine::Size& win) {
    m_laidOutFor = win;
    m_banner->setContentSize(engine::Size(win.width, kBannerHeight));
    if (m_bannerText) {
        m_bannerText->setPosition(win.width / 2, kBannerHeight / 2);
    }
    m_panel->setContentSize(win);
    if (m_panelTitle) {
        m_panelTitle->setPosition(win.width / 2, win.height * 0.62f);
    }
    if (m_panelCountdown) {
        m_panelCountdown->setPosition(win.width / 2, win.height * 0.48f);
    }
    m_toastBack->setContentSize(engine::Size(win.width * 0.88f, 90));
    m_toastBack->setPosition(win.width * 0.06f, win.height * 0.18f);
    if (m_toast) {
        m_toast->setPosition(win.width * 0.44f, 45);
    }
}

void AdOverlay::sync() {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    if (scene != nullptr && getParent() != scene) {
        // Removal drops the old parent's reference, so the extra retain keeps the overlay alive
        // until the new scene holds it. Passing false moves the node without cleaning it up.
        retain();
        removeFromParentAndCleanup(false);
        scene->addChild(this, kOverlayZ);
        release();
    }
    const engine::Size win = director->getWinSize();
    if (win.width != m_laidOutFor.width || win.height != m_laidOutFor.height) {
        layout(win);
    }

    AdSimulator* ads = m_toolkit->ads();
    const bool bannerUp = ads != nullptr && ads->isBannerOnScreen();
    m_banner->setVisible(bannerUp);
    if (bannerUp) {
        // Set on every sync because the game can switch edges while the banner is up. At a window
        // height of 1280 the top position is 1180.
        m_banner->setPositionY(ads->isBannerAtTop() ? win.height - kBannerHeight : 0);
    }

    const AdSimulator::Overlay panel = ads ? ads->overlay() : AdSimulator::Overlay::None;
    m_panel->setVisible(panel != AdSimulator::Overlay::None);
    if (panel != AdSimulator::Overlay::None) {
        if (m_panelTitle) {
            m_panelTitle->setString(panel == AdSimulator::Overlay::Interstitial
                                        ? "Advertisement (simulated)"
                                        : "Rewarded video (simulated)");
        }
        if (m_panelCountdown) {
            char text[16];
            // Rounded up, so 1.2 seconds left reads 2 and the last second reads 1, not 0.
            std::snprintf(text, sizeof text, "%d",
                          static_cast<int>(std::ceil(ads->overlayRemaining())));
            m_panelCountdown->setString(text);
        }
    }

    const auto& toasts = m_toolkit->toasts();
    m_toastBack->setVisible(!toasts.empty());
    if (!toasts.empty() && m_toast) {
        m_toast->setString(toasts.back().text);
    }
}
