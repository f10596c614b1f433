// The process-wide table of named sprite frames, filled from property-list
// sprite sheets (formats 0-3: trimmed, rotated, offsets, aliases). Frames
// are remembered per sheet file so a sheet can be removed again. A sheet
// that cannot be read adds nothing and logs one line.
#pragma once

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Geometry.h"

namespace engine {

class SpriteFrame;
class Texture2D;

// One frame as a sheet describes it, before any texture is attached.
struct SheetFrame {
    std::string name;
    Rect rect;  // atlas pixels, y down; unrotated size
    bool rotated = false;
    Vec2 offset;        // points, y up
    Size originalSize;  // points
    std::vector<std::string> aliases;
};

// What a sheet file holds: its frames and the atlas picture's path
// (relative to the sheet, as written; empty when the sheet names none).
struct SheetDescription {
    int format = 0;
    std::string textureFileName;
    std::vector<SheetFrame> frames;
};

// Reads a sheet document; false with `error` set when it is malformed (then
// `out` must not be used).
bool parseSpriteSheet(const std::string& xml, SheetDescription& out, std::string& error);

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // Loads a sheet and its atlas (named by the sheet, or the sheet's name
    // with ".png"); nothing is added when either cannot be read.
    void addSpriteFramesWithFile(const std::string& plist);
    // Same, with the atlas picture given.
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    void addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // The frame of that name, or null (frame lookups never log: callers
    // probe names on purpose).
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;

    void removeSpriteFrameByName(const std::string& name);
    // Removes the frames a sheet file added.
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();
    void removeUnusedSpriteFrames();
    size_t getSpriteFrameCount() const { return m_frames.size(); }

private:
    SpriteFrameCache() = default;
    ~SpriteFrameCache();
    bool readSheet(const std::string& plist, SheetDescription& sheet) const;
    void addFrames(const std::string& plist, const SheetDescription& sheet, Texture2D* texture);

    std::unordered_map<std::string, SpriteFrame*> m_frames;           // each retained
    std::map<std::string, std::vector<std::string>> m_framesBySheet;  // sheet -> names
};

}  // namespace engine
