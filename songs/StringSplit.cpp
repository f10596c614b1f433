// Text splitting shared by the settings and song readers (see StringSplit.h).
#include "songs/StringSplit.h"

#include <climits>

// Cuts delimited text into pieces and reads a number from the front of one, answering 0 where no
// digits lead.
std::vector<std::string> split(const std::string& text, const std::string& delimiter) {
    std::vector<std::string> pieces;
    if (delimiter.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    // The added delimiter closes the last piece: with ";", "a;b" is walked as "a;b;" and gives "a"
    // and "b", while empty text gives one empty piece.
    std::string walk = text + delimiter;
    size_t pos = 0;
    while (pos < walk.size()) {
        size_t next = walk.find(delimiter, pos);
        pieces.push_back(walk.substr(pos, next - pos));
        pos = next + delimiter.size();
    }
    return pieces;
}

int leadingInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i++] == '-';
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Testing after each digit keeps value far below the long long limit, however many digits
        // follow.
        if (value > INT_MAX) {
            return negative ? INT_MIN : INT_MAX;  // saturate instead of overflowing
        }
    }
    return int(negative ? -value : value);
}
