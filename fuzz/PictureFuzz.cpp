// Fuzz target "picture": packaged picture bytes through the decode hook
// (trailer check and XOR) and the picture decoder, then into a texture.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/2d/Image.h"
#include "engine/2d/Texture2D.h"
#include "fuzz/FuzzSupport.h"
#include "gui/qelDataDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::app();
    std::vector<unsigned char> bytes(data, data + size);
    int length = static_cast<int>(bytes.size());
    qel_DataDecodeFun("fuzz.png", bytes.data(), &length, 0x5A);
    if (length < 0 || static_cast<size_t>(length) > size) __builtin_trap();
    engine::Image image;
    if (image.initWithData(bytes.data(), static_cast<size_t>(length), "fuzz.png")) {
        if (static_cast<long long>(image.getWidth()) * image.getHeight() >
            engine::Image::kMaxPixels) {
            __builtin_trap();
        }
        auto* texture = new engine::Texture2D();
        texture->initWithImage(&image);
        texture->release();
    }
    return 0;
}
