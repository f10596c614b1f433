// Host call helpers over the installed transport.
#include "platform/CJavaHelper.h"

namespace {

// Passes static calls to the host through one installed transport shared by the whole process.
// Each helper fixes a JNI-style signature, packs its arguments to match and goes through callHost,
// which reports failure as false. Void helpers mostly drop that result, so calls made before a
// transport is set simply do nothing.
HostTransport* g_transport = nullptr;  // not owned; null = a host with no methods

// Runs one call; false when there is no transport or no such method.
bool callHost(const std::string& className, const std::string& method, const std::string& signature,
              const HostArgs& args, HostValue* result) {
    if (g_transport == nullptr) {
        return false;
    }
    return g_transport->callStatic(className, method, signature, args, result);
}
bool callHost(const std::string& className, const std::string& method, const char* signature,
              const HostArgs& args, HostValue* result) {
    if (g_transport == nullptr) {
        return false;
    }
    return callHost(className, method, std::string(signature), args, result);
}

}  // namespace

void CJavaHelper::setTransport(HostTransport* transport) {
    // Only the pointer is kept, so the transport must outlive its use here; set null or another
    // one before destroying it.
    g_transport = transport;
}

HostTransport* CJavaHelper::getTransport() {
    return g_transport;
}

void CJavaHelper::callStaticVoidVoidFunction(const std::string& className,
                                             const std::string& method) {
    HostValue ignored;
    callHost(className, method, "()V", {}, &ignored);
}

bool CJavaHelper::callStaticBoolVoidFunction(const std::string& className,
                                             const std::string& method) {
    HostValue result;
    if (!callHost(className, method, "()Z", {}, &result)) {
        return false;
    }
    const bool* flag = std::get_if<bool>(&result);
    return flag != nullptr && *flag;
}

void CJavaHelper::callStaticVoidStringFunction(const std::string& className,
                                               const std::string& method, const std::string& text) {
    // A note per touch goes this way: its signature and argument list are
    // kept and refilled, so a call allocates nothing (a call made from
    // inside one builds its own list).
    static const std::string kSignature = "(Ljava/lang/String;)V";
    thread_local HostArgs reused;
    thread_local bool inUse = false;
    HostValue ignored;
    if (inUse) {
        callHost(className, method, kSignature, {HostValue(text)}, &ignored);
        return;
    }
    inUse = true;
    reused.resize(1);
    if (auto* held = std::get_if<std::string>(&reused[0])) {
        held->assign(text);
    } else {
        reused[0] = text;
    }
    callHost(className, method, kSignature, reused, &ignored);
    inUse = false;
}

void CJavaHelper::callStaticVoidBoolFunction(const std::string& className,
                                             const std::string& method, bool flag) {
    HostValue ignored;
    callHost(className, method, "(Z)V", {HostValue(flag)}, &ignored);
}

void CJavaHelper::callStaticVoidString_IntFunction(const std::string& className,
                                                   const std::string& method,
                                                   const std::string& text, int value) {
    HostValue ignored;
    if (callHost(className, method, "(Ljava/lang/String;I)V", {HostValue(text), HostValue(value)},
                 &ignored)) {
        return;
    }
    if (g_transport != nullptr) {
        g_transport->showMessageBox("function not exist!", method);
    }
}
