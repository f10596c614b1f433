// JSON-lines writer for analytics events.
#include "hosts/desktop/Analytics.h"

#include <cstdio>

// Turns each event into one line of JSON and appends it to the log file. quote() escapes the event
// name so that a line break inside it cannot split the record, and record() opens and closes the
// file for every event.
std::string Analytics::quote(const std::string& text) {
    std::string out = "\"";
    // Read as unsigned so that bytes from 0x80 up, as in UTF-8 text, are not negative and do not
    // fall into the control character branch.
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

bool Analytics::record(const std::string& name, std::optional<int> value, double unixTime) {
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", unixTime);
    std::string line = std::string("{\"time\":") + time + ",\"event\":" + quote(name);
    if (value) {
        line += ",\"value\":" + std::to_string(*value);
    }
    line += "}\n";
    std::FILE* file = std::fopen(m_path.c_str(), "ab");
    if (file == nullptr) {
        return false;
    }
    const bool ok = std::fwrite(line.data(), 1, line.size(), file) == line.size();
    // Closing flushes buffered data and can fail itself. It is called first so the file is closed
    // even after a short write.
    return std::fclose(file) == 0 && ok;
}
