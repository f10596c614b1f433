// The installed launch host.
#include "app/LaunchHost.h"

namespace {
LaunchHost* g_host = nullptr;  // not owned
}

void LaunchHost::install(LaunchHost* host) {
    g_host = host;
}

LaunchHost* LaunchHost::installed() {
    return g_host;
}
