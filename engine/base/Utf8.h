// UTF-8 to and from code points, shared by text layout and the phone bridge's
// string conversion. Malformed input (stray or truncated bytes, overlong forms,
// surrogates, values past U+10FFFF) decodes to U+FFFD, one per bad byte.
#pragma once

#include <string>

namespace engine {

// Decodes UTF-8 text into code points.
std::u32string decodeUtf8(const std::string& text);
// Appends code point cp to out as UTF-8.
void appendUtf8(std::string& out, char32_t cp);
// Encodes code points as UTF-8.
std::string encodeUtf8(const std::u32string& codePoints);

}  // namespace engine
