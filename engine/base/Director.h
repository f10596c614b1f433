// The director runs the game: it keeps the stack of scenes, switches scenes
// at the start of the next frame (the old scene exits, then the new one
// enters), and steps one frame in mainLoop(dt): scene switch, scheduler
// (actions, updates, timers, then functions posted from other threads),
// drawing through the renderer, and the autorelease pool.
#pragma once

#include <functional>

#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "engine/math/AffineTransform.h"
#include "engine/math/Geometry.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;

class Director : public Ref {
public:
    static Director* getInstance();

    // ---- scenes ----
    // Starts the first scene (same as pushScene on an empty stack).
    void runWithScene(Scene* scene);
    // Suspends the running scene (it exits, without cleanup) and runs scene.
    void pushScene(Scene* scene);
    // Drops the running scene (exit and cleanup) and resumes the one below;
    // popping the last scene ends the director.
    void popScene();
    void popToRootScene();
    // Replaces the running scene (exit and cleanup) by scene.
    void replaceScene(Scene* scene);
    // Ends the game at the next frame: every scene exits and is cleaned up.
    void end();
    bool isEnded() const { return m_ended; }
    Scene* getRunningScene() const { return m_runningScene; }
    // The scene the next frame switches to, or null when no switch is due.
    Scene* getNextScene() const { return m_switchPending ? m_nextScene : nullptr; }
    size_t getSceneCount() const { return m_scenes.size(); }
    // At the end of this frame, once the frame's releases are done, the
    // pictures that something held and nothing holds any more leave the
    // texture cache (a screen or part of one has gone). A screen that leaves
    // asks for it itself.
    void dropPicturesLeftUnused() { m_dropPicturesPending = true; }

    // ---- view ----
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return m_view; }
    // The window size in points: the design resolution.
    Size getWinSize() const;
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Frame pixel (y down) to design point (y up) and back.
    Vec2 convertToGL(const Vec2& framePoint) const;
    Vec2 convertToUI(const Vec2& designPoint) const;
    float getContentScaleFactor() const { return 1.0f; }

    // ---- frame loop ----
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return m_animationInterval; }
    void setDisplayStats(bool show) { m_displayStats = show; }
    bool isDisplayStats() const { return m_displayStats; }
    // Stops/restarts stepping (background/foreground): mainLoop does nothing while stopped.
    void stopAnimation();
    void startAnimation();
    bool isAnimationStopped() const { return m_animationStopped; }
    // Pauses the scheduler (frames are still drawn).
    void pause();
    void resume();
    bool isPaused() const { return m_paused; }
    // One frame of dt seconds.
    void mainLoop(float dt);
    // One frame of the animation interval.
    void mainLoop();
    unsigned int getTotalFrames() const { return m_totalFrames; }
    float getDeltaTime() const { return m_deltaTime; }

    // ---- services ----
    Scheduler* getScheduler() const { return m_scheduler; }
    ActionManager* getActionManager() const { return m_actionManager; }
    EventDispatcher* getEventDispatcher() const { return m_eventDispatcher; }
    // The renderer the scene is drawn with (not owned; may be null: headless).
    void setRenderer(Renderer* renderer) { m_renderer = renderer; }
    Renderer* getRenderer() const { return m_renderer; }
    // The shared picture cache (defined with the cache itself).
    TextureCache* getTextureCache() const;
    // Queues fn to run on the main thread in the next frame (any thread may call).
    void runOnMainThread(std::function<void()> fn);

    // Ends every scene at once and clears timers, actions, listeners, queued
    // functions and the pool: a fresh director for the next test or run.
    void reset();

private:
    Director();
    ~Director() override;
    void switchScene();
    void purge();

    Vector<Scene*> m_scenes;          // the stack; back() is the scene to run
    Scene* m_runningScene = nullptr;  // retained; the scene that has entered
    Scene* m_nextScene = nullptr;     // not retained (held by the stack); null when no switch
    bool m_switchPending = false;
    bool m_purgePending = false;
    bool m_dropPicturesPending = false;
    bool m_ended = false;

    GLView* m_view = nullptr;  // retained
    Renderer* m_renderer = nullptr;
    double m_animationInterval = 1.0 / 60.0;
    bool m_displayStats = false;
    bool m_animationStopped = false;
    bool m_paused = false;
    unsigned int m_totalFrames = 0;
    float m_deltaTime = 0.0f;

    Scheduler* m_scheduler = nullptr;
    ActionManager* m_actionManager = nullptr;
    EventDispatcher* m_eventDispatcher = nullptr;
};

}  // namespace engine
