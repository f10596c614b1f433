// The phone's host transport: each call becomes a static method call of a
// host class through the Java native interface, with the exact class path,
// method name and signature; texts are converted between UTF-8 and Java
// strings both ways and every local reference is released.
#pragma once

#include <jni.h>

#include <string>

#include "platform/HostTransport.h"

class JniHostTransport : public HostTransport {
public:
    // vm: the Java VM the library was loaded into (from JNI_OnLoad).
    explicit JniHostTransport(JavaVM* vm);

    // Remembers the class loader of the calling Java thread, so that host
    // classes can also be found from native threads (FindClass there only
    // sees system classes).
    void captureClassLoader(JNIEnv* env);

    bool callStatic(const std::string& classPath, const std::string& method,
                    const std::string& signature, const HostArgs& args, HostValue* result) override;
    // Logged under the tag "main"; the phone's engine shows its own boxes.
    void showMessageBox(const std::string& message, const std::string& title) override;

    // UTF-8 text -> new local Java string (invalid bytes become U+FFFD).
    static jstring toJavaString(JNIEnv* env, const std::string& text);
    // Java string -> UTF-8 text (unpaired surrogates become U+FFFD).
    static std::string fromJavaString(JNIEnv* env, jstring text);

private:
    JNIEnv* currentEnv();
    jclass findClass(JNIEnv* env, const std::string& classPath);

    JavaVM* m_vm;                     // not owned
    jobject m_classLoader = nullptr;  // global reference; may be null
    jmethodID m_loadClass = nullptr;  // ClassLoader.loadClass(String)
};
