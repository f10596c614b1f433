// The SHA-1 digest against the FIPS 180-1 / RFC 3174 test messages, fed whole
// and in pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "online/SHA1.h"

namespace {

struct Vector {
    std::string message;
    int repeat;  // times the message is added
    const char* fingerprint;
};

const Vector kVectors[] = {
    {"abc", 1, "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", 1,
     "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    {"a", 1000000, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    {"0123456701234567012345670123456701234567012345670123456701234567", 10,
     "dea356a2cddd90c7a7ecedc5ebb563934f460452"},
    {"", 1, "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
};

TEST(SHA1, TestMessagesGiveTheirDigests) {
    for (const Vector& v : kVectors) {
        SHA1 sha;
        for (int i = 0; i < v.repeat; ++i) {
            sha.addBytes(v.message.data(), static_cast<int>(v.message.size()));
        }
        EXPECT_EQ(sha.getFingerprint(), v.fingerprint)
            << v.message.substr(0, 10) << " x" << v.repeat;
    }
}

TEST(SHA1, PiecesAcrossBlockEdgesGiveTheSameDigestAsTheWhole) {
    // 55, 56 and 64 bytes sit at the padding's edges.
    for (int length : {55, 56, 63, 64, 65, 119, 200}) {
        std::string text;
        for (int i = 0; i < length; ++i) {
            text.push_back(static_cast<char>('A' + i % 50));
        }
        SHA1 whole;
        whole.addBytes(text.data(), length);
        SHA1 pieces;
        for (int at = 0; at < length; at += 7) {
            pieces.addBytes(text.data() + at, std::min(7, length - at));
        }
        EXPECT_EQ(whole.getFingerprint(), pieces.getFingerprint()) << length;
    }
}

TEST(SHA1, DigestIsTwentyBytesAndFingerprintItsLowerCaseHex) {
    SHA1 sha;
    sha.addBytes("abc", 3);
    const SHA1::Digest digest = sha.getDigest();
    EXPECT_EQ(digest[0], 0xa9);
    EXPECT_EQ(digest[19], 0x9d);
    // A finished message keeps its digest; later bytes do not change it.
    sha.addBytes("more", 4);
    EXPECT_EQ(sha.getFingerprint(), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(SHA1, NullOrEmptyInputAddsNothing) {
    SHA1 sha;
    sha.addBytes(nullptr, 10);
    sha.addBytes("abc", 0);
    sha.addBytes("abc", -3);
    EXPECT_EQ(sha.getFingerprint(), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

TEST(SHA1, BytesAboveSevenBitsAreDigestedUnsigned) {
    // "\xff" alone: a byte that is negative as a char.
    SHA1 sha;
    sha.addBytes("\xff", 1);
    EXPECT_EQ(sha.getFingerprint(), "85e53271e14006f0265921d02d4d736cdc580b0b");
}

}  // namespace
