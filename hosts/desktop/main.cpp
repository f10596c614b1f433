// The desktop host: starts the engine and the game core.
#include <cstdio>

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    std::puts("corvelle: the desktop host is not built yet");
    return 0;
}
