// The decode hook the file layer runs on every whole-file read of a
// protected picture type. Protected pictures are XOR-coded byte by byte with
// the low 8 bits of the picture key and end in the 12-byte "dataencrypto"
// trailer; files without the trailer are ordinary and pass through.
#pragma once

// Strips the trailer and XOR-decodes buffer in place, lowering *size by 12;
// leaves buffer and *size alone when the trailer is absent. fileName unused.
void qel_DataDecodeFun(const char* fileName, unsigned char* buffer, int* size, int key);

// The trailer that marks a protected picture.
extern const char kQelEncryptTrailer[];
// Length of the trailer in bytes (12).
constexpr int kQelEncryptTrailerLength = 12;
