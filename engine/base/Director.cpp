// Scene stack, frame loop and engine services.
#include "engine/base/Director.h"

#include "engine/2d/ActionManager.h"
#include "engine/2d/Scene.h"
#include "engine/2d/TextureCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Renderer.h"

namespace engine {

Director* Director::getInstance() {
    static Director* instance = new Director();
    return instance;
}

Director::Director() {
    _scheduler = new Scheduler();
    _actionManager = new ActionManager();
    _eventDispatcher = new EventDispatcher();
    ActionManager* actions = _actionManager;
    _scheduler->scheduleUpdate([actions](float dt) { actions->update(dt); }, actions,
                               Scheduler::PRIORITY_SYSTEM, false);
}

Director::~Director() = default;  // the director lives as long as the process

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        return;
    }
    _ended = false;
    _purgePending = false;
    pushScene(scene);
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        return;
    }
    _scenes.pushBack(scene);
    _nextScene = scene;
    _switchPending = true;
}

void Director::popScene() {
    if (_scenes.empty()) {
        return;
    }
    _scenes.popBack();
    if (_scenes.empty()) {
        end();
        return;
    }
    _nextScene = _scenes.back();
    _switchPending = true;
}

void Director::popToRootScene() {
    while (_scenes.size() > 1) {
        _scenes.popBack();
    }
    if (_scenes.empty()) {
        return;
    }
    _nextScene = _scenes.back();
    _switchPending = true;
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        return;
    }
    if (_scenes.empty() && !_runningScene) {
        runWithScene(scene);
        return;
    }
    if (_scenes.empty()) {
        _scenes.pushBack(scene);
    } else {
        _scenes.replace(_scenes.size() - 1, scene);
    }
    _nextScene = scene;
    _switchPending = true;
}

void Director::end() {
    _purgePending = true;
}

// Takes the pending switch: the old scene exits (and is cleaned up when it
// has left the stack), then the new one enters.
void Director::switchScene() {
    _switchPending = false;
    Scene* next = _nextScene;
    _nextScene = nullptr;
    if (next == _runningScene) {
        return;
    }
    if (Scene* old = _runningScene) {
        _runningScene = nullptr;
        old->onExitTransitionDidStart();
        old->onExit();
        if (_scenes.contains(old)) {
            old->release();  // covered: it keeps its pictures
        } else {
            // A screen's pictures go with it (shared sheets stay: their
            // frames hold them).
            TextureCache::getInstance()->removeTexturesLeftUnusedBy([old] {
                old->cleanup();
                old->release();
            });
        }
    }
    _runningScene = next;
    if (next) {
        next->retain();
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
}

void Director::purge() {
    _purgePending = false;
    _switchPending = false;
    _nextScene = nullptr;
    if (Scene* old = _runningScene) {
        _runningScene = nullptr;
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        old->release();
    }
    // Suspended scenes have exited already; they only need cleaning up.
    Vector<Scene*> scenes(_scenes);
    _scenes.clear();
    for (Scene* s : scenes) {
        s->cleanup();
    }
    _ended = true;
    if (_view) {
        _view->end();
    }
}

void Director::setOpenGLView(GLView* view) {
    if (view == _view) {
        return;
    }
    if (view) {
        view->retain();
    }
    // A view's renderer draws the scenes while that view is set.
    if (_view && _renderer == _view->getRenderer()) {
        _renderer = nullptr;
    }
    if (_view) {
        _view->release();
    }
    _view = view;
    if (_view && _view->getRenderer()) {
        _renderer = _view->getRenderer();
    }
}

Size Director::getWinSize() const {
    return _view ? _view->getDesignResolutionSize() : Size::ZERO;
}

Size Director::getWinSizeInPixels() const {
    return _view ? _view->getFrameSize() : Size::ZERO;
}

Size Director::getVisibleSize() const {
    return _view ? _view->getVisibleSize() : Size::ZERO;
}

Vec2 Director::getVisibleOrigin() const {
    return _view ? _view->getVisibleOrigin() : Vec2::ZERO;
}

Vec2 Director::convertToGL(const Vec2& p) const {
    return _view ? _view->convertFrameToDesign(p) : p;
}

Vec2 Director::convertToUI(const Vec2& p) const {
    return _view ? _view->convertDesignToFrame(p) : p;
}

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0.0) {
        _animationInterval = seconds;
    }
}

void Director::stopAnimation() {
    _animationStopped = true;
}

void Director::startAnimation() {
    _animationStopped = false;
}

void Director::pause() {
    _paused = true;
}

void Director::resume() {
    _paused = false;
}

void Director::mainLoop() {
    mainLoop(static_cast<float>(_animationInterval));
}

void Director::mainLoop(float dt) {
    if (_purgePending) {
        purge();
        AutoreleasePool::getInstance()->clear();
        return;
    }
    if (_animationStopped) {
        return;
    }
    _deltaTime = dt < 0.0f ? 0.0f : dt;
    if (_switchPending) {
        switchScene();
    }
    if (!_paused) {
        _scheduler->update(_deltaTime);
    }
    if (_renderer) {
        _renderer->beginFrame();
        if (_runningScene) {
            _runningScene->visit(_renderer, AffineTransform::IDENTITY, 0);
        }
        _renderer->endFrame();
    }
    if (_view) {
        _view->swapBuffers();
    }
    ++_totalFrames;
    AutoreleasePool::getInstance()->clear();
}

void Director::runOnMainThread(std::function<void()> fn) {
    if (fn) {
        _scheduler->performFunctionInMainThread(std::move(fn));
    }
}

void Director::reset() {
    purge();
    _ended = false;
    _scheduler->unscheduleAll();
    _actionManager->removeAllActions();
    _eventDispatcher->removeAllEventListeners();
    _scheduler->removeAllFunctionsToBePerformedInMainThread();
    ActionManager* actions = _actionManager;
    _scheduler->scheduleUpdate([actions](float dt) { actions->update(dt); }, actions,
                               Scheduler::PRIORITY_SYSTEM, false);
    _animationStopped = false;
    _paused = false;
    _totalFrames = 0;
    _renderer = nullptr;
    setOpenGLView(nullptr);
    AutoreleasePool::getInstance()->clear();
}

}  // namespace engine
