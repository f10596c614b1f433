// pictool: turns one picture source (SVG, PNG or JPG) into a packaged picture.
// The output's extension decides PNG or JPG; with --key-file the file is
// written protected (XOR-coded with the key's low 8 bits, then "dataencrypto").
// The key comes from a file so that it never shows in build logs.
#include <cctype>
#include <cstdio>
#include <string>

#include "imagekit/Image.h"
#include "imagekit/Protection.h"
#include "imagekit/Svg.h"

int main(int argc, char** argv) {
    std::string in, out, keyFile;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--in") {
            in = argv[i + 1];
        } else if (a == "--out") {
            out = argv[i + 1];
        } else if (a == "--key-file") {
            keyFile = argv[i + 1];
        } else {
            in.clear();
            break;
        }
    }
    if (in.empty() || out.empty() || argc % 2 == 0) {
        std::fputs("usage: pictool --in <svg|png|jpg> --out <file.png|file.jpg> [--key-file F]\n",
                   stderr);
        return 2;
    }
    int key = 0;
    if (!keyFile.empty()) {
        std::vector<uint8_t> text;
        std::string keyText;
        if (imagekit::readFile(keyFile, text)) {
            keyText.assign(text.begin(), text.end());
            while (!keyText.empty() && std::isspace(uint8_t(keyText.back()))) {
                keyText.pop_back();
            }
        }
        if (!imagekit::parsePictureKey(keyText, key)) {
            std::fprintf(stderr, "pictool: %s: no picture key (a decimal or 0x-hex integer)\n",
                         keyFile.c_str());
            return 2;
        }
    }
    imagekit::Image picture;
    std::string error;
    if (!imagekit::loadPictureSource(in, picture, error)) {
        std::fprintf(stderr, "pictool: %s\n", error.c_str());
        return 1;
    }
    std::vector<uint8_t> bytes = imagekit::encodeForPath(picture, out);
    if (bytes.empty()) {
        std::fprintf(stderr, "pictool: %s: the name must end in .png or .jpg\n", out.c_str());
        return 1;
    }
    if (!keyFile.empty()) {
        bytes = imagekit::protectBytes(bytes, key);
    }
    if (!imagekit::writeFile(out, bytes, error)) {
        std::fprintf(stderr, "pictool: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
