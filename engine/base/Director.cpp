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

// Runs the frame loop on a single shared instance. Scene calls change the stack at once but only
// record which scene comes next; mainLoop applies that through switchScene at the start of a
// frame, then steps the scheduler, draws and empties the autorelease pool. Ending is deferred too:
// end() sets a flag, and the next mainLoop purges instead of stepping. The running scene has a
// retain of its own, so one dropped from the stack stays alive until its exit callbacks have run.
Director* Director::getInstance() {
    static Director* instance = new Director();
    return instance;
}

Director::Director() {
    m_scheduler = new Scheduler();
    m_actionManager = new ActionManager();
    m_eventDispatcher = new EventDispatcher();
    ActionManager* actions = m_actionManager;
    m_scheduler->scheduleUpdate([actions](float dt) { actions->update(dt); }, actions,
                                Scheduler::PRIORITY_SYSTEM, false);
}

Director::~Director() = default;  // the director lives as long as the process

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        return;
    }
    // Starting a scene cancels an end() that has not been carried out yet, so the next frame runs
    // the scene instead of purging.
    m_ended = false;
    m_purgePending = false;
    pushScene(scene);
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        return;
    }
    m_scenes.pushBack(scene);
    // Only the last request before a frame counts: pushing two scenes in a row enters the second
    // alone, and the first waits on the stack without having entered.
    m_nextScene = scene;
    m_switchPending = true;
}

void Director::popScene() {
    if (m_scenes.empty()) {
        return;
    }
    m_scenes.popBack();
    if (m_scenes.empty()) {
        end();
        return;
    }
    m_nextScene = m_scenes.back();
    m_switchPending = true;
}

void Director::popToRootScene() {
    while (m_scenes.size() > 1) {
        m_scenes.popBack();
    }
    if (m_scenes.empty()) {
        return;
    }
    m_nextScene = m_scenes.back();
    m_switchPending = true;
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        return;
    }
    if (m_scenes.empty() && !m_runningScene) {
        runWithScene(scene);
        return;
    }
    if (m_scenes.empty()) {
        m_scenes.pushBack(scene);
    } else {
        m_scenes.replace(m_scenes.size() - 1, scene);
    }
    m_nextScene = scene;
    m_switchPending = true;
}

void Director::end() {
    m_purgePending = true;
}

// Takes the pending switch: the old scene exits (and is cleaned up when it
// has left the stack), then the new one enters.
void Director::switchScene() {
    m_switchPending = false;
    Scene* next = m_nextScene;
    m_nextScene = nullptr;
    // A push and a pop within one frame lead back here: the popped scene never enters, and the
    // running one sees no exit.
    if (next == m_runningScene) {
        return;
    }
    if (Scene* old = m_runningScene) {
        m_runningScene = nullptr;
        old->onExitTransitionDidStart();
        old->onExit();
        // With A on the stack, pushing B leaves A there, so A only exits; popping B later takes it
        // off the stack, so B is cleaned up as well.
        if (m_scenes.contains(old)) {
            old->release();  // covered: it keeps its pictures
        } else {
            old->cleanup();
            old->release();
            // A screen's pictures go with it once its last nodes are freed
            // (the action manager lets go of its nodes at the end of its
            // pass); shared sheets stay: their frames hold them.
            m_dropPicturesPending = true;
        }
    }
    m_runningScene = next;
    if (next) {
        next->retain();
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
}

void Director::purge() {
    m_purgePending = false;
    m_switchPending = false;
    m_dropPicturesPending = false;
    m_nextScene = nullptr;
    if (Scene* old = m_runningScene) {
        m_runningScene = nullptr;
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        old->release();
    }
    // Suspended scenes have exited already; they only need cleaning up.
    Vector<Scene*> scenes(m_scenes);
    // The stack is emptied before the walk, so a cleanup callback that changes the stack does not
    // disturb the list being walked.
    m_scenes.clear();
    for (Scene* s : scenes) {
        s->cleanup();
    }
    m_ended = true;
    if (m_view) {
        m_view->end();
    }
}

void Director::setOpenGLView(GLView* view) {
    if (view == m_view) {
        return;
    }
    // The new view is retained before the old one is released, and the renderers are compared
    // while the old view is still held. A renderer that is not the old view's own stays set unless
    // the new view brings one.
    if (view) {
        view->retain();
    }
    // A view's renderer draws the scenes while that view is set.
    if (m_view && m_renderer == m_view->getRenderer()) {
        m_renderer = nullptr;
    }
    if (m_view) {
        m_view->release();
    }
    m_view = view;
    if (m_view && m_view->getRenderer()) {
        m_renderer = m_view->getRenderer();
    }
}

Size Director::getWinSize() const {
    return m_view ? m_view->getDesignResolutionSize() : Size::ZERO;
}

Size Director::getWinSizeInPixels() const {
    return m_view ? m_view->getFrameSize() : Size::ZERO;
}

Size Director::getVisibleSize() const {
    return m_view ? m_view->getVisibleSize() : Size::ZERO;
}

Vec2 Director::getVisibleOrigin() const {
    return m_view ? m_view->getVisibleOrigin() : Vec2::ZERO;
}

Vec2 Director::convertToGL(const Vec2& p) const {
    return m_view ? m_view->convertFrameToDesign(p) : p;
}

Vec2 Director::convertToUI(const Vec2& p) const {
    return m_view ? m_view->convertDesignToFrame(p) : p;
}

void Director::setAnimationInterval(double seconds) {
    // Zero, negative and NaN intervals fail this test and leave the old value.
    if (seconds > 0.0) {
        m_animationInterval = seconds;
    }
}

void Director::stopAnimation() {
    m_animationStopped = true;
}

void Director::startAnimation() {
    m_animationStopped = false;
}

void Director::pause() {
    m_paused = true;
}

void Director::resume() {
    m_paused = false;
}

void Director::mainLoop() {
    mainLoop(static_cast<float>(m_animationInterval));
}

void Director::mainLoop(float dt) {
    // Tested before the stopped flag, so end() takes effect even while animation is stopped. This
    // call steps and draws nothing and is not counted as a frame.
    if (m_purgePending) {
        purge();
        AutoreleasePool::getInstance()->clear();
        return;
    }
    if (m_animationStopped) {
        return;
    }
    m_deltaTime = dt < 0.0f ? 0.0f : dt;
    // Switching comes before the scheduler, so a new scene has entered before this frame's updates
    // and is drawn in the same frame. It happens while paused too.
    if (m_switchPending) {
        switchScene();
    }
    if (!m_paused) {
        m_scheduler->update(m_deltaTime);
    }
    if (m_renderer) {
        m_renderer->beginFrame();
        if (m_runningScene) {
            m_runningScene->visit(m_renderer, AffineTransform::IDENTITY, 0);
        }
        m_renderer->endFrame();
    }
    if (m_view) {
        m_view->swapBuffers();
    }
    ++m_totalFrames;
    AutoreleasePool::getInstance()->clear();
    // This waits until the pool is emptied, because objects released there may be the last holders
    // of a picture. The flag is lowered before the call, so a request made during the removal is
    // kept for the next frame.
    if (m_dropPicturesPending) {
        m_dropPicturesPending = false;
        TextureCache::getInstance()->removeTexturesLeftUnused();
    }
}

void Director::runOnMainThread(std::function<void()> fn) {
    if (fn) {
        m_scheduler->performFunctionInMainThread(std::move(fn));
    }
}

void Director::reset() {
    purge();
    m_ended = false;
    m_scheduler->unscheduleAll();
    m_actionManager->removeAllActions();
    m_eventDispatcher->removeAllEventListeners();
    m_scheduler->removeAllFunctionsToBePerformedInMainThread();
    // unscheduleAll has also dropped the update registered in the constructor; without this one,
    // actions would no longer advance after a reset.
    ActionManager* actions = m_actionManager;
    m_scheduler->scheduleUpdate([actions](float dt) { actions->update(dt); }, actions,
                                Scheduler::PRIORITY_SYSTEM, false);
    m_animationStopped = false;
    m_paused = false;
    m_totalFrames = 0;
    m_renderer = nullptr;
    setOpenGLView(nullptr);
    AutoreleasePool::getInstance()->clear();
}

}  // namespace engine
