// The small call helper that most host calls go through. Each helper names
// the host class and static method, passes its arguments with a fixed JNI
// signature and returns a neutral value when the host lacks the method.
// The class path of the FunctionLibrary calls is kept here as text.
#pragma once

#include <string>

#include "gui/CSingleton.h"
#include "platform/HostTransport.h"

class CJavaHelper : public CSingleton<CJavaHelper> {
public:
    // Installs the transport every helper calls through (null = no host).
    // The transport is not owned and must outlive its use.
    static void setTransport(HostTransport* transport);
    // The installed transport; may be null.
    static HostTransport* getTransport();

    // "()V"; nothing happens when the method is missing.
    void callStaticVoidVoidFunction(const std::string& className, const std::string& method);
    // "()Z"; false when the method is missing.
    bool callStaticBoolVoidFunction(const std::string& className, const std::string& method);
    // "(Ljava/lang/String;)V"; nothing happens when the method is missing.
    void callStaticVoidStringFunction(const std::string& className, const std::string& method,
                                      const std::string& text);
    // "(Z)V"; nothing happens when the method is missing.
    void callStaticVoidBoolFunction(const std::string& className, const std::string& method,
                                    bool flag);
    // "(Ljava/lang/String;I)V"; a missing method shows "function not exist!"
    // in a message box titled with the method name.
    void callStaticVoidString_IntFunction(const std::string& className, const std::string& method,
                                          const std::string& text, int value);

    // The host class path the platform delegate's calls go to.
    const std::string& getClassName() const { return m_className; }
    void setClassName(const std::string& className) { m_className = className; }

private:
    std::string m_className;  // e.g. "cn/brakmoor/toolkit/FunctionLibrary"; empty until set
};
