// The phone library's launch host.
#include "app/jni/PhoneHost.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "app/jni/PhoneLog.h"
#include "engine/base/UserDefault.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLViewImpl.h"
#include "platform/jni/JniHostTransport.h"

int PhoneHost::prepare(int argc, char** argv) {
    (void)argc;
    (void)argv;
    // The JVM's locale is the device's: the language manager reads it as
    // the device language when no choice has been saved.
    const std::string locale = m_transport != nullptr ? m_transport->deviceLocale() : "";
    phoneLog("main", "device locale " + (locale.empty() ? std::string("(none)") : locale));
    engine::Device::setLanguageOverride(locale);
#ifdef __ANDROID__
    // The settings store lives in the app's files folder; the activity
    // unpacks the packaged tree from its assets to files/res.
    if (const char* storage = SDL_AndroidGetInternalStoragePath()) {
        engine::UserDefault::setDataFolder(storage);
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(std::string(storage) + "/res");
    }
#else
    // A phone build on a desktop JVM (the bridge's tests): the packaged tree
    // is a folder named by the environment, as for the desktop host.
    if (const char* resources = std::getenv("CORVELLE_RESOURCES"); resources && *resources) {
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(resources);
    }
#endif
    return -1;
}

engine::GLView* PhoneHost::createView() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        phoneLog("main", std::string("SDL video cannot start: ") + SDL_GetError());
        return nullptr;
    }
    // SDL's activity gives the window the whole screen whatever size is asked.
    SDL_DisplayMode mode{};
    int width = 720, height = 1280;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
        width = mode.w;
        height = mode.h;
    }
    return engine::GLViewImpl::createWithRect(
        "My Game", engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), 1.0f,
        false);
}

int PhoneHost::finish(int status) {
    if (status != 0) {
        phoneLog("main", "cannot start: no window");
    }
    return status;
}
