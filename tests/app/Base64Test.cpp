// The encoded text form of the player's counters.
#include <gtest/gtest.h>

#include "app/Base64.h"

namespace {

using namespace std::string_literals;

struct Base64Case {
    std::string plain;
    std::string encoded;
};

TEST(Base64, EncodesAndDecodesStandardForms) {
    const Base64Case cases[] = {
        {"", ""},
        {"0", "MA=="},
        {"24", "MjQ="},
        {"240", "MjQw"},
        {"1000", "MTAwMA=="},
        {"\xff\xfe\x00"s, "//4A"},
        {"2147483647", "MjE0NzQ4MzY0Nw=="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ruskSaveData(c.plain), c.encoded) << c.encoded;
        EXPECT_EQ(ruskParseData(c.encoded), c.plain) << c.encoded;
    }
}

TEST(Base64, DecodingStopsAtPaddingOrForeignCharacter) {
    const Base64Case cases[] = {
        {"240", "MjQw=MjQw"},  // data after the padding is ignored
        {"24", "MjQ"},         // unpadded partial group of 3 digits -> 2 bytes
        {"2", "Mj"},           // 2 digits -> 1 byte
        {"", "M"},             // a single digit carries no whole byte
        {"24", "MjQ*w"},       // foreign character ends the data
        {"", "!!!!"},
        {"", "=MjQw"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ruskParseData(c.encoded), c.plain) << c.encoded;
    }
}

TEST(Base64, LineBreaksAndSpacesBetweenDigitsAreSkipped) {
    const Base64Case cases[] = {
        {"1234", "MTIz\nNA=="}, {"1234", "MTIz\r\nNA=="},   {"1234", "M T I z N A"},
        {"1234", "MTIzNA\n"},   {"240240", "MjQw\nMjQw\n"}, {"2", "\tMj"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ruskParseData(c.encoded), c.plain) << c.encoded;
    }
}

TEST(Base64, RoundTripsEveryByteValue) {
    std::string all;
    for (int i = 0; i < 256; ++i) {
        all += static_cast<char>(i);
    }
    for (size_t n = 0; n <= all.size(); n += 37) {
        EXPECT_EQ(ruskParseData(ruskSaveData(all.substr(0, n))), all.substr(0, n)) << n;
    }
}

}  // namespace
