// Sheet-frame helpers of the tiles (see TileFrames.h).
#include "gameplay/TileFrames.h"

#include <cstdio>

#include "engine/2d/SpriteFrameCache.h"
#include "progression/ThemeManager.h"

namespace tileframes {

std::string themed(const char* pattern) {
    char name[96];
    snprintf(name, sizeof name, pattern, ThemeManager::getInstance()->getThemeStr().c_str());
    return name;
}

engine::Sprite* frameSprite(const std::string& name) {
    return engine::Sprite::createWithSpriteFrameName(name);
}

void retakeFrame(engine::Sprite* sprite, const std::string& name) {
    if (!sprite) {
        return;
    }
    auto* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (frame) {
        sprite->setSpriteFrame(frame);
    }
}

engine::Color4B opaque(const engine::Color3B& c) {
    return engine::Color4B(c.r, c.g, c.b, 255);
}

}  // namespace tileframes
