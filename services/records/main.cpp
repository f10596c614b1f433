// corvelle-records: the world-best record service. Reads its settings,
// opens the store and serves until SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <vector>

#include "services/records/RecordService.h"
#include "services/records/ServiceSettings.h"

namespace {
// Settings are loaded first, then the store is opened, the port bound and the service run until a
// signal stops it. The signal handler reaches the service through this global pointer, which is
// set only while the service can be stopped. The exit code is 2 for bad options, 1 when the store,
// the port or serving fails, and 0 otherwise.
records::RecordService* g_service = nullptr;

void onSignal(int) {
    if (g_service) {
        g_service->stop();
    }
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    records::Options options;
    std::string error;
    if (!records::loadOptions(args, options, error)) {
        std::fprintf(stderr, "corvelle-records: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(records::usage().c_str(), stdout);
        return 0;
    }
    std::shared_ptr<records::RecordStore> store;
    try {
        store = records::openStore(options.database);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "corvelle-records: %s\n", e.what());
        return 1;
    }
    records::RecordService service(options.service, store);
    const int port = service.bind();
    if (port < 0) {
        std::fprintf(stderr, "corvelle-records: cannot listen on %s:%d\n",
                     options.service.host.c_str(), options.service.port);
        return 1;
    }
    // Set before the handlers are installed, so a signal finds the service.
    g_service = &service;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::printf("corvelle-records: listening on http://%s:%d (store %s)\n",
                options.service.host.c_str(), port,
                records::redactedDatabase(options.database).c_str());
    // Piped output is usually block-buffered; without the flush the line could stay unseen while
    // the service runs.
    std::fflush(stdout);
    const bool served = service.listen();
    // Cleared before `service` is destroyed, so a late signal doesn't reach a dead object.
    g_service = nullptr;
    return served ? 0 : 1;
}
