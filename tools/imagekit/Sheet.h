// Sprite sheets: packing trimmed frames into one atlas with stb_rect_pack and
// writing / reading the format-2 property list that describes them (frame,
// offset, rotated, sourceColorRect, sourceSize; y down except the offset).
#pragma once

#include <string>
#include <vector>

#include "imagekit/Image.h"

namespace imagekit {

// One frame on its way into a sheet.
struct SheetFrame {
    std::string name;     // frame name as the game asks for it, e.g. "top/gold.png"
    int sourceWidth = 0;  // untrimmed size in pixels
    int sourceHeight = 0;
    PixelRect trim;  // the kept block inside the source, y down
    Image pixels;    // the kept pixels, unrotated (trim.w x trim.h)
    int x = 0;       // atlas position of the stored block's top-left
    int y = 0;
    bool rotated = false;  // stored turned 90 degrees clockwise (trim.h x trim.w pixels)
};

struct PackOptions {
    bool trim = true;            // drop fully transparent borders
    bool allowRotation = false;  // may store frames turned to save space
    int maxSize = 4096;          // largest atlas side in pixels
};

struct Sheet {
    Image atlas;
    std::vector<SheetFrame> frames;  // sorted by name
};

// A frame from a whole source picture, trimmed when asked.
SheetFrame makeSheetFrame(const std::string& name, const Image& source, bool trim);

// Packs the frames (names must be unique) into the smallest atlas found; each
// frame gets a 1-pixel ring of its own edge pixels so filtering never bleeds.
bool packSheet(std::vector<SheetFrame> frames, const PackOptions& options, Sheet& out,
               std::string& error);

// The format-2 property list of a packed sheet.
std::string sheetPlistXml(const Sheet& sheet, const std::string& textureFileName);

// A frame as a property list describes it.
struct FrameInfo {
    std::string name;
    PixelRect frame;  // atlas block, unrotated size
    bool rotated = false;
    float offsetX = 0;  // centre of trimmed minus centre of source, y up
    float offsetY = 0;
    int sourceWidth = 0;
    int sourceHeight = 0;
};

struct SheetInfo {
    std::string textureFileName;  // relative to the plist
    int width = 0;                // atlas size from the metadata
    int height = 0;
    std::vector<FrameInfo> frames;
};

// Parses a format 1 or 2 sheet property list; false with a message when malformed.
bool parseSheetPlist(const std::string& xml, SheetInfo& out, std::string& error);

// Rebuilds a frame's full source-size picture from the atlas (transparent
// where trimmed); false when the frame lies outside the atlas.
bool extractFrame(const Image& atlas, const FrameInfo& frame, Image& out);

}  // namespace imagekit
