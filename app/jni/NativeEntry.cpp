// The native initialiser the phone's host runs once when it loads the core
// (JNI_OnLoad): it installs the JNI host transport and the phone's launch
// host, writes one debug line with its own name under the tag "main", and
// creates the application delegate (the engine keeps it as the running
// application). SDL's activity then calls SDL_main, the entry the desktop
// executable shares, which launches and runs the game.
#include <jni.h>

#include "app/AppDelegate.h"
#include "app/jni/PhoneHost.h"
#include "app/jni/PhoneLog.h"
#include "platform/CJavaHelper.h"
#include "platform/jni/JniHostTransport.h"

namespace {

JniHostTransport* g_transport = nullptr;  // lives for the whole process
PhoneHost* g_host = nullptr;              // lives for the whole process
AppDelegate* g_app = nullptr;             // the running application

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved) {
    (void)reserved;
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
        return JNI_ERR;
    }
    g_transport = new JniHostTransport(vm);
    g_transport->captureClassLoader(env);
    CJavaHelper::setTransport(g_transport);
    g_host = new PhoneHost(g_transport);
    LaunchHost::install(g_host);
    phoneLog("main", "JNI_OnLoad");
    g_app = new AppDelegate();
    return JNI_VERSION_1_6;
}
