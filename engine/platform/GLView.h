// GLView: the surface the game is shown on. It keeps the frame size (window
// or screen pixels), the design resolution and the policy fitting one into
// the other; with SHOW_ALL the whole design area is visible, scaled by
// min(frameW/designW, frameH/designH) and centred, the rest letterboxed.
// Input arrives here in frame pixels (y down from the top, as windows report
// it) and leaves as touches and keys in design points (y up). The window and
// offscreen backends derive from it; the base class works headless.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"

namespace engine {

class Renderer;
class Touch;

enum class ResolutionPolicy {
    EXACT_FIT,     // stretch to the frame
    NO_BORDER,     // fill the frame, crop the overflow
    SHOW_ALL,      // everything visible, letterboxed
    FIXED_HEIGHT,  // design height kept, width from the frame's aspect
    FIXED_WIDTH,   // design width kept, height from the frame's aspect
    UNKNOWN,
};

struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

class GLView : public Ref {
public:
    // A headless view with the given frame size.
    static GLView* create(float frameWidth, float frameHeight);

    ~GLView() override;

    virtual bool isOpenGLReady() { return true; }
    // Reads pending window events and dispatches them (none when headless).
    virtual void pollEvents() {}
    // Waits up to `seconds` for window events and dispatches the first one
    // and every one pending with it; returns at once when one arrives.
    // False when none came in time. The headless view has none: it sleeps.
    virtual bool waitEvents(double seconds);
    // The display's frame interval in seconds (1 / its refresh rate); 0 when
    // unknown, as for headless views.
    virtual double getRefreshInterval() const { return 0.0; }
    // Shows the finished frame.
    virtual void swapBuffers() {}
    // Closes the surface.
    virtual void end() { m_ended = true; }
    virtual bool windowShouldClose() { return m_ended; }
    // The renderer that draws into this view (window and offscreen views);
    // null for the headless base view.
    virtual Renderer* getRenderer() const { return nullptr; }

    const Size& getFrameSize() const { return m_frameSize; }
    virtual void setFrameSize(float width, float height);
    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design resolution in effect (FIXED_WIDTH/HEIGHT adjust one side to the frame).
    const Size& getDesignResolutionSize() const { return m_effectiveDesignSize; }
    ResolutionPolicy getResolutionPolicy() const { return m_policy; }
    // Visible part of the design area, in design points.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Where the design area lands in the frame, in frame pixels (origin top-left).
    const Rect& getViewPortRect() const { return m_viewPortRect; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    void setViewName(const std::string& name) { m_viewName = name; }
    const std::string& getViewName() const { return m_viewName; }

    // Frame pixel (y down) to design point (y up), and back.
    Vec2 convertFrameToDesign(const Vec2& framePixel) const;
    Vec2 convertDesignToFrame(const Vec2& designPoint) const;

    // Touch input in frame pixels; ids are the platform's touch ids.
    void handleTouchesBegin(int num, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesMove(int num, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesEnd(int num, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesCancel(int num, const intptr_t ids[], const float xs[], const float ys[]);
    // One touch in design points (the test driver's entry).
    void handleTouch(EventTouch::EventCode code, intptr_t id, const Vec2& designPoint);
    // Cancels every touch still down (focus loss, background).
    void cancelAllTouches();
    // A key press or release (back = 6, menu = 15).
    void handleKey(EventKeyboard::KeyCode key, bool pressed);
    // Number of touches currently down.
    size_t getActiveTouchCount() const { return m_touches.size(); }

    // Told of every touch (design points) and key just before the view
    // dispatches it, whatever its source (recording or replaying a run);
    // returning false drops a touch as it begins (and so all of it) or a
    // key. Empty = everything goes through.
    using TouchObserver =
        std::function<bool(EventTouch::EventCode code, intptr_t id, const Vec2& designPoint)>;
    using KeyObserver = std::function<bool(EventKeyboard::KeyCode key, bool pressed)>;
    void setInputObservers(TouchObserver touches, KeyObserver keys) {
        m_touchObserver = std::move(touches);
        m_keyObserver = std::move(keys);
    }

protected:
    // Points the renderer's viewport, scale and design area at this view's fit.
    void fitRendererToView(Renderer* renderer) const;
    GLView();
    void updateDesignResolution();
    void handleTouches(EventTouch::EventCode code, int num, const intptr_t ids[], const float xs[],
                       const float ys[]);

    Size m_frameSize;             // pixels
    Size m_designResolutionSize;  // points as requested
    Size m_effectiveDesignSize;   // points after FIXED_* adjustment
    ResolutionPolicy m_policy = ResolutionPolicy::UNKNOWN;
    Rect m_viewPortRect;                     // pixels, origin top-left of the frame
    float m_scaleX = 1.0f, m_scaleY = 1.0f;  // pixels per point
    std::string m_viewName;
    bool m_ended = false;
    // A touch's way allocates nothing once the first touches are made: the
    // touches down are a short list, ended touches are kept for the next
    // ones and one event is reused for every dispatch that is not nested.
    static constexpr size_t kReservedTouches = 16;
    using TouchList = std::vector<std::pair<intptr_t, Touch*>>;
    TouchList m_touches;                         // retained; touches down, by id
    TouchList::iterator findTouch(intptr_t id);  // the touch down with this id, or end
    std::vector<Touch*> m_spareTouches;          // ended, held by the view alone, for the next ones
    EventTouch m_touchEvent;                     // the reused event
    bool m_touchEventInUse = false;              // m_touchEvent is being dispatched
    TouchObserver m_touchObserver;
    KeyObserver m_keyObserver;
};

}  // namespace engine
