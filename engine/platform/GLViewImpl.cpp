// GLViewImpl: the SDL window, its renderer, and SDL input to engine input.
#include "engine/platform/GLViewImpl.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <initializer_list>
#include <thread>

#include "engine/base/Event.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/renderer/Renderer.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// How long a wake-up looks for the event that caused it: SDL calls event
// watches just before it queues the event, so the waiter can be first.
constexpr auto kEventInFlight = std::chrono::milliseconds(2);
// Drivers that read input only when pumped are pumped this often meanwhile.
constexpr double kPumpEvery = 0.001;

// A null name matches nothing. SDL reports a null driver name while video is not running, so that
// case falls through to false instead of reaching the string compare.
bool isOneOf(const char* name, std::initializer_list<const char*> names) {
    for (const char* n : names) {
        if (name != nullptr && SDL_strcmp(name, n) == 0) {
            return true;
        }
    }
    return false;
}

// Since SDL 2.0.22 these drivers' event wait sleeps on the window system and
// wakes for events other threads queue; the others poll in 1 ms sleeps.
bool driverWaits(const char* driver) {
    SDL_version linked;
    // Asks the library loaded at run time, not the headers: a program built against a newer SDL
    // may still run on an older one whose wait only polls.
    SDL_GetVersion(&linked);
    return SDL_VERSIONNUM(linked.major, linked.minor, linked.patch) >= SDL_VERSIONNUM(2, 0, 22) &&
           isOneOf(driver, {"x11", "wayland", "windows", "cocoa"});
}

// Zero or negative seconds give the current time, so callers get a deadline that has already
// passed and check the queue without sleeping.
Clock::time_point after(double seconds) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(
                              std::chrono::duration<double>(std::max(0.0, seconds)));
}

}  // namespace

// The view is deleted by hand when set-up fails because it has not been given to autorelease yet.
// The destructor must therefore cope with a view whose window, renderer or both are still null.
GLViewImpl* GLViewImpl::createWithRect(const std::string& viewName, const Rect& rect,
                                       float frameZoomFactor, bool resizable) {
    auto* view = new GLViewImpl();
    if (!view->initWithRect(viewName, rect, frameZoomFactor, resizable)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

GLViewImpl* GLViewImpl::create(const std::string& viewName) {
    return createWithRect(viewName, Rect(0, 0, 360, 640));
}

// Order matters here: the window comes first, then the renderer that draws into it, then the frame
// size, then the design size, whose setter also refits the renderer. The zoom scales only the
// window: a 360x640 rect at zoom 1.5 opens 540x960 points and keeps a 360x640 design.
bool GLViewImpl::initWithRect(const std::string& viewName, const Rect& rect, float zoom,
                              bool resizable) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        ENGINE_LOG_WARN("window", "SDL video cannot start: %s", SDL_GetError());
        return false;
    }
    setViewName(viewName);
    // At least one point each way, so an empty rect or a tiny zoom still asks SDL for a valid
    // window.
    int w = std::max(1, static_cast<int>(std::lround(rect.size.width * zoom)));
    int h = std::max(1, static_cast<int>(std::lround(rect.size.height * zoom)));
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    m_window = SDL_CreateWindow(viewName.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                h, flags);
    if (!m_window) {
        ENGINE_LOG_ERROR("window", "cannot open a %dx%d window: %s", w, h, SDL_GetError());
        return false;
    }
    m_renderer = WindowRenderer::create(m_window);
    if (!m_renderer) {
        // Clearing m_window matters: the caller deletes this view next, and the destructor would
        // otherwise destroy the window a second time.
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    m_driverWaits = driverWaits(driver);
    if (!m_driverWaits) {
        // Drivers without input of their own only get pushed events.
        m_pumpEvery = isOneOf(driver, {"dummy", "offscreen"}) ? 0.0 : kPumpEvery;
        // SDL keeps the bare this pointer from here on, so the destructor has to remove the watch.
        // The pump interval is set first.
        SDL_AddEventWatch(&GLViewImpl::onQueued, this);
    }
    // Fingers are handled as touches; the mouse stays the mouse (touch 0).
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The window was asked for in points, but the frame is kept in pixels. The requested size
    // stays as the fallback if SDL cannot tell the output size.
    int pw = w, ph = h;
    SDL_GetRendererOutputSize(m_renderer->getSDLRenderer(), &pw, &ph);
    // The base version is called on purpose: the override would resize the window that has just
    // been opened.
    GLView::setFrameSize(static_cast<float>(pw), static_cast<float>(ph));
    setDesignResolutionSize(rect.size.width, rect.size.height, ResolutionPolicy::SHOW_ALL);
    return true;
}

GLViewImpl::~GLViewImpl() {
    // m_driverWaits starts out true and turns false only just before the watch is added, so a view
    // that failed earlier has nothing to remove. The watch goes first because onQueued uses this
    // object's mutex and condition.
    if (!m_driverWaits) {
        SDL_DelEventWatch(&GLViewImpl::onQueued, this);
    }
    // The renderer draws into the window, so it is destroyed before it.
    delete m_renderer;
    if (m_window) {
        SDL_DestroyWindow(m_window);
    }
}

Renderer* GLViewImpl::getRenderer() const {
    return m_renderer;
}

// The window is only hidden here. It stays valid for code still holding getWindow() until the
// destructor destroys it.
void GLViewImpl::end() {
    GLView::end();
    if (m_window) {
        SDL_HideWindow(m_window);
    }
}

bool GLViewImpl::windowShouldClose() {
    return GLView::windowShouldClose();
}

// Takes frame pixels and converts them to window points. With a window 400 points wide and an
// output of 800 pixels the density is 2, so a requested width of 720 becomes 360 points. The
// density is measured across the width and used for both directions.
void GLViewImpl::setFrameSize(float width, float height) {
    if (m_window) {
        // Frame pixels may differ from window points on high-density screens.
        int ww = 0, wh = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(m_window, &ww, &wh);
        SDL_GetRendererOutputSize(m_renderer->getSDLRenderer(), &pw, &ph);
        float density = ww > 0 ? static_cast<float>(pw) / ww : 1.0f;
        SDL_SetWindowSize(m_window, static_cast<int>(std::lround(width / density)),
                          static_cast<int>(std::lround(height / density)));
        // The window system may grant another size than the one asked for, so the frame takes what
        // the renderer really has.
        SDL_GetRendererOutputSize(m_renderer->getSDLRenderer(), &pw, &ph);
        width = static_cast<float>(pw);
        height = static_cast<float>(ph);
    }
    GLView::setFrameSize(width, height);
    syncRenderer();
}

void GLViewImpl::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    GLView::setDesignResolutionSize(width, height, policy);
    syncRenderer();
}

// Run this after each change of the frame or design size; until then the renderer maps points with
// the previous fit.
void GLViewImpl::syncRenderer() {
    fitRendererToView(m_renderer);
}

// In a window 400 points wide with an 800 pixel frame, x = 100 becomes 200. A window reported with
// no width leaves x as it is instead of dividing by zero.
float GLViewImpl::toFrameX(float x) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(m_window, &ww, &wh);
    return ww > 0 ? x * getFrameSize().width / ww : x;
}

float GLViewImpl::toFrameY(float y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(m_window, &ww, &wh);
    return wh > 0 ? y * getFrameSize().height / wh : y;
}

// The base class handlers take arrays of touches; SDL reports one pointer at a time, so each call
// passes arrays of length one.
void GLViewImpl::touch(EventTouch::EventCode code, intptr_t id, float frameX, float frameY) {
    const intptr_t ids[1] = {id};
    const float xs[1] = {frameX}, ys[1] = {frameY};
    switch (code) {
        case EventTouch::EventCode::BEGAN:
            handleTouchesBegin(1, ids, xs, ys);
            break;
        case EventTouch::EventCode::MOVED:
            handleTouchesMove(1, ids, xs, ys);
            break;
        case EventTouch::EventCode::ENDED:
            handleTouchesEnd(1, ids, xs, ys);
            break;
        case EventTouch::EventCode::CANCELLED:
            handleTouchesCancel(1, ids, xs, ys);
            break;
    }
}

// The flag makes a second report of the same pause do nothing. Touches are cancelled before the
// application hears of it, so no press is left open while it is in the background. With
// m_mouseDown and m_fingers reset, a late release or movement of an old press is ignored.
void GLViewImpl::enterBackground() {
    if (m_minimised) {
        return;
    }
    m_minimised = true;
    cancelAllTouches();
    m_mouseDown = false;
    m_fingers.clear();
    if (Application* app = Application::getInstance()) {
        app->applicationDidEnterBackground();
    }
}

// Acts only after enterBackground. The "shown" event of a newly opened window also leads here and
// is dropped because the flag is still false.
void GLViewImpl::enterForeground() {
    if (!m_minimised) {
        return;
    }
    m_minimised = false;
    if (Application* app = Application::getInstance()) {
        app->applicationWillEnterForeground();
    }
}

void GLViewImpl::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        handleEvent(event);
    }
}

// Returns true once at least one event has been handled, false when the time ran out. With seconds
// = 0.0166 SDL waits 16 ms and the remaining 0.6 ms is polled in sleeps of at most 200
// microseconds. With 0 the queue is checked once.
bool GLViewImpl::waitEvents(double seconds) {
    SDL_Event event;
    bool got = false;
    if (m_driverWaits) {
        // SDL waits in whole milliseconds: the part below one is polled for.
        const auto until = after(seconds);
        const int ms = static_cast<int>(seconds * 1000.0);
        got = ms > 0 && SDL_WaitEventTimeout(&event, ms) != 0;
        while (!got && !(got = SDL_PollEvent(&event) != 0)) {
            const auto left = until - Clock::now();
            if (left <= Clock::duration::zero()) {
                return false;
            }
            std::this_thread::sleep_for(
                std::min<Clock::duration>(left, std::chrono::microseconds(200)));
        }
    } else if (!waitQueued(seconds, &event)) {
        return false;
    }
    // This event has already been taken off the queue, so it is handled before the rest to keep
    // the order of input.
    handleEvent(event);
    pollEvents();
    return true;
}

// Called on the thread that handles events; onQueued may run on another one. m_queued is shared
// between them, while m_queuedSeen is used here alone and needs no lock.
bool GLViewImpl::waitQueued(double seconds, SDL_Event* event) {
    const auto until = after(seconds);
    for (;;) {
        // The counter is read before the poll. An event queued after an empty poll then makes
        // m_queued differ from this copy, and the wait below ends at once instead of sleeping
        // through it.
        const uint64_t queued = m_queued.load();
        if (SDL_PollEvent(event)) {
            m_queuedSeen = queued;
            return true;
        }
        if (queued != m_queuedSeen) {
            // Watched but not found: it may still be on its way into the queue.
            m_queuedSeen = queued;
            // The counter also moves for events that pollEvents has already drained, so this
            // search may find nothing. It ends after 2 ms, or at the deadline if that is sooner,
            // and the loop starts over with the count marked as seen.
            const auto giveUp = std::min(until, Clock::now() + kEventInFlight);
            while (Clock::now() < giveUp) {
                // Takes from the queue without pumping the driver. A sentinel picked up here is
                // dropped and the search goes on.
                if (SDL_PeepEvents(event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0 &&
                    event->type != SDL_POLLSENTINEL) {
                    return true;
                }
                std::this_thread::yield();
            }
            continue;
        }
        const auto now = Clock::now();
        if (now >= until) {
            return false;
        }
        // With pumping on, the sleep ends after at most 1 ms, so that the SDL_PollEvent at the top
        // of the loop can read the driver's input. Without it the sleep lasts until an event or
        // the deadline.
        const auto wakeAt = m_pumpEvery > 0.0 ? std::min(until, after(m_pumpEvery)) : until;
        std::unique_lock<std::mutex> lock(m_queuedMutex);
        // The predicate compares counts, so a spurious wake-up goes back to sleep.
        m_queuedWake.wait_until(lock, wakeAt, [&] { return m_queued.load() != queued; });
    }
}

// Runs on whichever thread queues the event, so it only counts and wakes, leaving the event to
// waitQueued. SDL ignores what a watch returns.
int GLViewImpl::onQueued(void* self, SDL_Event* event) {
    // Every poll queues a sentinel of its own: not an event to wake for.
    if (event->type == SDL_POLLSENTINEL) {
        return 0;
    }
    auto* view = static_cast<GLViewImpl*>(self);
    {
        // The count changes under the mutex even though it is atomic. Otherwise the change and its
        // notify could fall between the waiter's check and its sleep, and the wake-up would be
        // lost.
        std::lock_guard<std::mutex> lock(view->m_queuedMutex);
        ++view->m_queued;
    }
    view->m_queuedWake.notify_one();
    return 0;
}

// Seconds per refresh, about 0.0167 at 60 Hz. Zero means the rate is unknown, so test for it
// before dividing by the result.
double GLViewImpl::getRefreshInterval() const {
    SDL_DisplayMode mode;
    if (m_window == nullptr || SDL_GetWindowDisplayMode(m_window, &mode) != 0 ||
        mode.refresh_rate <= 0) {
        return 0.0;
    }
    return 1.0 / mode.refresh_rate;
}

void GLViewImpl::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            // The base end() is named explicitly, so closing the window this way does not hide it
            // as GLViewImpl::end() does.
            GLView::end();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                int pw = 0, ph = 0;
                // The size is read from the renderer because the event carries window points, not
                // pixels. The base setter avoids asking for another window resize from inside a
                // resize event.
                SDL_GetRendererOutputSize(m_renderer->getSDLRenderer(), &pw, &ph);
                GLView::setFrameSize(static_cast<float>(pw), static_cast<float>(ph));
                syncRenderer();
            } else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                enterBackground();
            } else if (event.window.event == SDL_WINDOWEVENT_RESTORED ||
                       event.window.event == SDL_WINDOWEVENT_SHOWN) {
                enterForeground();
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && m_mouseDown) {
                // The button may be released over another window. The press is cancelled now, and
                // a release that still arrives is ignored because m_mouseDown is false.
                m_mouseDown = false;
                cancelAllTouches();
            }
            break;
        // SDL's phone activity reports pause and resume both ways: as these
        // and as a minimised and restored window; the application hears once.
        case SDL_APP_DIDENTERBACKGROUND:
            enterBackground();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            enterForeground();
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events that SDL makes up from fingers are skipped, since the finger cases
            // below already report them; handling both would give two touches for one finger.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
                break;
            }
            m_mouseDown = true;
            touch(EventTouch::EventCode::BEGAN, 0, toFrameX(event.button.x),
                  toFrameY(event.button.y));
            break;
        case SDL_MOUSEMOTION:
            // Motion counts as a touch move only between a press and its release; plain hovering
            // sends nothing.
            if (event.motion.which == SDL_TOUCH_MOUSEID || !m_mouseDown) {
                break;
            }
            touch(EventTouch::EventCode::MOVED, 0, toFrameX(event.motion.x),
                  toFrameY(event.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                !m_mouseDown) {
                break;
            }
            m_mouseDown = false;
            touch(EventTouch::EventCode::ENDED, 0, toFrameX(event.button.x),
                  toFrameY(event.button.y));
            break;
        case SDL_FINGERDOWN: {
            // Ids freed by lifted fingers are used again: with 1, 2 and 3 down, lifting 2 gives
            // the next finger 2. Counting from 1 keeps 0 for the mouse.
            intptr_t id = 1;
            while (true) {  // the smallest free id from 1 up
                bool used = false;
                for (const auto& f : m_fingers) {
                    used = used || f.second == id;
                }
                if (!used) {
                    break;
                }
                ++id;
            }
            m_fingers[event.tfinger.fingerId] = id;
            // SDL gives finger positions as fractions of the window, so 0.5 in a frame 1080 pixels
            // wide is 540. They need no toFrameX.
            touch(EventTouch::EventCode::BEGAN, id, event.tfinger.x * getFrameSize().width,
                  event.tfinger.y * getFrameSize().height);
            break;
        }
        case SDL_FINGERMOTION: {
            auto it = m_fingers.find(event.tfinger.fingerId);
            // A finger that is not in the map went down before the last enterBackground, or was
            // never seen going down, and its moves are dropped.
            if (it == m_fingers.end()) {
                break;
            }
            touch(EventTouch::EventCode::MOVED, it->second, event.tfinger.x * getFrameSize().width,
                  event.tfinger.y * getFrameSize().height);
            break;
        }
        case SDL_FINGERUP: {
            auto it = m_fingers.find(event.tfinger.fingerId);
            if (it == m_fingers.end()) {
                break;
            }
            // The id is copied out first because erasing the entry invalidates the iterator.
            intptr_t id = it->second;
            m_fingers.erase(it);
            touch(EventTouch::EventCode::ENDED, id, event.tfinger.x * getFrameSize().width,
                  event.tfinger.y * getFrameSize().height);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key makes SDL repeat the key-down event; only the first press is passed on.
            if (event.key.repeat) {
                break;
            }
            SDL_Keycode k = event.key.keysym.sym;
            bool pressed = event.type == SDL_KEYDOWN;
            if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) {
                handleKey(EventKeyboard::KeyCode::KEY_BACK, pressed);
            } else if (k == SDLK_MENU || k == SDLK_F1 || k == SDLK_APPLICATION) {
                handleKey(EventKeyboard::KeyCode::KEY_MENU, pressed);
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace engine
