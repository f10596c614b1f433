// The shared splitter of ";"- and ","-separated settings and song texts: one
// delimiter is appended to the text, then every piece up to each delimiter
// is taken, empty pieces included ("1;0" -> "1","0"; "a;;b" -> "a","","b";
// "" -> ""). The medal, sign-in, song, record and rating stores use it.
#pragma once

#include <string>
#include <vector>

// The pieces of text between the delimiters.
std::vector<std::string> split(const std::string& text, const std::string& delimiter);

// Leading-decimal-digits conversion: an optional sign and the digits at the
// start of text, 0 when there are none (as the C library's atoi).
int leadingInt(const std::string& text);
