// BaseScene only passes the stage callbacks on.
#include "gui/BaseScene.h"

void BaseScene::onEnter() {
    CSceneEx::onEnter();
}

void BaseScene::onExit() {
    CSceneEx::onExit();
}

BaseScene::~BaseScene() = default;
