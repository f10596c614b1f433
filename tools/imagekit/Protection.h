// Picture protection: a protected picture is the original bytes, each XOR-ed
// with the low 8 bits of the picture key, followed by the 12 ASCII bytes
// "dataencrypto". The game's file layer undoes it through its decode hook.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace imagekit {

// The trailer that marks a protected file (12 bytes, no terminator).
inline constexpr char kProtectionTrailer[] = "dataencrypto";
inline constexpr size_t kProtectionTrailerSize = 12;

// Returns the protected form of the given bytes.
std::vector<uint8_t> protectBytes(const std::vector<uint8_t>& plain, int key);

// Mirrors the game's decode hook: when the data ends with the trailer, drops
// it and XORs the rest with the key; otherwise leaves the data unchanged.
// Returns true when the trailer was found.
bool unprotectBytes(std::vector<uint8_t>& data, int key);

// Parses a picture key written as decimal or 0x-hex; false when malformed.
bool parsePictureKey(const std::string& text, int& key);

}  // namespace imagekit
