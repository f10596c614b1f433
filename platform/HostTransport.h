// The boundary between the core and the host toolkit. CJavaHelper turns each
// host call into one callStatic() on the installed transport: on the phone
// the JNI transport (platform/jni), on desktop an in-process table of
// handlers that the desktop host fills. No transport means no host methods.
#pragma once

#include <string>
#include <variant>
#include <vector>

// One argument or result crossing the boundary; monostate is "void".
using HostValue = std::variant<std::monostate, bool, int, std::string>;
using HostArgs = std::vector<HostValue>;

class HostTransport {
public:
    virtual ~HostTransport() = default;

    // Calls the static method `method` with JNI `signature` of the host class
    // `classPath` ("cn/brakmoor/toolkit/FunctionLibrary"). Returns false, with
    // *result untouched, when the host has no such method.
    virtual bool callStatic(const std::string& classPath, const std::string& method,
                            const std::string& signature, const HostArgs& args,
                            HostValue* result) = 0;

    // Shows a modal message box to the player (title may be empty).
    virtual void showMessageBox(const std::string& message, const std::string& title) = 0;
};
