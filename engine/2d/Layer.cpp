// Scene, Layer and LayerColor state (LayerColor's drawing is in LayerColor.cpp).
#include "engine/2d/Layer.h"

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"

namespace engine {

// The middle anchor is still the pivot for scaling and rotation, but as it is ignored for
// positioning, an unscaled, unrotated scene at (0, 0) has its bottom-left corner there. The size
// is still zero here; init sets it, and setContentSize then works out the pivot in points.
Scene::Scene() {
    m_ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

Scene* Scene::create() {
    auto* scene = new Scene();
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
    // autorelease is called only after init succeeds, so a failed object is not in the pool and
    // can be deleted directly.
    delete scene;
    return nullptr;
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

Layer::Layer() {
    m_ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

Layer* Layer::create() {
    auto* layer = new Layer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

LayerColor::LayerColor() = default;

LayerColor* LayerColor::create() {
    auto* layer = new LayerColor();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color) {
    auto* layer = new LayerColor();
    if (layer->initWithColor(color)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LayerColor::init() {
    // Starts fully transparent at window size, so nothing shows until a colour and opacity are
    // set.
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Layer::init sets the window size first; the requested size replaces it below.
    if (!Layer::init()) {
        return false;
    }
    m_realColor = Color3B(color.r, color.g, color.b);
    // The displayed values start equal to the layer's own. When the layer is added to a parent,
    // insertChild works them out again with the parent's cascade.
    m_displayedColor = m_realColor;
    m_realOpacity = color.a;
    m_displayedOpacity = color.a;
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float width) {
    // Going through setContentSize also updates the anchor in points and marks the transform
    // dirty.
    setContentSize(Size(width, m_contentSize.height));
}
void LayerColor::changeHeight(float height) {
    setContentSize(Size(m_contentSize.width, height));
}
void LayerColor::changeWidthAndHeight(float width, float height) {
    setContentSize(Size(width, height));
}

}  // namespace engine
