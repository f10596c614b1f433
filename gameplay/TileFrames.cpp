// Sheet-frame helpers of the tiles (see TileFrames.h).
#include "gameplay/TileFrames.h"

#include <cstdio>
#include <deque>

#include "engine/2d/SpriteFrameCache.h"
#include "progression/ThemeManager.h"

namespace tileframes {

// Entries are matched by the pattern's text, not its address, so equal literals from different
// callers share one entry. After a theme change the next call for a pattern rewrites its entry in
// place, so a reference kept from earlier then reads the new name.
const std::string& themed(const char* pattern) {
    struct Name {
        std::string pattern;
        std::string theme;
        std::string name;
    };
    static std::deque<Name> names;  // a deque: names handed out stay where they are
    const std::string theme = ThemeManager::getInstance()->getThemeStr();
    Name* found = nullptr;
    for (Name& n : names) {
        if (n.pattern == pattern) {
            found = &n;
            break;
        }
    }
    if (!found) {
        names.push_back({pattern, "", ""});
        found = &names.back();
    }
    // The empty-name test makes a new entry get its name even if the theme string is empty too.
    if (found->theme != theme || found->name.empty()) {
        char name[96];
        // The pattern serves as the format, so it may hold one %s and no other conversion. Names
        // over 95 characters are cut.
        snprintf(name, sizeof name, pattern, theme.c_str());
        found->theme = theme;
        found->name = name;
    }
    return found->name;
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
