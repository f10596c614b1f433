// Owned byte buffer.
#include "engine/base/Data.h"

#include <cstdlib>
#include <cstring>

namespace engine {

// Manages a malloc'd buffer with a single owner: copying duplicates the bytes, moving transfers
// the pointer and leaves the source empty. The other ways in and out, fastSet and takeBuffer, hand
// ownership over without copying, so both sides must use malloc and free.
const Data Data::Null;

Data::Data(const Data& other) {
    copy(other._bytes, other._size);
}

Data::Data(Data&& other) noexcept : _bytes(other._bytes), _size(other._size) {
    other._bytes = nullptr;
    other._size = 0;
}

Data::~Data() {
    clear();
}

Data& Data::operator=(const Data& other) {
    // copy() clears the destination first, so self-assignment would free the bytes it is about to
    // read.
    if (this != &other) {
        copy(other._bytes, other._size);
    }
    return *this;
}

Data& Data::operator=(Data&& other) noexcept {
    if (this != &other) {
        clear();
        _bytes = other._bytes;
        _size = other._size;
        other._bytes = nullptr;
        other._size = 0;
    }
    return *this;
}

void Data::copy(const unsigned char* bytes, ssize_t size) {
    clear();
    if (bytes == nullptr || size < 0) {
        return;
    }
    // One spare byte so an empty buffer is still non-null and text can be terminated.
    _bytes = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(size) + 1));
    if (_bytes == nullptr) {
        return;
    }
    if (size > 0) {
        std::memcpy(_bytes, bytes, static_cast<size_t>(size));
    }
    _bytes[size] = 0;
    _size = size;
}

void Data::fastSet(unsigned char* bytes, ssize_t size) {
    clear();
    // The buffer is adopted, and clear() will later pass it to free().
    _bytes = bytes;
    _size = bytes ? size : 0;
}

void Data::shrink(ssize_t size) {
    if (size >= 0 && size < _size) {
        // Only the reported size drops; the allocation and its bytes stay as they were.
        _size = size;
    }
}

void Data::clear() {
    std::free(_bytes);
    _bytes = nullptr;
    _size = 0;
}

unsigned char* Data::takeBuffer(ssize_t* size) {
    unsigned char* bytes = _bytes;
    if (size) {
        *size = _size;
    }
    // Forgetting the pointer makes the caller responsible for freeing it.
    _bytes = nullptr;
    _size = 0;
    return bytes;
}

std::string Data::toString() const {
    return _bytes ? std::string(reinterpret_cast<const char*>(_bytes), static_cast<size_t>(_size))
                  : std::string();
}

}  // namespace engine
