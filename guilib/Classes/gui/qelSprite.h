// The one way screens make a sprite from a picture name: a frame of a loaded
// sprite sheet first, then a picture file, else an empty sprite. Never null.
#pragma once

#include <string>

#include "engine/2d/Sprite.h"

// An auto-released sprite for `name`, named after it; an unnamed empty
// sprite when the name is empty or the picture cannot be loaded.
engine::Sprite* qel_CreateSprite(const std::string& name);

// Scales node uniformly so that its width fits within room points, or back to
// full size when it fits: for labels whose text (a title in another
// language, another song) may outgrow the space laid out for it.
void qel_FitWidth(engine::Node* node, float room);
