// XOR + trailer coding of protected pictures.
#include "imagekit/Protection.h"

#include <cstdlib>
#include <cstring>

namespace imagekit {

// XORs picture bytes with a one-byte mask and appends the trailer unmasked, so decoding can check
// for it before it changes anything. Applying the same mask a second time undoes the coding. Both
// directions use just the low 8 bits of the key.
std::vector<uint8_t> protectBytes(const std::vector<uint8_t>& plain, int key) {
    std::vector<uint8_t> out(plain.size() + kProtectionTrailerSize);
    const auto mask = uint8_t(key & 0xFF);
    for (size_t i = 0; i < plain.size(); ++i) {
        out[i] = plain[i] ^ mask;
    }
    std::memcpy(out.data() + plain.size(), kProtectionTrailer, kProtectionTrailerSize);
    return out;
}

bool unprotectBytes(std::vector<uint8_t>& data, int key) {
    if (data.size() < kProtectionTrailerSize ||
        std::memcmp(data.data() + data.size() - kProtectionTrailerSize, kProtectionTrailer,
                    kProtectionTrailerSize) != 0) {
        return false;
    }
    data.resize(data.size() - kProtectionTrailerSize);
    const auto mask = uint8_t(key & 0xFF);
    for (auto& b : data) {
        b ^= mask;
    }
    return true;
}

bool parsePictureKey(const std::string& text, int& key) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 0);
    // Fails when no number was read or when something follows it, so "12x" is refused.
    if (end == text.c_str() || *end != '\0') {
        return false;
    }
    // Keeps the low 8 bits, so 0x1FF and -1 both become 255.
    key = int(value & 0xFF);
    return true;
}

}  // namespace imagekit
