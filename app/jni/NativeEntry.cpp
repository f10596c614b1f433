// The native initialiser the phone's host calls once when it loads the core:
// it installs the JNI host transport, writes one debug line with its own
// name under the tag "main", and creates the application delegate (the
// engine keeps it as the running application).
#include <jni.h>

#include <cstdio>

#include "app/AppDelegate.h"
#include "platform/CJavaHelper.h"
#include "platform/jni/JniHostTransport.h"

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace {

JniHostTransport* g_transport = nullptr;  // lives for the whole process
AppDelegate* g_app = nullptr;             // the running application

void logDebug(const char* tag, const char* text) {
#ifdef __ANDROID__
    __android_log_print(ANDROID_LOG_DEBUG, tag, "%s", text);
#else
    std::fprintf(stderr, "D/%s: %s\n", tag, text);
#endif
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved) {
    (void)reserved;
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    g_transport = new JniHostTransport(vm);
    g_transport->captureClassLoader(env);
    CJavaHelper::setTransport(g_transport);
    logDebug("main", "JNI_OnLoad");
    g_app = new AppDelegate();
    return JNI_VERSION_1_6;
}
