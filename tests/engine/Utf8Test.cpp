// UTF-8 decoding: valid text round-trips; each malformed byte becomes U+FFFD.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Utf8.h"

TEST(Utf8, DecodesValidTextAndReplacesEachBadByte) {
    struct Case {
        std::string text;
        std::u32string codePoints;
    };
    const Case cases[] = {
        {"", U""},
        {"a\xC3\xA9\xE4\xBD\xA0\xF0\x9F\x8E\xB9",
         U"a\u00E9\u4F60\U0001F3B9"},                       // 1- to 4-byte forms
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // overlong "/"
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // a UTF-16 surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"ab\xE4\xBD", U"ab\uFFFD\uFFFD"},                  // truncated at the end
        {"\x80x", U"\uFFFDx"},                              // stray continuation byte
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::decodeUtf8(c.text), c.codePoints) << c.text;
    }
    const std::u32string valid = cases[1].codePoints;
    EXPECT_EQ(engine::encodeUtf8(valid), cases[1].text);
}
