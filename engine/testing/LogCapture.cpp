// Log capture for tests: installs a sink and, if asked, expects failed checks.
#include "engine/testing/LogCapture.h"

#include <algorithm>

namespace engine::testing {

// Collects log lines into m_lines through a sink that holds this object's address; the queries
// then scan what was collected.
LogCapture::LogCapture(Checks checks) {
    setChecksExpected(checks == Checks::Expected);
    setLogSink([this](LogLevel level, const std::string& tag, const std::string& text) {
        m_lines.push_back({level, tag, text});
    });
}

LogCapture::~LogCapture() {
    // The sink is cleared, not put back to an earlier one, so captures cannot nest. It must go
    // before m_lines is destroyed.
    setLogSink(nullptr);
    setChecksExpected(false);
}

int LogCapture::errorCount() const {
    return static_cast<int>(std::count_if(
        m_lines.begin(), m_lines.end(), [](const Line& l) { return l.level == LogLevel::Error; }));
}

bool LogCapture::contains(const std::string& fragment) const {
    return std::any_of(m_lines.begin(), m_lines.end(), [&](const Line& l) {
        return l.tag.find(fragment) != std::string::npos ||
               l.text.find(fragment) != std::string::npos;
    });
}

}  // namespace engine::testing
