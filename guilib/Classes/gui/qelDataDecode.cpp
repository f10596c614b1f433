// Restores the packaged pictures: trailer check, then byte-wise XOR.
#include "gui/qelDataDecode.h"

#include <cstring>

const char kQelEncryptTrailer[] = "dataencrypto";

void qel_DataDecodeFun(const char* fileName, unsigned char* buffer, int* size, int key) {
    (void)fileName;
    if (buffer == nullptr || size == nullptr || *size < kQelEncryptTrailerLength) {
        return;
    }
    // Never negative after the check above; a file of just the trailer gives 0 and ends up with
    // size 0.
    const int bodyLength = *size - kQelEncryptTrailerLength;
    if (std::memcmp(buffer + bodyLength, kQelEncryptTrailer, kQelEncryptTrailerLength) != 0) {
        return;
    }
    // A key of 0x1A5 gives the mask 0xA5. XOR undoes itself, so coding and decoding use the same
    // mask.
    const unsigned char mask = static_cast<unsigned char>(key & 0xFF);
    for (int i = 0; i < bodyLength; ++i) {
        buffer[i] ^= mask;
    }
    *size = bodyLength;
}
