// The player's encoded counters and the packaged song files use the
// engine's Base64 under the names the rest of the game knows.
#include "app/Base64.h"

#include "engine/base/Base64.h"

std::string ruskSaveData(const unsigned char* bytes, int length) {
    if (bytes == nullptr || length <= 0) {
        return {};
    }
    return engine::base64Encode(bytes, static_cast<size_t>(length));
}

std::string ruskSaveData(const std::string& bytes) {
    return engine::base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::string ruskParseData(const std::string& text) {
    return engine::base64Decode(text.data(), text.size());
}

std::string ruskParseData(const char* text, size_t length) {
    return engine::base64Decode(text, length);
}
