// The one way screens make a sprite from a picture name: a frame of a loaded
// sprite sheet first, then a picture file, else an empty sprite. Never null.
#pragma once

#include <string>

#include "engine/2d/Sprite.h"

// An auto-released sprite for `name`, named after it; an unnamed empty
// sprite when the name is empty or the picture cannot be loaded.
engine::Sprite* qel_CreateSprite(const std::string& name);
