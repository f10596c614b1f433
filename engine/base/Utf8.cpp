// UTF-8 decoding and encoding (see Utf8.h).
#include "engine/base/Utf8.h"

namespace engine {

// Converts between UTF-8 bytes and 32-bit code points. The decoder takes the sequence length from
// the lead byte, folds in the continuation bytes, then range-checks the result; a rejected
// sequence yields U+FFFD and advances by one byte, so a good character right after a bad byte is
// still found. The encoder picks one to four bytes from the size of the code point.
std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // -1 marks a byte that cannot start a sequence: a continuation byte (10xxxxxx) or 0xF8 and
        // above.
        const int extra = c < 0x80         ? 0
                          : (c >> 5) == 6  ? 1
                          : (c >> 4) == 14 ? 2
                          : (c >> 3) == 30 ? 3
                                           : -1;
        char32_t cp = extra == 0   ? c
                      : extra == 1 ? (c & 0x1F)
                      : extra == 2 ? (c & 0x0F)
                                   : (c & 0x07);
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(text[i + k]);
            if ((d >> 6) != 2) {
                ok = false;
            } else {
                // Bytes E2 82 AC build up as 0x2, 0x82, 0x20AC.
                cp = (cp << 6) | (d & 0x3F);
            }
        }
        static const char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        // Testing ok first keeps an extra of -1 from indexing kMinimum. C0 80 decodes to 0, below
        // the two-byte minimum 0x80, and is rejected as overlong.
        if (!ok || cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string encodeUtf8(const std::u32string& codePoints) {
    std::string out;
    // A lower bound, since a code point takes at least one byte.
    out.reserve(codePoints.size());
    for (char32_t cp : codePoints) {
        appendUtf8(out, cp);
    }
    return out;
}

}  // namespace engine
