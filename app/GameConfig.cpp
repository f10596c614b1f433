// Design resolution for the actual screen.
#include "app/GameConfig.h"

#include "engine/engine.h"

namespace {

engine::Size g_designDeviceSize(720, 1280);  // points; set before the first getInstance()
GameConfig* g_instance = nullptr;            // created on first use, never destroyed in the game

}  // namespace

void GameConfig::setDesignDeviceSize(const engine::Size& size) {
    g_designDeviceSize = size;
}

GameConfig* GameConfig::getInstance() {
    if (g_instance == nullptr) {
        g_instance = new GameConfig();
        g_instance->initData();
    }
    return g_instance;
}

void GameConfig::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

void GameConfig::initData() {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    initData(view != nullptr ? view->getFrameSize() : g_designDeviceSize);
}

void GameConfig::initData(const engine::Size& frameSize) {
    const float deviceW = g_designDeviceSize.width;
    const float deviceH = g_designDeviceSize.height;
    const float frameW = frameSize.width;
    const float frameH = frameSize.height;
    if (frameW <= 0 || frameH <= 0) {
        // No usable frame: lay out for the design device itself.
        m_designResolutionSize = g_designDeviceSize;
        return;
    }
    // Height when the width fits.
    const float h = frameH / (frameW / deviceW);
    m_designHScale = h / deviceH;
    m_bgScale = m_designHScale;
    if (frameW / deviceW > frameH / deviceH) {
        // Wider than the design device: the height fits and the width grows.
        const float w = frameW / (frameH / deviceH);
        m_designWScale = w / deviceW;
        m_bgScale = m_designWScale;
        m_designResolutionSize = engine::Size(w, deviceH);
    } else {
        m_designResolutionSize = engine::Size(deviceW, h);
    }
}

void GameConfig::adpativeScreen() {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (view == nullptr) {
        return;
    }
    const engine::Size& size = getInstance()->getDesignResolutionSize();
    view->setDesignResolutionSize(size.width, size.height, engine::ResolutionPolicy::SHOW_ALL);
}
