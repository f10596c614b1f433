// LayerColor's drawing: a filled rect in the displayed colour and opacity.
#include "engine/2d/Layer.h"
#include "engine/renderer/DrawHelpers.h"

namespace engine {

void LayerColor::draw(Renderer* renderer, const AffineTransform& transform, uint32_t) {
    if (!renderer) {
        return;
    }
    const Size& size = getContentSize();
    if (size.width <= 0 || size.height <= 0) {
        return;
    }
    const Color3B& color = getDisplayedColor();
    const uint8_t rgba[4] = {color.r, color.g, color.b, getDisplayedOpacity()};
    emitRect(renderer, transform, nullptr, 0, 0, size.width, size.height, nullptr, rgba);
}

}  // namespace engine
