// The common base of the simpler screens; adds nothing to CSceneEx.
#pragma once

#include "gui/CSceneEx.h"

class BaseScene : public CSceneEx {
public:
    void onEnter() override;
    void onExit() override;

protected:
    BaseScene() = default;
    ~BaseScene() override;
};
