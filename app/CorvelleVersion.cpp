// The core's version string, shown in logs and the help text.
namespace corvelle {
const char* coreVersion() {
    return "0.1";
}
}  // namespace corvelle
