// The text form of the player's encoded counters: standard Base64 (A-Z, a-z,
// 0-9, "+", "/", "=" padding). The song files use the same decoder. Decoding
// is lenient on purpose: it skips line breaks and spaces, stops at the first
// "=" or other foreign character and keeps whatever whole bytes it has, so
// damaged stored text never throws.
#pragma once

#include <cstddef>
#include <string>

// Encodes `length` bytes as Base64 text, padded to a multiple of four.
std::string ruskSaveData(const unsigned char* bytes, int length);
// Convenience overload for text.
std::string ruskSaveData(const std::string& bytes);
// Decodes Base64 text up to its first "=" or invalid character; line breaks
// and spaces between digits are skipped.
std::string ruskParseData(const std::string& text);
// The same for `length` bytes of text (a file read, decoded without a copy).
std::string ruskParseData(const char* text, size_t length);
