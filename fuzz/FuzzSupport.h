// Shared ground of the fuzz targets: one headless engine per process over a
// scratch resource tree in memory-backed storage (the packaged tree behind
// it as a search path), and the helpers that turn a fuzz input into the
// files a reader opens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/testing/TestApp.h"

namespace fuzz {

// The driver, made on first use (dummy SDL drivers, a fresh data folder).
engine::testing::TestApp& app();

// Writes a file into the scratch resource tree (relative name).
void writeResource(const std::string& relative, const std::string& bytes);
void removeResource(const std::string& relative);

// A packaged (Base64) file from an input: when the first byte is odd the rest
// is taken as the file's bytes; otherwise the rest is Base64-encoded, so the
// mutations reach the JSON inside.
std::string packaged(const uint8_t* data, size_t size);

// The input as text.
inline std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Ends the frame: autoreleased objects made for one input go away with it.
void endFrame();

}  // namespace fuzz
