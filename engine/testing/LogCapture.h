// Captures the engine's log while it lives, for tests that check what is
// reported (a misuse named, a bad file explained, "no error in the log").
// With Checks::Expected, failed ENGINE_CHECKs are counted instead of
// aborting the debug and sanitizer trees. One capture at a time.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace engine::testing {

class LogCapture {
public:
    enum class Checks { Assert, Expected };
    struct Line {
        LogLevel level;
        std::string tag;
        std::string text;
    };

    explicit LogCapture(Checks checks = Checks::Assert);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return m_lines; }
    // Lines at Error level (failed checks among them).
    int errorCount() const;
    // True when some line's tag or text contains `fragment`.
    bool contains(const std::string& fragment) const;

private:
    std::vector<Line> m_lines;
};

}  // namespace engine::testing
