// Tagged, levelled logging through SDL's log, an optional sink, and the
// failure path of ENGINE_CHECK.
#include "engine/base/Log.h"

#include <SDL.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace engine {
namespace {

// Formats each message into a fixed buffer, sends it to SDL's log and then, under a mutex, to the
// sink if one is set. Ordinary messages and failed checks share this path, and a failed check may
// abort afterwards. The mutex and the sink are function-local statics, built on first use, so
// logging also works during static initialisation.
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

LogSink& sinkSlot() {
    static LogSink sink;
    return sink;
}

std::atomic<bool> checksExpected{false};

SDL_LogPriority priorityOf(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return SDL_LOG_PRIORITY_DEBUG;
        case LogLevel::Info:
            return SDL_LOG_PRIORITY_INFO;
        case LogLevel::Warning:
            return SDL_LOG_PRIORITY_WARN;
        case LogLevel::Error:
            return SDL_LOG_PRIORITY_ERROR;
    }
    return SDL_LOG_PRIORITY_INFO;
}

void emit(LogLevel level, const char* tag, const char* format, va_list args) {
    char text[1024];
    // Text beyond 1023 characters is cut to leave room for the terminator; SDL and the sink get
    // the same cut text.
    std::vsnprintf(text, sizeof text, format, args);
    SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, priorityOf(level), "%s: %s", tag, text);
    // Held while the sink runs, so setLogSink cannot replace it in mid-call. The mutex is not
    // recursive: a sink must not log or call setLogSink itself.
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (sinkSlot()) {
        sinkSlot()(level, tag, text);
    }
}

}  // namespace

void log(LogLevel level, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    emit(level, tag, format, args);
    va_end(args);
}

void setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    sinkSlot() = std::move(sink);
}

bool checksAssert() {
#if defined(CORVELLE_CHECKS_ASSERT) || !defined(NDEBUG)
    return true;
#else
    return false;
#endif
}

void setChecksExpected(bool expected) {
    checksExpected = expected;
}

namespace detail {

bool checkFailed(const char* condition, const char* file, int line, const char* tag,
                 const char* format, ...) {
    va_list args;
    va_start(args, format);
    emit(LogLevel::Error, tag, format, args);
    va_end(args);
    // Tested after emit, so the message has reached the log and the sink before any abort.
    if (checksAssert() && !checksExpected) {
        SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_CRITICAL,
                       "%s: check failed: %s (%s:%d)", tag, condition, file, line);
        std::abort();
    }
    return false;
}

}  // namespace detail
}  // namespace engine
