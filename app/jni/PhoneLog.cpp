// Phone library debug lines.
#include "app/jni/PhoneLog.h"

#include <cstdio>

#ifdef __ANDROID__
#include <android/log.h>
#endif

// Passes the text as a "%s" argument, not as the format, so percent signs in it print literally.
void phoneLog(const char* tag, const std::string& text) {
#ifdef __ANDROID__
    __android_log_print(ANDROID_LOG_DEBUG, tag, "%s", text.c_str());
#else
    std::fprintf(stderr, "D/%s: %s\n", tag, text.c_str());
#endif
}
