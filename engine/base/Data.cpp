// Owned byte buffer.
#include "engine/base/Data.h"

#include <cstdlib>
#include <cstring>

namespace engine {

// Keeps one malloc'ed buffer with its size: copies duplicate the bytes, moves hand the pointer
// over and leave the source null, and clear() frees it. Methods that replace the buffer clear the
// old one first.
const Data Data::Null;

Data::Data(const Data& other) {
    copy(other.m_bytes, other.m_size);
}

Data::Data(Data&& other) noexcept : m_bytes(other.m_bytes), m_size(other.m_size) {
    other.m_bytes = nullptr;
    other.m_size = 0;
}

Data::~Data() {
    clear();
}

Data& Data::operator=(const Data& other) {
    // Without this test, copy() would free the buffer it is about to read.
    if (this != &other) {
        copy(other.m_bytes, other.m_size);
    }
    return *this;
}

Data& Data::operator=(Data&& other) noexcept {
    if (this != &other) {
        clear();
        m_bytes = other.m_bytes;
        m_size = other.m_size;
        other.m_bytes = nullptr;
        other.m_size = 0;
    }
    return *this;
}

// A non-null pointer with size 0 gives an empty but non-null Data; a null pointer, negative size
// or failed allocation leaves it null.
void Data::copy(const unsigned char* bytes, ssize_t size) {
    clear();
    if (bytes == nullptr || size < 0) {
        return;
    }
    // One spare byte so an empty buffer is still non-null and text can be terminated.
    m_bytes = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(size) + 1));
    if (m_bytes == nullptr) {
        return;
    }
    if (size > 0) {
        std::memcpy(m_bytes, bytes, static_cast<size_t>(size));
    }
    m_bytes[size] = 0;
    m_size = size;
}

// The buffer must come from malloc, because clear() passes it to free().
void Data::fastSet(unsigned char* bytes, ssize_t size) {
    clear();
    m_bytes = bytes;
    m_size = bytes ? size : 0;
}

void Data::shrink(ssize_t size) {
    if (size >= 0 && size < m_size) {
        m_size = size;
    }
}

void Data::clear() {
    std::free(m_bytes);
    m_bytes = nullptr;
    m_size = 0;
}

unsigned char* Data::takeBuffer(ssize_t* size) {
    unsigned char* bytes = m_bytes;
    if (size) {
        *size = m_size;
    }
    m_bytes = nullptr;
    m_size = 0;
    return bytes;
}

// The explicit length keeps zero bytes inside the data and needs no terminator.
std::string Data::toString() const {
    return m_bytes
               ? std::string(reinterpret_cast<const char*>(m_bytes), static_cast<size_t>(m_size))
               : std::string();
}

}  // namespace engine
