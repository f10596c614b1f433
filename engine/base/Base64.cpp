// Standard Base64 (A-Z, a-z, 0-9, "+", "/", "=" padding) for every reader and
// writer that needs it: the player's encoded counters, the packaged song
// files, particle files' embedded pictures and the song compiler. Decoding
// skips line breaks and spaces and stops at the first "=" or other foreign
// character. Needs only the standard library.
#include "engine/base/Base64.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace engine {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of each byte as a Base64 digit, or -1 for anything else.
constexpr std::array<int, 256> makeDigitTable() {
    std::array<int, 256> table{};
    for (int& v : table) {
        v = -1;
    }
    for (int i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = i;
    }
    return table;
}

constexpr std::array<int, 256> kDigits = makeDigitTable();

// For the whole-group loop: digit k of a group (k = 0-3) already shifted into
// its place in the 24 data bits, and kNotDigit for anything else.
constexpr uint32_t kNotDigit = 1u << 24;
constexpr std::array<std::array<uint32_t, 256>, 4> makeShiftedTables() {
    std::array<std::array<uint32_t, 256>, 4> tables{};
    for (int k = 0; k < 4; ++k) {
        for (int c = 0; c < 256; ++c) {
            tables[k][c] = kDigits[c] < 0 ? kNotDigit : uint32_t(kDigits[c]) << (18 - 6 * k);
        }
    }
    return tables;
}

constexpr auto kShifted = makeShiftedTables();

}  // namespace

std::string base64Encode(const unsigned char* bytes, size_t length) {
    std::string out;
    if (bytes == nullptr || length == 0) {
        return out;
    }
    out.reserve((length + 2) / 3 * 4);
    for (size_t i = 0; i < length; i += 3) {
        const size_t left = length - i;
        const unsigned int b0 = bytes[i];
        const unsigned int b1 = left > 1 ? bytes[i + 1] : 0;
        const unsigned int b2 = left > 2 ? bytes[i + 2] : 0;
        const unsigned int group = (b0 << 16) | (b1 << 8) | b2;
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        out += left > 2 ? kAlphabet[group & 63] : '=';
    }
    return out;
}

std::string base64Decode(const char* data, size_t length) {
    const std::string_view text(data, length);
    // Sized once and written by index: the song files are decoded at load
    // time, where a byte-by-byte append costs as much as the JSON parse.
    std::string out(text.size() / 4 * 3 + 2, '\0');
    char* write = out.data();
    // Whole groups of four digits first, then the careful loop for the rest
    // (a stop character, padding or a final partial group).
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    size_t pos = 0;
    for (; pos + 4 <= text.size(); pos += 4) {
        const uint32_t whole = kShifted[0][in[pos]] | kShifted[1][in[pos + 1]] |
                               kShifted[2][in[pos + 2]] | kShifted[3][in[pos + 3]];
        if (whole & kNotDigit) {
            break;
        }
        *write++ = static_cast<char>((whole >> 16) & 0xFF);
        *write++ = static_cast<char>((whole >> 8) & 0xFF);
        *write++ = static_cast<char>(whole & 0xFF);
    }
    unsigned int group = 0;  // up to four 6-bit digits, most significant first
    int count = 0;           // digits collected in the current group, 0-3
    for (unsigned char c : text.substr(pos)) {
        // Line breaks and spaces (text wrapped by an editor or a mail tool)
        // carry no data; "=" or any other foreign character ends it.
        if (c == '\n' || c == '\r' || c == ' ' || c == '\t') {
            continue;
        }
        const int digit = kDigits[c];
        if (digit < 0) {
            break;
        }
        group = (group << 6) | static_cast<unsigned int>(digit);
        if (++count == 4) {
            *write++ = static_cast<char>((group >> 16) & 0xFF);
            *write++ = static_cast<char>((group >> 8) & 0xFF);
            *write++ = static_cast<char>(group & 0xFF);
            group = 0;
            count = 0;
        }
    }
    // A final partial group of k digits (k = 2 or 3) carries k - 1 bytes.
    if (count == 2) {
        *write++ = static_cast<char>((group >> 4) & 0xFF);
    } else if (count == 3) {
        *write++ = static_cast<char>((group >> 10) & 0xFF);
        *write++ = static_cast<char>((group >> 2) & 0xFF);
    }
    out.resize(static_cast<size_t>(write - out.data()));
    return out;
}

}  // namespace engine
