// particlepack: writes a packaged particle property list from a readable
// source plist and a texture picture (SVG or PNG): the texture is embedded as
// "textureImageData" (base64 of a gzip-compressed PNG), so the effect is one
// self-contained file. Every other key of the source is kept as written.
#include <tinyxml2.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "imagekit/Image.h"
#include "imagekit/Svg.h"

namespace {

// Compresses the whole input with a single deflate call. An empty vector means failure, which is
// unambiguous because even empty input yields a gzip header and trailer.
std::vector<uint8_t> gzip(const std::vector<uint8_t>& in) {
    z_stream z{};
    // The buffer never grows, so it must hold the worst case up front. compressBound reckons with
    // the 6-byte zlib wrapper; the extra 64 bytes cover the 18 bytes of gzip header and trailer.
    std::vector<uint8_t> out(compressBound(uLong(in.size())) + 64);
    // 15 is the largest window (32 KB), and adding 16 makes zlib write a gzip wrapper instead of
    // its own.
    if (deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
        return {};
    }
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = uInt(in.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    // Only Z_STREAM_END proves that the trailer was written; Z_OK would mean the output space ran
    // out first.
    return rc == Z_STREAM_END ? out : std::vector<uint8_t>{};
}

// Packs three bytes into 24 bits and emits four 6-bit digits, with '=' for digits that have no
// input byte. The single byte 0x4D gives v = 0x4D0000, digits 19 and 16, hence "TQ==". No line
// breaks are inserted.
std::string base64(const std::vector<uint8_t>& in) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < in.size(); i += 3) {
        uint32_t v = uint32_t(in[i]) << 16 | (i + 1 < in.size() ? in[i + 1] << 8 : 0) |
                     (i + 2 < in.size() ? in[i + 2] : 0);
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += i + 1 < in.size() ? table[(v >> 6) & 63] : '=';
        out += i + 2 < in.size() ? table[v & 63] : '=';
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    // The three options are accepted in this order only. Testing argc first keeps the argv reads
    // in range.
    if (argc != 7 || std::string(argv[1]) != "--in" || std::string(argv[3]) != "--texture" ||
        std::string(argv[5]) != "--out") {
        std::fputs(
            "usage: particlepack --in <source.plist> --texture <svg|png> --out <packaged.plist>\n",
            stderr);
        return 2;
    }
    std::string in = argv[2], texture = argv[4], out = argv[6], error;
    tinyxml2::XMLDocument doc;
    tinyxml2::XMLElement* dict = nullptr;
    // The order matters: each lookup relies on the one before it having succeeded. Past this check
    // dict is non-null; it belongs to doc and must not outlive it.
    if (doc.LoadFile(in.c_str()) != tinyxml2::XML_SUCCESS ||
        doc.FirstChildElement("plist") == nullptr ||
        (dict = doc.FirstChildElement("plist")->FirstChildElement("dict")) == nullptr) {
        std::fprintf(stderr, "particlepack: %s: not a property list with a dict\n", in.c_str());
        return 1;
    }
    // Looks at direct children of the top dict only, so a nested key of that name is allowed.
    // GetText is null for an empty key element and has to be tested before building a string.
    for (auto* key = dict->FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
        if (key->GetText() != nullptr && std::string(key->GetText()) == "textureImageData") {
            std::fprintf(stderr,
                         "particlepack: %s: textureImageData is added here, not in the source\n",
                         in.c_str());
            return 1;
        }
    }
    imagekit::Image picture;
    if (!imagekit::loadPictureSource(texture, picture, error)) {
        std::fprintf(stderr, "particlepack: %s\n", error.c_str());
        return 1;
    }
    std::vector<uint8_t> packed = gzip(imagekit::encodePng(picture));
    if (packed.empty()) {
        std::fprintf(stderr, "particlepack: %s: compression failed\n", texture.c_str());
        return 1;
    }
    // A property list pairs each key with the element right after it, so these two insertions at
    // the end of the dict must stay adjacent and in this order.
    dict->InsertNewChildElement("key")->SetText("textureImageData");
    dict->InsertNewChildElement("string")->SetText(base64(packed).c_str());
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    std::string xml = printer.CStr();
    if (!imagekit::writeFile(out, std::vector<uint8_t>(xml.begin(), xml.end()), error)) {
        std::fprintf(stderr, "particlepack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
