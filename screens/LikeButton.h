// The heart toggle of the song rows and the results screen: a sprite that
// shows one sheet frame while liked and another while not, flips on a tap
// and reports the new state. Its listener does not swallow touches, so a
// list under it still scrolls; a drag of more than 5 points cancels the tap.
// Relies on the engine's sprite and touch dispatch; main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/2d/Sprite.h"

namespace engine {
class EventListenerTouchOneByOne;
class Touch;
class Event;
}  // namespace engine

class LikeButton : public engine::Sprite {
public:
    // Receives the button and its new state.
    using IsLikeUpdateCallback = std::function<void(LikeButton*, bool)>;

    // Shows likeFrame when isLike, else likeDisableFrame; null when that
    // frame is not in a loaded sheet.
    static LikeButton* create(bool isLike, const std::string& likeFrame,
                              const std::string& likeDisableFrame);
    ~LikeButton() override;

    virtual std::string getLikeStr() const { return m_likeStr; }
    virtual void setLikeStr(const std::string& frame) { m_likeStr = frame; }
    virtual std::string getLikeDisableStr() const { return m_likeDisableStr; }
    virtual void setLikeDisableStr(const std::string& frame) { m_likeDisableStr = frame; }
    virtual bool getIsLike() const { return m_isLike; }
    virtual void setIsLike(bool like) { m_isLike = like; }

    // Sets the state and shows its frame.
    void updateIsLike(bool like);
    void setIsLikeUpdateCallback(const IsLikeUpdateCallback& callback) { m_callback = callback; }
    // Forwarded to the touch listener while there is one.
    void setSwallowTouches(bool swallow);

    // The listener exists only while the button is on the running scene.
    void initListener();
    void removeListener();
    void onEnter() override;
    void onExit() override;

private:
    LikeButton() = default;
    bool isInHitArea(const engine::Vec2& local) const;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    std::string m_likeStr;         // frame while liked
    std::string m_likeDisableStr;  // frame while not liked
    bool m_isLike = false;
    bool m_isCancelled = false;  // the touch in progress no longer counts
    engine::Vec2 m_touchStart;   // where it began, in the button's coordinates
    IsLikeUpdateCallback m_callback;
    engine::EventListenerTouchOneByOne* m_listener = nullptr;  // retained; null off stage
};
