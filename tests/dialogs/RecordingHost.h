// A host that answers every call and records it as "method(arg,arg)", for
// the dialog tests that check what reaches the host (events, banner, pages).
#pragma once

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "platform/HostTransport.h"

namespace dialogs_test {

class RecordingHost : public HostTransport {
public:
    std::vector<std::string> calls;

    bool callStatic(const std::string&, const std::string& method, const std::string&,
                    const HostArgs& args, HostValue* result) override {
        std::string call = method + "(";
        for (size_t i = 0; i < args.size(); ++i) {
            if (i) {
                call += ",";
            }
            if (auto* b = std::get_if<bool>(&args[i])) {
                call += *b ? "true" : "false";
            }
            if (auto* n = std::get_if<int>(&args[i])) {
                call += std::to_string(*n);
            }
            if (auto* s = std::get_if<std::string>(&args[i])) {
                call += *s;
            }
        }
        calls.push_back(call + ")");
        if (result) {
            *result = std::monostate{};
        }
        return true;
    }
    void showMessageBox(const std::string&, const std::string&) override {}

    int count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    // The recorded calls that start with prefix, in order.
    std::vector<std::string> starting(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& call : calls) {
            if (call.rfind(prefix, 0) == 0) {
                out.push_back(call);
            }
        }
        return out;
    }
};

}  // namespace dialogs_test
