// Sheet parsing (formats 0-3) and the named frame table.
#include "engine/2d/SpriteFrameCache.h"

#include <SDL.h>

#include "engine/2d/PropertyList.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/Texture2D.h"
#include "engine/2d/TextureCache.h"
#include "engine/base/CheckedNumber.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// Reads sprite-sheet property lists and keeps a table from frame names to retained frames.
// parseSpriteSheet checks the format number and picks the matching reader for each frame. The
// addSpriteFramesWithFile overloads differ in where the texture comes from and meet in addFrames,
// which fills the name table and records the sheet's names under its plist path. That record marks
// the sheet as loaded and later tells removeSpriteFramesFromFile what to drop. The shared instance
// is made on first use and lives until destroyInstance.
SpriteFrameCache* sharedFrameCache = nullptr;

// Leaves out untouched unless the key exists and holds four numbers: "{{2,4},{30,20}}" gives
// origin (2, 4) and size 30x20.
bool readRect(const PlistValue& frame, const char* key, Rect& out) {
    const PlistValue* v = frame.find(key);
    float x, y, w, h;
    if (!v || !parsePlistRect(v->asString(), x, y, w, h)) {
        return false;
    }
    out = Rect(x, y, w, h);
    return true;
}

bool readPair(const PlistValue& frame, const char* key, float& a, float& b) {
    const PlistValue* v = frame.find(key);
    return v && parsePlistPair(v->asString(), a, b);
}

// Format 0: plain numbers x, y, width, height, offsetX, offsetY,
// originalWidth, originalHeight.
bool readFormat0(const PlistValue& d, SheetFrame& f) {
    auto num = [&](const char* k) {
        const PlistValue* v = d.find(k);
        return v ? v->asFloat() : 0.0f;
    };
    // Only x and width are required; other missing keys read as 0 through num.
    if (!d.find("x") || !d.find("width")) {
        return false;
    }
    f.rect = Rect(num("x"), num("y"), num("width"), num("height"));
    f.offset = Vec2(num("offsetX"), num("offsetY"));
    // The sign is dropped, so an original width of -64 is stored as 64.
    f.originalSize = Size(std::abs(num("originalWidth")), std::abs(num("originalHeight")));
    return true;
}

// Formats 1 and 2 share these keys; only format 2 looks at the rotated flag.
bool readFormat12(const PlistValue& d, SheetFrame& f, int format) {
    if (!readRect(d, "frame", f.rect)) {
        return false;
    }
    float a = 0, b = 0;
    if (readPair(d, "offset", a, b)) {
        f.offset = Vec2(a, b);
    }
    if (readPair(d, "sourceSize", a, b)) {
        f.originalSize = Size(a, b);
    } else {
        // With no source size the frame counts as untrimmed, so a sprite showing it takes the
        // rect's size as its content size.
        f.originalSize = f.rect.size;
    }
    if (format == 2) {
        const PlistValue* r = d.find("rotated");
        f.rotated = r && r->asBool();
    }
    return true;
}

bool readFormat3(const PlistValue& d, SheetFrame& f) {
    float a = 0, b = 0;
    if (!readRect(d, "textureRect", f.rect)) {
        return false;
    }
    // spriteSize, when present, replaces the size from textureRect and keeps its origin. The size
    // must be the unrotated one, because SpriteFrame::cornerUVs swaps width and height itself for
    // rotated frames.
    if (readPair(d, "spriteSize", a, b)) {
        f.rect.size = Size(a, b);
    }
    if (readPair(d, "spriteOffset", a, b)) {
        f.offset = Vec2(a, b);
    }
    if (readPair(d, "spriteSourceSize", a, b)) {
        f.originalSize = Size(a, b);
    } else {
        f.originalSize = f.rect.size;
    }
    const PlistValue* r = d.find("textureRotated");
    f.rotated = r && r->asBool();
    if (const PlistValue* aliases = d.find("aliases")) {
        // A value that is not an array has an empty array member, so the loop simply does nothing.
        for (const auto& alias : aliases->array) {
            if (!alias.asString().empty()) {
                f.aliases.push_back(alias.asString());
            }
        }
    }
    return true;
}

// The directory part of a path, with its trailing slash ("" for none).
std::string directoryOf(const std::string& path) {
    // "ui/icons.plist" gives "ui/", and "icons.plist" gives an empty string.
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace

// The result counts only when this returns true: a failure part-way leaves the frames read so far
// in out, so callers must drop it.
bool parseSpriteSheet(const std::string& xml, SheetDescription& out, std::string& error) {
    out = SheetDescription();
    PlistValue root;
    if (!parsePropertyList(xml, root, error)) {
        return false;
    }
    const PlistValue* frames = root.find("frames");
    if (!frames || !frames->isDict()) {
        error = "no \"frames\" dictionary";
        return false;
    }
    if (const PlistValue* meta = root.find("metadata")) {
        if (const PlistValue* f = meta->find("format")) {
            // The -1 handed over lies outside the range accepted below. Without a format entry the
            // default of SheetDescription stands.
            out.format = checkedInt(f->asFloat(), -1);
        }
        if (const PlistValue* t = meta->find("textureFileName")) {
            out.textureFileName = t->asString();
        }
        // The second name is consulted only when the first is absent or empty.
        if (out.textureFileName.empty()) {
            if (const PlistValue* t = meta->find("realTextureFileName")) {
                out.textureFileName = t->asString();
            }
        }
    }
    if (out.format < 0 || out.format > 3) {
        error = "unsupported sheet format " + std::to_string(out.format);
        return false;
    }
    // The dict is a std::map, so names are unique and frames come out in name order, not file
    // order.
    for (const auto& [name, d] : frames->dict) {
        SheetFrame f;
        f.name = name;
        // The range check above leaves only formats 1 and 2 for the last branch.
        bool ok = d.isDict() && (out.format == 0   ? readFormat0(d, f)
                                 : out.format == 3 ? readFormat3(d, f)
                                                   : readFormat12(d, f, out.format));
        // One unreadable frame rejects the whole sheet. A zero width or height is accepted;
        // Sprite::draw skips such a frame.
        if (!ok || f.rect.size.width < 0 || f.rect.size.height < 0) {
            error = "frame \"" + name + "\" has no readable rect";
            return false;
        }
        out.frames.push_back(std::move(f));
    }
    return true;
}

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!sharedFrameCache) {
        sharedFrameCache = new SpriteFrameCache();
    }
    return sharedFrameCache;
}

// The pointer is cleared so that a later getInstance builds a new, empty cache. Frames nobody else
// has retained go with the old one.
void SpriteFrameCache::destroyInstance() {
    delete sharedFrameCache;
    sharedFrameCache = nullptr;
}

SpriteFrameCache::~SpriteFrameCache() {
    removeSpriteFrames();
}

// Logs the reason for a failure here, so the callers just return.
bool SpriteFrameCache::readSheet(const std::string& plist, SheetDescription& sheet) const {
    std::string xml = FileUtils::getInstance()->getStringFromFile(plist);
    if (xml.empty()) {
        ENGINE_LOG_WARN("sprite sheet", "%s: missing or empty", plist.c_str());
        return false;
    }
    std::string error;
    if (!parseSpriteSheet(xml, sheet, error)) {
        ENGINE_LOG_WARN("sprite sheet", "%s: %s; nothing added", plist.c_str(), error.c_str());
        return false;
    }
    return true;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    // Sheets are known by the exact path string, so the same file under another spelling counts as
    // a different sheet.
    if (isSpriteFramesWithFileLoaded(plist)) {
        return;
    }
    SheetDescription sheet;
    if (!readSheet(plist, sheet)) {
        return;
    }
    std::string texturePath;
    if (!sheet.textureFileName.empty()) {
        // The atlas name is taken relative to the sheet: "ui/icons.plist" naming "icons.png" loads
        // "ui/icons.png".
        texturePath = directoryOf(plist) + sheet.textureFileName;
    } else {
        size_t dot = plist.find_last_of('.');
        // With no atlas name the sheet's extension is swapped, so "ui/icons.plist" also leads to
        // "ui/icons.png".
        texturePath = (dot == std::string::npos ? plist : plist.substr(0, dot)) + ".png";
    }
    // The texture is loaded before anything is recorded, so a failure leaves the tables unchanged
    // and a later call tries again.
    Texture2D* texture = TextureCache::getInstance()->addImage(texturePath);
    if (!texture) {
        ENGINE_LOG_WARN("sprite sheet", "%s: atlas %s cannot be loaded; nothing added",
                        plist.c_str(), texturePath.c_str());
        return;
    }
    addFrames(plist, sheet, texture);
}

// Uses the given texture path as it stands, without the sheet's directory, and ignores the atlas
// name in the sheet.
void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist,
                                               const std::string& textureFile) {
    if (isSpriteFramesWithFileLoaded(plist)) {
        return;
    }
    SheetDescription sheet;
    if (!readSheet(plist, sheet)) {
        return;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(textureFile);
    if (!texture) {
        ENGINE_LOG_WARN("sprite sheet", "%s: atlas %s cannot be loaded; nothing added",
                        plist.c_str(), textureFile.c_str());
        return;
    }
    addFrames(plist, sheet, texture);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    if (isSpriteFramesWithFileLoaded(plist) || !texture) {
        return;
    }
    SheetDescription sheet;
    if (!readSheet(plist, sheet)) {
        return;
    }
    addFrames(plist, sheet, texture);
}

void SpriteFrameCache::addFrames(const std::string& plist, const SheetDescription& sheet,
                                 Texture2D* texture) {
    // Indexing creates the entry even for a sheet without frames, which is what marks it as
    // loaded.
    auto& names = m_framesBySheet[plist];
    for (const auto& f : sheet.frames) {
        auto* frame =
            SpriteFrame::createWithTexture(texture, f.rect, f.rotated, f.offset, f.originalSize);
        addSpriteFrame(frame, f.name);
        names.push_back(f.name);
        // Aliases share the one frame object. Each name holds its own reference and is listed for
        // removal with the sheet.
        for (const auto& alias : f.aliases) {
            addSpriteFrame(frame, alias);
            names.push_back(alias);
        }
    }
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return m_framesBySheet.count(plist) != 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) {
        return;
    }
    // Retaining first keeps the frame alive when it is added again under the name it already has.
    // A different frame under a taken name replaces the old one.
    frame->retain();
    auto it = m_frames.find(name);
    if (it != m_frames.end()) {
        it->second->release();
        it->second = frame;
    } else {
        m_frames[name] = frame;
    }
}

// The pointer is borrowed from the table; a caller that keeps it must retain it, as
// Sprite::setSpriteFrame does.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = m_frames.find(name);
    return it == m_frames.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = m_frames.find(name);
    // Unknown names are ignored, which removeSpriteFramesFromFile relies on when a listed name has
    // already been removed.
    if (it == m_frames.end()) {
        return;
    }
    it->second->release();
    m_frames.erase(it);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = m_framesBySheet.find(plist);
    if (it == m_framesBySheet.end()) {
        return;
    }
    for (const auto& name : it->second) {
        removeSpriteFrameByName(name);
    }
    // Erased last because the loop above walks the list inside this entry. From here on the sheet
    // can be loaded again.
    m_framesBySheet.erase(it);
}

// Releases once per name, matching the one retain per name in addSpriteFrame, so an aliased frame
// loses each of its references. Clearing the sheet records as well lets every sheet be loaded
// afresh.
void SpriteFrameCache::removeSpriteFrames() {
    for (auto& entry : m_frames) {
        entry.second->release();
    }
    m_frames.clear();
    m_framesBySheet.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        // A count of 1 means the table's reference is the only one left, so releasing it destroys
        // the frame.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            // erase returns the following entry; stepping the erased iterator instead would be
            // invalid.
            it = m_frames.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
