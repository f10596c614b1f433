// Standard Base64 (A-Z, a-z, 0-9, "+", "/", "=" padding). Decoding is
// lenient on purpose: it skips line breaks and spaces, stops at the first "="
// or other foreign character and keeps whatever whole bytes it has, so
// damaged text never throws. Needs only the standard library.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Encodes `length` bytes as Base64 text, padded to a multiple of four.
std::string base64Encode(const unsigned char* bytes, size_t length);
// Decodes `length` characters of Base64 text (see above).
std::string base64Decode(const char* text, size_t length);

}  // namespace engine
