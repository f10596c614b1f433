// SHA-1 message digest (FIPS 180-1): feed bytes in any number of pieces, then
// take the 20-byte digest or its 40-character lower-case hexadecimal form.
// The world-best submission signs its requests with it. Needs nothing but
// the standard library.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class SHA1 {
public:
    using Digest = std::array<unsigned char, 20>;

    // A fresh state: the digest of nothing until bytes are added.
    SHA1();

    // Appends length bytes of data to the message. A null pointer or a
    // length below 1 adds nothing; bytes added after the digest was taken
    // are ignored (the message is finished).
    void addBytes(const char* data, int length);
    // Finishes the message (padding and length) and returns its digest; later
    // calls return the same digest.
    Digest getDigest();
    // The digest as 40 lower-case hexadecimal characters, first byte first.
    std::string getFingerprint();

private:
    void processBlock(const unsigned char* block);

    std::array<uint32_t, 5> m_state;           // H0..H4
    std::array<unsigned char, 64> m_buffer{};  // the partial block, m_bufferLength bytes used
    int m_bufferLength = 0;                    // 0..63
    uint64_t m_messageBits = 0;                // length of the message so far, in bits
    bool m_finished = false;                   // padding appended; m_digest holds the result
    Digest m_digest{};
};
