// How the song list and the song files are parsed: without recursion, so a
// deeply nested file cannot overflow the stack. The song-loading benchmark's
// floor parses them the same way.
#pragma once

#include <rapidjson/reader.h>

namespace songs {

inline constexpr unsigned kSongParseFlags = rapidjson::kParseIterativeFlag;

}  // namespace songs
