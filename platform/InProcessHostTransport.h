// The desktop transport: host methods are C++ handlers registered under the
// same class path, method name and JNI signature the phone uses. A call with
// no registered handler behaves as a missing Java method. The desktop host
// fills it with its toolkit; tests fill it with recorders.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/HostTransport.h"

class InProcessHostTransport : public HostTransport {
public:
    using Handler = std::function<HostValue(const HostArgs& args)>;
    using MessageBoxHandler =
        std::function<void(const std::string& message, const std::string& title)>;

    // Registers (or replaces) the handler of one static host method.
    void registerMethod(const std::string& classPath, const std::string& method,
                        const std::string& signature, Handler handler);
    // Removes one handler; its method is missing from then on.
    void unregisterMethod(const std::string& classPath, const std::string& method,
                          const std::string& signature);
    // Sets what showMessageBox does (default: a line on stderr).
    void setMessageBoxHandler(MessageBoxHandler handler) { m_messageBox = std::move(handler); }

    bool callStatic(const std::string& classPath, const std::string& method,
                    const std::string& signature, const HostArgs& args, HostValue* result) override;
    void showMessageBox(const std::string& message, const std::string& title) override;

private:
    // Handlers keyed by "class path" + "." + method + signature.
    std::map<std::string, Handler, std::less<>> m_handlers;
    MessageBoxHandler m_messageBox;  // may be empty
};
