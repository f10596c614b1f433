// The desktop window: an SDL window with an accelerated, vsynced renderer.
// It turns SDL input into engine input: the left mouse button is touch 0,
// fingers are touches 1, 2, ...; Escape and the Android back key send back
// (6), Menu and F1 send menu (15). A resized window keeps the design fit;
// minimising and restoring (on the phone: SDL's pause and resume reports)
// tell the application it went to the background and came back.
#pragma once

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "engine/platform/GLView.h"

namespace engine {

class Renderer;
class WindowRenderer;

class GLViewImpl : public GLView {
public:
    // A window of rect's size (points); null (and a log line) when SDL
    // cannot open one.
    static GLViewImpl* createWithRect(const std::string& viewName, const Rect& rect,
                                      float frameZoomFactor = 1.0f, bool resizable = true);
    static GLViewImpl* create(const std::string& viewName);
    ~GLViewImpl() override;

    bool isOpenGLReady() override { return m_renderer != nullptr; }
    void pollEvents() override;
    // Returns the moment an event is queued, whichever thread queues it:
    // SDL's own wait where the video driver can sleep on the window system
    // (x11, wayland, windows, cocoa), else a wait that every queued event
    // ends (SDL would poll there in 1 ms sleeps).
    bool waitEvents(double seconds) override;
    double getRefreshInterval() const override;
    void swapBuffers() override {}
    void end() override;
    bool windowShouldClose() override;

    void setFrameSize(float width, float height) override;
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy) override;
    Renderer* getRenderer() const override;
    SDL_Window* getWindow() const { return m_window; }

    // Handles one SDL event (pollEvents feeds every pending one here).
    void handleEvent(const SDL_Event& event);

private:
    GLViewImpl() = default;
    bool initWithRect(const std::string& viewName, const Rect& rect, float zoom, bool resizable);
    void syncRenderer();
    // Window coordinates (points of the desktop) to frame pixels.
    float toFrameX(float x) const;
    float toFrameY(float y) const;
    void touch(EventTouch::EventCode code, intptr_t id, float frameX, float frameY);
    // Minimised or paused: touches cancelled, the application told once.
    void enterBackground();
    void enterForeground();
    // Waits for an event where SDL's driver cannot (see waitEvents).
    bool waitQueued(double seconds, SDL_Event* event);
    // SDL event watch: counts an event about to be queued and wakes waitQueued.
    static int onQueued(void* self, SDL_Event* event);

    SDL_Window* m_window = nullptr;
    WindowRenderer* m_renderer = nullptr;  // owned
    bool m_mouseDown = false;
    bool m_minimised = false;
    std::map<SDL_FingerID, intptr_t> m_fingers;  // SDL finger -> our touch id (1, 2, ...)

    // How waitEvents waits: SDL's wait, or waitQueued (pumping the driver
    // every m_pumpEvery seconds when it reads input only then; 0 = never),
    // woken by onQueued, installed while the driver does not wait.
    bool m_driverWaits = true;
    double m_pumpEvery = 0.0;
    std::mutex m_queuedMutex;
    std::condition_variable m_queuedWake;
    std::atomic<uint64_t> m_queued{0};  // events onQueued has seen
    uint64_t m_queuedSeen = 0;          // m_queued when the queue was last found empty
};

}  // namespace engine
