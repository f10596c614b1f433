// Data: an owned byte buffer (whole-file reads, HTTP bodies). A null Data
// (no buffer) is what a failed read returns.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace engine {

class Data {
public:
    static const Data Null;

    Data() = default;
    Data(const Data& other);
    Data(Data&& other) noexcept;
    ~Data();
    Data& operator=(const Data& other);
    Data& operator=(Data&& other) noexcept;

    unsigned char* getBytes() const { return m_bytes; }
    ssize_t getSize() const { return m_size; }
    // True when no buffer is held (a failed read; an empty file is not null).
    bool isNull() const { return m_bytes == nullptr; }
    // Copies size bytes.
    void copy(const unsigned char* bytes, ssize_t size);
    // Takes ownership of a malloc'ed buffer.
    void fastSet(unsigned char* bytes, ssize_t size);
    // Lowers the size (the buffer is kept); used by the decode hook.
    void shrink(ssize_t size);
    void clear();
    // Gives the buffer to the caller (free() it) and leaves this Data null.
    unsigned char* takeBuffer(ssize_t* size);
    std::string toString() const;

private:
    unsigned char* m_bytes = nullptr;  // malloc'ed; null for a null Data
    ssize_t m_size = 0;
};

}  // namespace engine
