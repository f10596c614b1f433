// One logging facility with a tag and a level, and one check for misuse.
// Messages go through SDL's log (stderr on the desktop, the system log on the
// phone) as "tag: text"; a test can capture them with a LogCapture.
// ENGINE_CHECK logs what went wrong and how to fix it, then asserts in the
// debug and sanitizer trees (unless a test expects the failure); release
// builds log and go on. Relies on SDL2 only.
#pragma once

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// Logs one message under a tag ("audio", "songs", ...); printf-style format.
void log(LogLevel level, const char* tag, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;

// Receives every message as well as SDL's log; one at a time, may be empty.
using LogSink =
    std::function<void(LogLevel level, const std::string& tag, const std::string& text)>;
void setLogSink(LogSink sink);

namespace detail {
// Logs a failed check; returns false. Aborts where checks assert.
bool checkFailed(const char* condition, const char* file, int line, const char* tag,
                 const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 5, 6)))
#endif
    ;
}  // namespace detail

// True in trees where a failed check aborts (debug and sanitizer builds).
bool checksAssert();
// Tests that provoke misuse on purpose turn the abort into a count (see LogCapture).
void setChecksExpected(bool expected);

}  // namespace engine

// Evaluates to true when `cond` holds; otherwise logs "tag: message" with the
// place and evaluates to false, so guards read `if (!ENGINE_CHECK(...)) return;`.
#define ENGINE_CHECK(cond, tag, ...) \
    ((cond) ? true : ::engine::detail::checkFailed(#cond, __FILE__, __LINE__, tag, __VA_ARGS__))

#define ENGINE_LOG_ERROR(tag, ...) ::engine::log(::engine::LogLevel::Error, tag, __VA_ARGS__)
#define ENGINE_LOG_WARN(tag, ...) ::engine::log(::engine::LogLevel::Warning, tag, __VA_ARGS__)
#define ENGINE_LOG_INFO(tag, ...) ::engine::log(::engine::LogLevel::Info, tag, __VA_ARGS__)
#define ENGINE_LOG_DEBUG(tag, ...) ::engine::log(::engine::LogLevel::Debug, tag, __VA_ARGS__)
