// The decode hook for protected pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/qelDataDecode.h"

namespace {

// Runs the hook on a copy of `bytes`; returns what the reader would get.
std::string decode(const std::string& bytes, int key) {
    std::vector<unsigned char> buffer(bytes.begin(), bytes.end());
    int size = static_cast<int>(buffer.size());
    qel_DataDecodeFun("pic.png", buffer.data(), &size, key);
    return std::string(buffer.begin(), buffer.begin() + size);
}

TEST(DataDecode, ProtectedFileLosesTrailerAndIsXoredWithLowByteOfKey) {
    const std::string body = {'\x0a', '\x5a', '\xff', '\x00'};
    const std::string expected = {'\x50', '\x00', '\xa5', '\x5a'};
    EXPECT_EQ(decode(body + "dataencrypto", 0x5A), expected);
    EXPECT_EQ(decode(body + "dataencrypto", 0x125A), expected);  // only the low 8 bits count
    EXPECT_EQ(decode("dataencrypto", 0x5A), "");                 // trailer alone: 0 bytes
}

TEST(DataDecode, UnprotectedInputPassesThroughUnchanged) {
    const std::string cases[] = {
        "PNG....dataencryptO",              // one letter differs in case
        "PNG....Dataencrypto",              // first trailer byte differs
        "ataencrypto",                      // shorter than 12 bytes
        "",                                 // empty file
        "\x89PNG\r\n\x1a\n plain picture",  // an ordinary picture
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(decode(cases[i], 0x5A), cases[i]) << i;
    }
}

TEST(DataDecode, NullArgumentsAreIgnored) {
    int size = 20;
    qel_DataDecodeFun("x.png", nullptr, &size, 1);
    EXPECT_EQ(size, 20);
    unsigned char byte = 1;
    qel_DataDecodeFun(nullptr, &byte, nullptr, 1);
    EXPECT_EQ(byte, 1);
}

}  // namespace
