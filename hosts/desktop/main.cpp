// The desktop host: the corvelle executable. It stands in for the phone's
// host application: it installs the desktop host (hosts/desktop/DesktopHost)
// around the application's native entry, SDL_main, the same one the phone
// library exports. corvelle --help lists the options.
#include <SDL.h>

#include "hosts/desktop/DesktopHost.h"

#ifndef CORVELLE_DEFAULT_RES_DIR
// This fallback is a relative path, so it is resolved against the working directory the program
// was started from.
#define CORVELLE_DEFAULT_RES_DIR "res"
#endif

int main(int argc, char** argv) {
    DesktopHost host(CORVELLE_DEFAULT_RES_DIR);
    LaunchHost::install(&host);
    const int status = SDL_main(argc, argv);
    LaunchHost::install(nullptr);
    return status;
}
