// The base of every full-screen scene: an optional solid background colour
// layer, the phone's BACK and MENU keys routed (on release) to two
// overridable hooks, and a flag telling whether the scene is on stage.
#pragma once

#include <string>
#include <vector>

#include "engine/2d/Layer.h"
#include "engine/2d/Scene.h"
#include "engine/base/Event.h"
#include "engine/base/EventListener.h"
#include "engine/base/Touch.h"

class CSceneEx : public engine::Scene {
public:
    // When true, scenes constructed afterwards get an opaque white background.
    static void setEnableBgColor(bool enable);

    void onEnter() override;
    void onExit() override;

    virtual void onKeyPressed(engine::EventKeyboard::KeyCode keyCode, engine::Event* event);
    virtual void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event);
    virtual bool TouchBegin(engine::Touch* touch, engine::Event* event);
    virtual void TouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void TouchEnded(engine::Touch* touch, engine::Event* event);
    virtual bool top_touchBegin(engine::Touch* touch, engine::Event* event);
    virtual void top_touchMoved(engine::Touch* touch, engine::Event* event);
    virtual void top_touchEnded(engine::Touch* touch, engine::Event* event);
    virtual void initUI();
    virtual std::vector<std::string>& getResources();
    // Asks the director to end the application.
    virtual void end();
    virtual bool getIsActive() const;
    virtual void setIsActive(bool active);
    // The BACK key hook; derived scenes override exactly this one.
    virtual void onkeyBack();
    // The MENU key hook.
    virtual void onKeyMenu();

    // Creates the full-screen colour layer "bg_color" at z -2, or recolours
    // it (red, green and blue only; its opacity stays as first set).
    void setSceneBgColor(const engine::Color4B& color);
    // Removes the colour layer if there is one.
    void removeBgColor();

protected:
    CSceneEx();
    ~CSceneEx() override;

private:
    static bool m_isEnableBgColor;  // applies to scenes constructed afterwards

    bool m_isActive = false;                                 // on stage: from onEnter to onExit
    std::vector<std::string> m_resources;                    // resource names kept with the scene
    engine::LayerColor* m_bgColorLayer = nullptr;            // child at z -2; may be null
    engine::EventListenerKeyboard* m_keyListener = nullptr;  // replaced at each entry
};
