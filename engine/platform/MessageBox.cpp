// The engine's message box on SDL.
#include "engine/platform/MessageBox.h"

#include <SDL.h>

#include <cstring>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/GLViewImpl.h"

namespace engine {

namespace {

// True when SDL video runs on a driver that has a screen to show a box on.
bool hasDisplay() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "dummy") != 0 &&
           std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "evdev") != 0;
}

}  // namespace

bool messageBox(const std::string& message, const std::string& title) {
    if (hasDisplay()) {
        SDL_Window* parent = nullptr;
        if (auto* window = dynamic_cast<GLViewImpl*>(Director::getInstance()->getOpenGLView())) {
            parent = window->getWindow();
        }
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(),
                                     parent) == 0) {
            return true;
        }
    }
    ENGINE_LOG_WARN("message box", "%s: %s", title.c_str(), message.c_str());
    return false;
}

}  // namespace engine
