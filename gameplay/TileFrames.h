// Sheet-frame helpers shared by the tiles and their long-tile holds: frame
// names for the current colour theme, sprites from the frame cache, and the
// drawing layers inside a tile. Relies on the theme manager and the engine's
// frame cache.
#pragma once

#include <string>

#include "engine/2d/Sprite.h"
#include "engine/math/Color.h"

namespace tileframes {

// Drawing layers inside a tile.
constexpr int kZBody = 0;
constexpr int kZFill = 1;
constexpr int kZMarker = 2;

// The frame name for the current theme, e.g. "block_%s.png" ->
// "block_pink.png". Names are made once per pattern and theme (building
// tiles makes none); the reference stays valid for the process.
const std::string& themed(const char* pattern);
// A sprite of a sheet frame; never null (an empty sprite and a log line
// when the frame is missing).
engine::Sprite* frameSprite(const std::string& name);
// Points a sprite at another sheet frame; a missing frame leaves it as it is.
void retakeFrame(engine::Sprite* sprite, const std::string& name);
engine::Color4B opaque(const engine::Color3B& c);

}  // namespace tileframes
