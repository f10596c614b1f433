// Sprite creation by picture name, sheet frames first.
#include "gui/qelSprite.h"

#include "engine/engine.h"

engine::Sprite* qel_CreateSprite(const std::string& name) {
    engine::Sprite* sprite = nullptr;
    if (!name.empty()) {
        if (engine::SpriteFrame* frame =
                engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
            sprite = engine::Sprite::createWithSpriteFrame(frame);
        } else if (engine::Texture2D* texture =
                       engine::TextureCache::getInstance()->addImage(name)) {
            // Loading the texture first tells a missing or broken picture
            // apart from a real one (the sprite itself never fails).
            sprite = engine::Sprite::createWithTexture(texture);
        }
    }
    if (sprite == nullptr) {
        return engine::Sprite::create();
    }
    sprite->setName(name);
    return sprite;
}

void qel_FitWidth(engine::Node* node, float room) {
    if (node == nullptr) {
        return;
    }
    const float width = node->getContentSize().width;
    node->setScale(width > room && room > 0 ? room / width : 1.0f);
}
