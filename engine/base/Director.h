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
    bool isEnded() const { return _ended; }
    Scene* getRunningScene() const { return _runningScene; }
    // The scene the next frame switches to, or null when no switch is due.
    Scene* getNextScene() const { return _switchPending ? _nextScene : nullptr; }
    size_t getSceneCount() const { return _scenes.size(); }

    // ---- view ----
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return _view; }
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
    double getAnimationInterval() const { return _animationInterval; }
    void setDisplayStats(bool show) { _displayStats = show; }
    bool isDisplayStats() const { return _displayStats; }
    // Stops/restarts stepping (background/foreground): mainLoop does nothing while stopped.
    void stopAnimation();
    void startAnimation();
    bool isAnimationStopped() const { return _animationStopped; }
    // Pauses the scheduler (frames are still drawn).
    void pause();
    void resume();
    bool isPaused() const { return _paused; }
    // One frame of dt seconds.
    void mainLoop(float dt);
    // One frame of the animation interval.
    void mainLoop();
    unsigned int getTotalFrames() const { return _totalFrames; }
    float getDeltaTime() const { return _deltaTime; }

    // ---- services ----
    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    // The renderer the scene is drawn with (not owned; may be null: headless).
    void setRenderer(Renderer* renderer) { _renderer = renderer; }
    Renderer* getRenderer() const { return _renderer; }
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

    Vector<Scene*> _scenes;          // the stack; back() is the scene to run
    Scene* _runningScene = nullptr;  // retained; the scene that has entered
    Scene* _nextScene = nullptr;     // not retained (held by the stack); null when no switch
    bool _switchPending = false;
    bool _purgePending = false;
    bool _ended = false;

    GLView* _view = nullptr;  // retained
    Renderer* _renderer = nullptr;
    double _animationInterval = 1.0 / 60.0;
    bool _displayStats = false;
    bool _animationStopped = false;
    bool _paused = false;
    unsigned int _totalFrames = 0;
    float _deltaTime = 0.0f;

    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;
};

}  // namespace engine
