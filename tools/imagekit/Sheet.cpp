// Sheet packing (stb_rect_pack skyline) and format-2 property lists (tinyxml2).
#include "imagekit/Sheet.h"

#include <stb_rect_pack.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>

namespace imagekit {

namespace {

// Packs trimmed frames into one atlas, describes the result as a property list, and reads such
// lists back to cut frames out again. packSheet searches for an atlas size, settles positions and
// rotation flags in the frames, then draws the blocks; sheetPlistXml writes out those same fields.
// On the way back, parseSheetPlist fills the records that extractFrame uses to undo rotation and
// trimming. Frame sizes stay unrotated in both directions, so packing and extraction swap width
// and height for a rotated frame.
constexpr int kMargin = 1;  // pixels of extruded edge around every frame

// Tries to place every frame in a W x H atlas; fills positions on success.
bool tryPack(std::vector<SheetFrame>& frames, int width, int height) {
    // With at least one node per pixel column, stb_rect_pack does not have to round widths up to
    // save nodes. The context points into this vector, so it must outlive the packing call.
    std::vector<stbrp_node> nodes(size_t(width) + 1);
    stbrp_context context;
    stbrp_init_target(&context, width, height, nodes.data(), int(nodes.size()));
    std::vector<stbrp_rect> rects(frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        const auto& f = frames[i];
        int w = f.rotated ? f.trim.h : f.trim.w;
        int h = f.rotated ? f.trim.w : f.trim.h;
        rects[i].id = int(i);
        // The margin is reserved on both sides: a 10 x 20 frame asks for 12 x 22, which keeps the
        // rings of neighbours from overlapping.
        rects[i].w = w + 2 * kMargin;
        rects[i].h = h + 2 * kMargin;
    }
    if (!stbrp_pack_rects(&context, rects.data(), int(rects.size()))) {
        return false;
    }
    // Positions are written only after every rectangle fitted, so a failed attempt leaves the
    // frames unchanged for the next size. Adding the margin makes x and y point at the block
    // itself, not at its ring.
    for (const auto& r : rects) {
        frames[size_t(r.id)].x = r.x + kMargin;
        frames[size_t(r.id)].y = r.y + kMargin;
    }
    return true;
}

// Finds the smallest atlas (sides in steps of 16) that holds the frames.
bool packSmallest(std::vector<SheetFrame>& frames, int maxSize, int& outW, int& outH) {
    long long area = 0;
    int minW = 1, minH = 1;
    for (const auto& f : frames) {
        int w = (f.rotated ? f.trim.h : f.trim.w) + 2 * kMargin;
        int h = (f.rotated ? f.trim.w : f.trim.h) + 2 * kMargin;
        area += (long long)w * h;
        minW = std::max(minW, w);
        minH = std::max(minH, h);
    }
    struct Candidate {
        int w, h;
    };
    std::vector<Candidate> candidates;
    // Rounds up to a multiple of 16: 17 becomes 32, while 16 stays 16.
    auto roundUp = [](int v) { return (v + 15) / 16 * 16; };
    for (int w = roundUp(minW); w <= maxSize; w += 16) {
        // Starts at the lowest height whose area could hold the frames at this width. An area of
        // 1100 at width 32 needs 35 rows, which rounds up to 48.
        int h = std::max(roundUp(minH), roundUp(int((area + w - 1) / w)));
        // Limits the search to sizes of at most twice the frame area plus 65536 pixels; the
        // constant leaves small sets enough room to try several shapes.
        for (; h <= maxSize && (long long)w * h <= area * 2 + 65536; h += 16) {
            candidates.push_back({w, h});
        }
    }
    // Smallest area first, so the first candidate that packs is the smallest one that does. Equal
    // areas prefer the shape nearer a square: 64 x 64 is tried before 32 x 128.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        long long aa = (long long)a.w * a.h, bb = (long long)b.w * b.h;
        if (aa != bb) {
            return aa < bb;
        }
        return std::abs(a.w - a.h) < std::abs(b.w - b.h);
    });
    for (const auto& c : candidates) {
        if (tryPack(frames, c.w, c.h)) {
            outW = c.w;
            outH = c.h;
            return true;
        }
    }
    // Fall back to the largest square for very uneven sets.
    if (tryPack(frames, maxSize, maxSize)) {
        // maxSize is used as given here, so these sides need not be multiples of 16.
        outW = outH = maxSize;
        return true;
    }
    return false;
}

// Copies a stored block into the atlas and extrudes its edge pixels outwards.
void placeWithExtrusion(Image& atlas, const Image& block, int x, int y) {
    blit(atlas, block, x, y);
    for (int m = 1; m <= kMargin; ++m) {
        for (int by = 0; by < block.height; ++by) {
            blit(atlas, crop(block, {0, by, 1, 1}), x - m, y + by);
            blit(atlas, crop(block, {block.width - 1, by, 1, 1}), x + block.width - 1 + m, y + by);
        }
        // Fills the rows above and below, corners included. For a block 4 wide and m = 1, bx runs
        // from -1 to 4 and sx takes 0, 0, 1, 2, 3, 3, so each corner of the ring repeats the
        // corner pixel and crop stays inside the block.
        for (int bx = -m; bx < block.width + m; ++bx) {
            int sx = std::clamp(bx, 0, block.width - 1);
            blit(atlas, crop(block, {sx, 0, 1, 1}), x + bx, y - m);
            blit(atlas, crop(block, {sx, block.height - 1, 1, 1}), x + bx,
                 y + block.height - 1 + m);
        }
    }
}

// %g drops trailing zeros, so 3 prints as "3" and -0.5 as "-0.5"; it keeps six significant digits.
std::string fmt(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}

// Works byte by byte; UTF-8 sequences pass through unchanged because their bytes never equal these
// ASCII characters.
std::string escapeXml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Splits "{a,b}" / "{{x,y},{w,h}}" into its numbers.
std::vector<float> parseNumbers(const char* text) {
    std::vector<float> out;
    // GetText gives null for an element without text; the empty result then fails the callers'
    // size checks.
    if (text == nullptr) {
        return out;
    }
    std::string s;
    for (const char* p = text; *p; ++p) {
        // With braces turned into spaces, commas are the only separators left, and strtof skips
        // leading spaces: "{{2,3},{4,5}}" gives 2, 3, 4, 5.
        s += (*p == '{' || *p == '}') ? ' ' : *p;
    }
    std::stringstream ss(s);
    std::string item;
    while (std::getline(ss, item, ',')) {
        out.push_back(std::strtof(item.c_str(), nullptr));
    }
    return out;
}

// Reads a <dict> into key -> value element pairs.
std::vector<std::pair<std::string, const tinyxml2::XMLElement*>> dictEntries(
    const tinyxml2::XMLElement* dict) {
    // The element pointers belong to the XML document and are valid only while it lives.
    std::vector<std::pair<std::string, const tinyxml2::XMLElement*>> out;
    // The value is the element right after its key. A null dict gives an empty list, and a key
    // without text or without a following element is left out.
    for (auto* key = dict ? dict->FirstChildElement("key") : nullptr; key;
         key = key->NextSiblingElement("key")) {
        const auto* value = key->NextSiblingElement();
        if (value != nullptr && key->GetText() != nullptr) {
            out.emplace_back(key->GetText(), value);
        }
    }
    return out;
}

// The first match wins when a name is repeated. Null comes back for a null dict as well as for an
// absent name.
const tinyxml2::XMLElement* dictValue(const tinyxml2::XMLElement* dict, const std::string& name) {
    for (const auto& [k, v] : dictEntries(dict)) {
        if (k == name) {
            return v;
        }
    }
    return nullptr;
}

}  // namespace

SheetFrame makeSheetFrame(const std::string& name, const Image& source, bool trim) {
    SheetFrame f;
    f.name = name;
    f.sourceWidth = source.width;
    f.sourceHeight = source.height;
    // A fully transparent source trims to a 1 x 1 block, so it still passes the empty check in
    // packSheet.
    f.trim = trim ? opaqueBounds(source) : PixelRect{0, 0, source.width, source.height};
    f.pixels = crop(source, f.trim);
    return f;
}

// Works on its own copy of the frames and writes to out only after packing succeeded, so a failure
// leaves out as it was.
bool packSheet(std::vector<SheetFrame> frames, const PackOptions& options, Sheet& out,
               std::string& error) {
    std::set<std::string> names;
    for (const auto& f : frames) {
        if (f.pixels.empty()) {
            error = f.name + ": empty picture";
            return false;
        }
        if (!names.insert(f.name).second) {
            error = f.name + ": frame name used twice";
            return false;
        }
    }
    // Names are unique by now, so this order, and with it the packing input, does not depend on
    // the order the caller used.
    std::sort(frames.begin(), frames.end(),
              [](const SheetFrame& a, const SheetFrame& b) { return a.name < b.name; });
    int width = 0, height = 0;
    for (auto& f : frames) {
        f.rotated = false;
    }
    bool packed = packSmallest(frames, options.maxSize, width, height);
    if (options.allowRotation) {
        // Storing every tall frame on its side often packs tighter; keep it when it does.
        std::vector<SheetFrame> turned = frames;
        for (auto& f : turned) {
            // A 10 x 30 frame is stored as 30 x 10; square and wide frames stay upright.
            f.rotated = f.trim.h > f.trim.w;
        }
        int tw = 0, th = 0;
        // The turned layout is taken when the upright one failed or needs strictly more area; a
        // tie keeps the frames unrotated.
        if (packSmallest(turned, options.maxSize, tw, th) &&
            (!packed || (long long)tw * th < (long long)width * height)) {
            frames = std::move(turned);
            width = tw;
            height = th;
            packed = true;
        }
    }
    if (!packed) {
        error = "the frames do not fit in a " + std::to_string(options.maxSize) + " x " +
                std::to_string(options.maxSize) + " atlas; split the sheet";
        return false;
    }
    out.atlas = Image(width, height);
    for (const auto& f : frames) {
        placeWithExtrusion(out.atlas, f.rotated ? rotateClockwise(f.pixels) : f.pixels, f.x, f.y);
    }
    out.frames = std::move(frames);
    return true;
}

std::string sheetPlistXml(const Sheet& sheet, const std::string& textureFileName) {
    std::ostringstream x;
    x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
      << "  <key>frames</key>\n  <dict>\n";
    for (const auto& f : sheet.frames) {
        // Centre of the kept block minus centre of the source, with y negated because the offset
        // points up. A 100 x 100 source trimmed to 40 x 40 at (10, 20) gives ox = 30 - 50 = -20
        // and oy = 50 - 40 = 10.
        float ox = (f.trim.x + f.trim.w * 0.5f) - f.sourceWidth * 0.5f;
        float oy = f.sourceHeight * 0.5f - (f.trim.y + f.trim.h * 0.5f);
        // The frame entry pairs the atlas position with the unrotated size, so a reader has to
        // swap the two sides when rotated is true.
        x << "    <key>" << escapeXml(f.name) << "</key>\n    <dict>\n"
          << "      <key>frame</key><string>{{" << f.x << "," << f.y << "},{" << f.trim.w << ","
          << f.trim.h << "}}</string>\n"
          << "      <key>offset</key><string>{" << fmt(ox) << "," << fmt(oy) << "}</string>\n"
          << "      <key>rotated</key>" << (f.rotated ? "<true/>" : "<false/>") << "\n"
          << "      <key>sourceColorRect</key><string>{{" << f.trim.x << "," << f.trim.y << "},{"
          << f.trim.w << "," << f.trim.h << "}}</string>\n"
          << "      <key>sourceSize</key><string>{" << f.sourceWidth << "," << f.sourceHeight
          << "}</string>\n    </dict>\n";
    }
    x << "  </dict>\n  <key>metadata</key>\n  <dict>\n"
      << "    <key>format</key><integer>2</integer>\n"
      << "    <key>realTextureFileName</key><string>" << escapeXml(textureFileName) << "</string>\n"
      << "    <key>size</key><string>{" << sheet.atlas.width << "," << sheet.atlas.height
      << "}</string>\n"
      << "    <key>textureFileName</key><string>" << escapeXml(textureFileName) << "</string>\n"
      << "  </dict>\n</dict>\n</plist>\n";
    return x.str();
}

bool parseSheetPlist(const std::string& xml, SheetInfo& out, std::string& error) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.c_str(), xml.size()) != tinyxml2::XML_SUCCESS) {
        error = std::string("not well-formed XML: ") + doc.ErrorStr();
        return false;
    }
    const auto* plist = doc.FirstChildElement("plist");
    const auto* root = plist ? plist->FirstChildElement("dict") : nullptr;
    const auto* frames = root ? dictValue(root, "frames") : nullptr;
    // In a property list the element name is the value's type, so a frames key followed by
    // anything but a dict is refused.
    if (frames == nullptr || std::string(frames->Name()) != "dict") {
        error = "no frames dict";
        return false;
    }
    // Earlier failures leave out untouched; a malformed frame further down returns false with the
    // frames before it already stored.
    out = SheetInfo{};
    if (const auto* meta = dictValue(root, "metadata")) {
        if (const auto* t = dictValue(meta, "textureFileName"); t && t->GetText()) {
            out.textureFileName = t->GetText();
        }
        auto size = parseNumbers(dictValue(meta, "size") ? dictValue(meta, "size")->GetText() : "");
        // The size is optional: without two numbers here, width and height stay 0.
        if (size.size() == 2) {
            out.width = int(size[0]);
            out.height = int(size[1]);
        }
    }
    for (const auto& [name, dict] : dictEntries(frames)) {
        FrameInfo f;
        f.name = name;
        auto rect =
            parseNumbers(dictValue(dict, "frame") ? dictValue(dict, "frame")->GetText() : "");
        auto offset =
            parseNumbers(dictValue(dict, "offset") ? dictValue(dict, "offset")->GetText() : "");
        auto source = parseNumbers(
            dictValue(dict, "sourceSize") ? dictValue(dict, "sourceSize")->GetText() : "");
        if (rect.size() != 4 || offset.size() != 2 || source.size() != 2) {
            error = name + ": frame, offset or sourceSize missing or malformed";
            return false;
        }
        f.frame = {int(rect[0]), int(rect[1]), int(rect[2]), int(rect[3])};
        f.offsetX = offset[0];
        f.offsetY = offset[1];
        f.sourceWidth = int(source[0]);
        f.sourceHeight = int(source[1]);
        const auto* rotated = dictValue(dict, "rotated");
        // Booleans are elements named true or false, so the name is the value; a missing key means
        // not rotated.
        f.rotated = rotated != nullptr && std::string(rotated->Name()) == "true";
        out.frames.push_back(f);
    }
    return true;
}

bool extractFrame(const Image& atlas, const FrameInfo& f, Image& out) {
    int bw = f.rotated ? f.frame.h : f.frame.w;
    int bh = f.rotated ? f.frame.w : f.frame.h;
    // Checked before cropping, since crop needs a block that lies inside the picture.
    if (f.frame.x < 0 || f.frame.y < 0 || f.frame.x + bw > atlas.width ||
        f.frame.y + bh > atlas.height || f.frame.w <= 0 || f.frame.h <= 0) {
        return false;
    }
    Image block = crop(atlas, {f.frame.x, f.frame.y, bw, bh});
    if (f.rotated) {
        block = rotateCounterClockwise(block);
    }
    out = Image(f.sourceWidth, f.sourceHeight);
    // Inverts the offset formula of sheetPlistXml. Source 100, frame 40 and offsets (-20, 10) give
    // left = 30 - 20 = 10 and top = 30 - 10 = 20, the original trim corner.
    int left = int(std::lround((f.sourceWidth - f.frame.w) * 0.5f + f.offsetX));
    int top = int(std::lround((f.sourceHeight - f.frame.h) * 0.5f - f.offsetY));
    blit(out, block, left, top);
    return true;
}

}  // namespace imagekit
