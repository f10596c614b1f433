// Layer: a full-window node (content size = window size, anchor ignored for
// positioning) that screens group their contents in. LayerColor adds a
// solid colour and opacity; its pixels come from the renderer (LayerColor.cpp).
#pragma once

#include "engine/2d/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer();
};

class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);
    bool init() override;

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

    // Fills the content rect with the displayed colour and opacity.
    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    LayerColor();
};

}  // namespace engine
