// The engine's version string.
namespace engine {
const char* version() {
    return "0.1";
}
}  // namespace engine
