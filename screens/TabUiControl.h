// The home scene's tab bar at the bottom: the song list on the left half,
// the profile page on the right half. A tap that begins and ends on the same
// half activates it (a tap on the active half only clicks); a touch that
// crosses to the other half or leaves the bar does nothing at all.
// Relies on the engine's sprite and touch listener and the home sheet.
#pragma once

#include <functional>

#include "engine/2d/Sprite.h"
#include "engine/base/EventListener.h"

class TabUiControl : public engine::Sprite {
public:
    using TabCallback = std::function<void(int index)>;

    // The bar on tab 0, or null without its background frame.
    static TabUiControl* create();

    virtual int getActiveIndex() const { return m_activeIndex; }
    virtual void setActiveIndex(int index) { m_activeIndex = index; }

    // Stores index; for index >= 0 shows its highlight and reports it.
    void ActiveTab(int index, bool animated = false);
    void setTabCallback(const TabCallback& callback) { m_tabCallback = callback; }
    // Adds the touch listener on entering the stage (once); removes it on leaving.
    void initListener();
    void removeListener();

    void onEnter() override;
    void onExit() override;

private:
    TabUiControl() = default;
    ~TabUiControl() override;
    bool initControl();
    // 0 for the left half, 1 for the right, -1 outside the bar.
    int sideAt(const engine::Vec2& worldPoint) const;
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    void onTouchCancelled(engine::Touch* touch);

    engine::Sprite* m_leftHighlight = nullptr;   // child, shown on tab 0
    engine::Sprite* m_rightHighlight = nullptr;  // child, shown on any other tab
    int m_activeIndex = 0;
    TabCallback m_tabCallback;                                 // may be empty
    engine::EventListenerTouchOneByOne* m_listener = nullptr;  // retained; null off stage
    int m_pressedSide = 0;       // 0 left, 1 right, of the touch in progress
    bool m_isCancelled = false;  // the touch in progress no longer counts
};
