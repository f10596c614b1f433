// The game's standard button: a picture that calls a function when tapped,
// with press feedback (grey, shrink or grow), a touch area that can be larger
// or smaller than the picture, and tap cancelling when the finger leaves the
// area or drags along the scrolling axis. Relies on the engine's sprite,
// touch dispatch, scheduler and actions; main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/2d/Sprite.h"

namespace engine {
class EventListenerTouchOneByOne;
class Touch;
class Event;
}  // namespace engine

// Press feedback of a MySprite.
enum EClickEffect : int32_t {
    CLICK_EFFECT_NONE = 0,    // nothing
    CLICK_EFFECT_GRAY = 1,    // grey while pressed; the tap fires on release
    CLICK_EFFECT_SHRINK = 2,  // 0.95 of the scale while pressed; fires 0.05 s after release
    CLICK_EFFECT_GROW = 3,    // 1.05 of the scale while pressed; fires 0.05 s after release
};

class MySprite : public engine::Sprite {
public:
    // Receives the tapped sprite.
    using ClickCallback = std::function<void(engine::Ref*)>;

    // From a picture file; null when the picture is missing.
    static MySprite* create(const std::string& fileName, const ClickCallback& callback,
                            EClickEffect effect);
    // From a frame of a loaded sprite sheet; null when there is no such frame.
    static MySprite* createWithSpriteFrameName(const std::string& frameName,
                                               const ClickCallback& callback, EClickEffect effect);

    ~MySprite() override;

    // Initialise from a picture file / sheet frame: the touch area becomes the
    // content size and the listener will swallow. False when it is missing.
    virtual bool initWithFile(const char* fileName);
    virtual EClickEffect getClickEffect() const { return m_clickEffect; }
    virtual void setClickEffect(EClickEffect effect) { m_clickEffect = effect; }
    virtual bool getIsClickFinished() const { return m_isClickFinished; }
    virtual void setIsClickFinished(bool finished) { m_isClickFinished = finished; }
    virtual engine::Size getTouchAreaSize() const { return m_touchAreaSize; }
    virtual void setTouchAreaSize(engine::Size size) { m_touchAreaSize = size; }
    virtual bool getIsSwallowVertical() const { return m_isSwallowVertical; }
    virtual void setIsSwallowVertical(bool vertical) { m_isSwallowVertical = vertical; }
    virtual bool getIsOnlyOnceClick() const { return m_isOnlyOnceClick; }
    virtual void setIsOnlyOnceClick(bool once) { m_isOnlyOnceClick = once; }

    bool initFrameName(const std::string& frameName);
    // Centre anchor, stores the callback, enables the sprite.
    void initWithCallback(const ClickCallback& callback);

    // Touch area = content size × f (both axes), or × fx and × fy.
    void setTouchAreaSizeScale(float f);
    void setTouchAreaSizeScale(float fx, float fy);
    // Whether accepted touches are kept from the listeners below; applied to
    // the live listener at once.
    void setIsSwallowTouch(bool swallow);

    void setEnabled(bool enabled) { m_isEnabled = enabled; }
    bool isEnabled() const { return m_isEnabled; }
    // Shows or hides the sprite and enables or disables it to match.
    void setVisible(bool visible) override;

    // The delayed tap: calls the callback if the sprite is still enabled.
    void activate(float dt);
    // Undoes the press effect.
    void restoreOrigin();

    void onEnter() override;
    void onExit() override;

protected:
    MySprite() = default;

private:
    bool isInTouchArea(const engine::Vec2& worldPoint) const;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    void applyPressEffect();
    void cancelTouch();

    EClickEffect m_clickEffect = CLICK_EFFECT_NONE;
    bool m_isClickFinished = false;   // stored only
    engine::Size m_touchAreaSize;     // points, centred on the content
    bool m_isSwallowVertical = true;  // true: vertical drags cancel; false: horizontal ones
    bool m_isOnlyOnceClick = false;   // true: no touch is taken after the first tap
    bool m_isEnabled = false;         // true once initialised; follows setVisible
    bool m_isTouchCancelled = false;  // the current touch left the area or dragged too far
    float m_originScale = 1.0f;       // scale before a shrink or grow press
    engine::Vec2 m_touchStart;        // where the current touch began, own coordinates
    bool m_isSwallowTouch = false;    // true after initialisation
    ClickCallback m_callback;
    engine::EventListenerTouchOneByOne* m_listener = nullptr;  // retained; null off stage
    int m_clickCount = 0;
    int m_heldTouchId = -1;  // the touch being pressed; -1 = none (one press at a time)
};

// A MySprite from a sheet frame of that name, else from the picture file;
// null for an empty name or a missing picture. The sprite is named name.
MySprite* qel_CreateMySprite(const std::string& name, const MySprite::ClickCallback& callback,
                             EClickEffect effect);
