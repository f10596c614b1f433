// Standard Base64 encoding (with "=" padding) for the packaged song files.
#pragma once

#include <string>
#include <string_view>

namespace songc {

// Encodes bytes as standard Base64, three bytes to four characters.
std::string encodeBase64(std::string_view bytes);

}  // namespace songc
