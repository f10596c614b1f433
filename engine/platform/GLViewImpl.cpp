// GLViewImpl: the SDL window, its renderer, and SDL input to engine input.
#include "engine/platform/GLViewImpl.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/base/Event.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/renderer/Renderer.h"

namespace engine {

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

bool GLViewImpl::initWithRect(const std::string& viewName, const Rect& rect, float zoom,
                              bool resizable) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        ENGINE_LOG_WARN("window", "SDL video cannot start: %s", SDL_GetError());
        return false;
    }
    setViewName(viewName);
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
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
        return false;
    }
    // Fingers are handled as touches; the mouse stays the mouse (touch 0).
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    int pw = w, ph = h;
    SDL_GetRendererOutputSize(m_renderer->getSDLRenderer(), &pw, &ph);
    GLView::setFrameSize(static_cast<float>(pw), static_cast<float>(ph));
    setDesignResolutionSize(rect.size.width, rect.size.height, ResolutionPolicy::SHOW_ALL);
    return true;
}

GLViewImpl::~GLViewImpl() {
    delete m_renderer;
    if (m_window) {
        SDL_DestroyWindow(m_window);
    }
}

Renderer* GLViewImpl::getRenderer() const {
    return m_renderer;
}

void GLViewImpl::end() {
    GLView::end();
    if (m_window) {
        SDL_HideWindow(m_window);
    }
}

bool GLViewImpl::windowShouldClose() {
    return GLView::windowShouldClose();
}

void GLViewImpl::setFrameSize(float width, float height) {
    if (m_window) {
        // Frame pixels may differ from window points on high-density screens.
        int ww = 0, wh = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(m_window, &ww, &wh);
        SDL_GetRendererOutputSize(m_renderer->getSDLRenderer(), &pw, &ph);
        float density = ww > 0 ? static_cast<float>(pw) / ww : 1.0f;
        SDL_SetWindowSize(m_window, static_cast<int>(std::lround(width / density)),
                          static_cast<int>(std::lround(height / density)));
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

void GLViewImpl::syncRenderer() {
    fitRendererToView(m_renderer);
}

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

bool GLViewImpl::waitEvents(double seconds) {
    SDL_Event event;
    // SDL waits in whole milliseconds: the part below one is polled for.
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(seconds));
    const int ms = static_cast<int>(seconds * 1000.0);
    bool got = ms > 0 ? SDL_WaitEventTimeout(&event, ms) != 0 : false;
    while (!got) {
        if (SDL_PollEvent(&event)) {
            got = true;
            break;
        }
        const auto left = until - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) {
            return false;
        }
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(left, std::chrono::microseconds(200)));
    }
    handleEvent(event);
    pollEvents();
    return true;
}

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
            GLView::end();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                int pw = 0, ph = 0;
                SDL_GetRendererOutputSize(m_renderer->getSDLRenderer(), &pw, &ph);
                GLView::setFrameSize(static_cast<float>(pw), static_cast<float>(ph));
                syncRenderer();
            } else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                enterBackground();
            } else if (event.window.event == SDL_WINDOWEVENT_RESTORED ||
                       event.window.event == SDL_WINDOWEVENT_SHOWN) {
                enterForeground();
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && m_mouseDown) {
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
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
                break;
            }
            m_mouseDown = true;
            touch(EventTouch::EventCode::BEGAN, 0, toFrameX(event.button.x),
                  toFrameY(event.button.y));
            break;
        case SDL_MOUSEMOTION:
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
            touch(EventTouch::EventCode::BEGAN, id, event.tfinger.x * getFrameSize().width,
                  event.tfinger.y * getFrameSize().height);
            break;
        }
        case SDL_FINGERMOTION: {
            auto it = m_fingers.find(event.tfinger.fingerId);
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
            intptr_t id = it->second;
            m_fingers.erase(it);
            touch(EventTouch::EventCode::ENDED, id, event.tfinger.x * getFrameSize().width,
                  event.tfinger.y * getFrameSize().height);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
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
