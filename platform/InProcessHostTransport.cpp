// Handler table behind the desktop host's toolkit.
#include "platform/InProcessHostTransport.h"

#include "engine/base/Log.h"

namespace {

// The table key of one method: class, name and signature all have to match.
std::string methodKey(const std::string& classPath, const std::string& method,
                      const std::string& signature) {
    // The signature brings its own opening parenthesis, so it needs no separator: "a/B", "run" and
    // "(Z)V" give "a/B.run(Z)V". Overloads with different signatures get separate entries.
    return classPath + "." + method + signature;
}

}  // namespace

void InProcessHostTransport::registerMethod(const std::string& classPath, const std::string& method,
                                            const std::string& signature, Handler handler) {
    m_handlers[methodKey(classPath, method, signature)] = std::move(handler);
}

void InProcessHostTransport::unregisterMethod(const std::string& classPath,
                                              const std::string& method,
                                              const std::string& signature) {
    // Erasing a key that is not in the table does nothing.
    m_handlers.erase(methodKey(classPath, method, signature));
}

bool InProcessHostTransport::callStatic(const std::string& classPath, const std::string& method,
                                        const std::string& signature, const HostArgs& args,
                                        HostValue* result) {
    // The key is built in a kept buffer: a call allocates nothing.
    thread_local std::string key;
    key.assign(classPath).append(".").append(method).append(signature);
    auto it = m_handlers.find(key);
    if (it == m_handlers.end() || !it->second) {
        return false;
    }
    // Copy the handler: it may re-register or remove itself while it runs.
    Handler handler = it->second;
    HostValue value = handler(args);
    if (result != nullptr) {
        *result = std::move(value);
    }
    return true;
}

void InProcessHostTransport::showMessageBox(const std::string& message, const std::string& title) {
    if (m_messageBox) {
        m_messageBox(message, title);
        return;
    }
    ENGINE_LOG_INFO("message box", "%s: %s", title.c_str(), message.c_str());
}
