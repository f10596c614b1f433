// The scene launching starts with.
#pragma once

#include "engine/engine.h"

// A new, auto-released first scene.
engine::Scene* createFirstScene();
