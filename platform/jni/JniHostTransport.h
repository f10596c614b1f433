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
    // The engine's message box (SDL's, shown by its phone activity).
    void showMessageBox(const std::string& message, const std::string& title) override;

    // The JVM's default locale as "ll_CC" ("ja_JP", "ar"), from
    // java.util.Locale.getDefault(); "" when the JVM cannot say.
    std::string deviceLocale();

    // UTF-8 text -> new local Java string (invalid bytes become U+FFFD).
    static jstring toJavaString(JNIEnv* env, const std::string& text);
    // Java string -> UTF-8 text (unpaired surrogates become U+FFFD).
    static std::string fromJavaString(JNIEnv* env, jstring text);

private:
    // The calling thread's JNI environment for one call: a thread the JVM
    // does not know is attached for the call and detached after it.
    class ScopedEnv {
    public:
        explicit ScopedEnv(JavaVM* vm);
        ~ScopedEnv();
        ScopedEnv(const ScopedEnv&) = delete;
        ScopedEnv& operator=(const ScopedEnv&) = delete;
        JNIEnv* env() const { return m_env; }

    private:
        JavaVM* m_vm;
        JNIEnv* m_env = nullptr;
        bool m_attached = false;
    };

    jclass findClass(JNIEnv* env, const std::string& classPath);

    JavaVM* m_vm;                     // not owned
    jobject m_classLoader = nullptr;  // global reference; may be null
    jmethodID m_loadClass = nullptr;  // ClassLoader.loadClass(String)
};
