// LayerColor's drawing: a filled rect in the displayed colour and opacity.
// The renderer's triangle batch belongs to the drawing side of the engine,
// which fills this in; until then a colour layer emits nothing.
#include "engine/2d/Layer.h"

namespace engine {

void LayerColor::draw(Renderer*, const AffineTransform&, uint32_t) {}

}  // namespace engine
