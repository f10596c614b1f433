// The start screen the splash hands over to.
#pragma once

#include "engine/engine.h"

// A new, auto-released first scene.
engine::Scene* createFirstScene();
