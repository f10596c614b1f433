// SHA-1 as FIPS 180-1 gives it: 512-bit blocks, eighty rounds per block over
// a sixteen-word schedule kept in place, big-endian words, the message length
// in bits in the last eight bytes of the padding.
#include "online/SHA1.h"

namespace {

// Turns bytes fed in pieces into a 20-byte SHA-1 digest. addBytes gathers them in a 64-byte buffer
// and hands each full block to processBlock, which folds it into the five state words. getDigest
// pads what is left, runs the last one or two blocks and stores the state as big-endian bytes;
// getFingerprint spells those in hexadecimal. Finishing is one way: once m_finished is set, the
// buffer and the state are not touched again.
uint32_t rotateLeft(uint32_t value, int bits) {
    return (value << bits) | (value >> (32 - bits));
}

}  // namespace

SHA1::SHA1() : m_state{0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u} {}

void SHA1::addBytes(const char* data, int length) {
    if (data == nullptr || length < 1 || m_finished) {
        return;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    m_messageBits += static_cast<uint64_t>(length) * 8u;
    for (int i = 0; i < length; ++i) {
        m_buffer[m_bufferLength++] = bytes[i];
        // Emptying the buffer at 64 keeps m_bufferLength within 0..63 between calls, so getDigest
        // has room for its 0x80 byte.
        if (m_bufferLength == 64) {
            processBlock(m_buffer.data());
            m_bufferLength = 0;
        }
    }
}

SHA1::Digest SHA1::getDigest() {
    if (!m_finished) {
        const uint64_t bits = m_messageBits;
        // A one bit, zeros up to 56 bytes into a block, then the bit length.
        m_buffer[m_bufferLength++] = 0x80;
        // The bit length needs the last 8 bytes of a block. A 55-byte remainder becomes 56 with
        // the 0x80 and still fits; a 56-byte one becomes 57, so that block is filled with zeros
        // and hashed, and the length goes into a second.
        if (m_bufferLength > 56) {
            while (m_bufferLength < 64) {
                m_buffer[m_bufferLength++] = 0;
            }
            processBlock(m_buffer.data());
            m_bufferLength = 0;
        }
        while (m_bufferLength < 56) {
            m_buffer[m_bufferLength++] = 0;
        }
        for (int i = 7; i >= 0; --i) {
            m_buffer[m_bufferLength++] = static_cast<unsigned char>(bits >> (8 * i));
        }
        processBlock(m_buffer.data());
        m_bufferLength = 0;
        for (int i = 0; i < 5; ++i) {
            for (int b = 0; b < 4; ++b) {
                m_digest[4 * i + b] = static_cast<unsigned char>(m_state[i] >> (24 - 8 * b));
            }
        }
        m_finished = true;
    }
    return m_digest;
}

std::string SHA1::getFingerprint() {
    static const char kHex[] = "0123456789abcdef";
    const Digest digest = getDigest();
    std::string text;
    text.reserve(40);
    for (unsigned char byte : digest) {
        text.push_back(kHex[byte >> 4]);
        text.push_back(kHex[byte & 0x0F]);
    }
    return text;
}

void SHA1::processBlock(const unsigned char* block) {
    uint32_t w[16];
    for (size_t i = 0; i < 16; ++i) {
        const unsigned char* word = block + 4 * i;
        w[i] = (uint32_t(word[0]) << 24) | (uint32_t(word[1]) << 16) | (uint32_t(word[2]) << 8) |
               uint32_t(word[3]);
    }
    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3], e = m_state[4];
    for (int t = 0; t < 80; ++t) {
        // Modulo 16, t + 13, t + 8 and t + 2 stand for t - 3, t - 8 and t - 14, so sixteen words
        // are enough: round 16 mixes w[13], w[8], w[2] and w[0] and stores into w[0].
        if (t >= 16) {
            // The schedule word for round t overwrites the one of round t - 16.
            const uint32_t x = w[(t + 13) & 15] ^ w[(t + 8) & 15] ^ w[(t + 2) & 15] ^ w[t & 15];
            w[t & 15] = rotateLeft(x, 1);
        }
        uint32_t f, k;
        if (t < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999u;
        } else if (t < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1u;
        } else if (t < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDCu;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6u;
        }
        const uint32_t temp = rotateLeft(a, 5) + f + e + w[t & 15] + k;
        e = d;
        d = c;
        c = rotateLeft(b, 30);
        b = a;
        a = temp;
    }
    // Added modulo 2^32 rather than assigned, so the state carries the earlier blocks forward.
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
    m_state[4] += e;
}
