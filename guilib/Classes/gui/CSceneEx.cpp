// Scene base: background colour, key routing, on-stage flag.
#include "gui/CSceneEx.h"

#include "engine/engine.h"

using engine::EventKeyboard;

bool CSceneEx::m_isEnableBgColor = false;

void CSceneEx::setEnableBgColor(bool enable) {
    m_isEnableBgColor = enable;
}

CSceneEx::CSceneEx() {
    if (m_isEnableBgColor) {
        setSceneBgColor(engine::Color4B(255, 255, 255, 255));
    }
}

CSceneEx::~CSceneEx() = default;

// The base call comes first, so getIsActive() is still false while the engine's own entry work
// runs.
void CSceneEx::onEnter() {
    engine::Scene::onEnter();
    m_isActive = true;
    m_keyListener = engine::EventListenerKeyboard::create();
    // The lambdas call the virtual handlers, so a derived scene's override receives the keys. They
    // hold a bare this, which is why onExit() has to take the listener away again.
    m_keyListener->onKeyPressed = [this](EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyPressed(code, event);
    };
    m_keyListener->onKeyReleased = [this](EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_keyListener, this);
}

// Mirrors onEnter(): keys are cut off before the engine's exit work, and the flag falls last, so
// getIsActive() still returns true during that work.
void CSceneEx::onExit() {
    if (m_keyListener != nullptr) {
        getEventDispatcher()->removeEventListener(m_keyListener);
    }
    engine::Scene::onExit();
    m_isActive = false;
}

void CSceneEx::onKeyPressed(EventKeyboard::KeyCode keyCode, engine::Event* event) {
    (void)keyCode;
    (void)event;
}

// Both hooks hang on this method: an override that does not call it loses onkeyBack() and
// onKeyMenu().
void CSceneEx::onKeyReleased(EventKeyboard::KeyCode keyCode, engine::Event* event) {
    (void)event;
    if (keyCode == EventKeyboard::KeyCode::KEY_BACK) {
        onkeyBack();
    } else if (keyCode == EventKeyboard::KeyCode::KEY_MENU) {
        onKeyMenu();
    }
}

// Returning false declines the touch, so the engine sends no move or end for it. This class
// registers no touch listener for these handlers itself.
bool CSceneEx::TouchBegin(engine::Touch*, engine::Event*) {
    return false;
}
void CSceneEx::TouchMoved(engine::Touch*, engine::Event*) {}
void CSceneEx::TouchEnded(engine::Touch*, engine::Event*) {}
bool CSceneEx::top_touchBegin(engine::Touch*, engine::Event*) {
    return false;
}
void CSceneEx::top_touchMoved(engine::Touch*, engine::Event*) {}
void CSceneEx::top_touchEnded(engine::Touch*, engine::Event*) {}
void CSceneEx::initUI() {}

std::vector<std::string>& CSceneEx::getResources() {
    return m_resources;
}

void CSceneEx::end() {
    engine::Director::getInstance()->end();
}

bool CSceneEx::getIsActive() const {
    return m_isActive;
}

// Changes the flag alone; the next onEnter() or onExit() overwrites it.
void CSceneEx::setIsActive(bool active) {
    m_isActive = active;
}

void CSceneEx::onkeyBack() {}

void CSceneEx::onKeyMenu() {}

void CSceneEx::setSceneBgColor(const engine::Color4B& color) {
    if (m_bgColorLayer != nullptr) {
        m_bgColorLayer->setColor(engine::Color3B(color.r, color.g, color.b));
        return;
    }
    m_bgColorLayer = engine::LayerColor::create(color);
    m_bgColorLayer->setName("bg_color");
    addChild(m_bgColorLayer, -2);
}

void CSceneEx::removeBgColor() {
    if (m_bgColorLayer == nullptr) {
        return;
    }
    m_bgColorLayer->removeFromParent();
    // Without this reset, the next setSceneBgColor() would recolour the removed layer instead of
    // creating one.
    m_bgColorLayer = nullptr;
}
