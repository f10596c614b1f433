// The record service's HTTP face: the signed Set request the game sends,
// the Get and Top lookups and a health check, on cpp-httplib. Requests are
// checked before any store access; the store decides atomically; every
// answer is a small JSON body with the status that says what happened
// (200, 400 malformed, 403 bad signature, 404, 405 wrong method, 413 too
// long, 429 too many, 503 store unavailable).
#pragma once

#include <memory>
#include <string>

#include "services/records/RateLimiter.h"
#include "services/records/RecordStore.h"
#include "services/records/SubmissionCheck.h"

namespace httplib {
class Server;
}

namespace records {

struct ServiceConfig {
    std::string host = "127.0.0.1";
    int port = 8787;               // 0 picks a free port
    int threads = 64;              // request threads (keep-alive connections served at once)
    double rateLimit = 20;         // requests per second per client address; 0 = no limit
    double rateBurst = 40;         // requests a client may make at once
    size_t maxTargetLength = 512;  // longest path and query accepted
    size_t maxBodyLength = 1024;   // the game's requests have an empty body
    ServiceLimits limits;
    std::string key;  // the user-security constant; never logged or sent
};

class RecordService {
public:
    RecordService(ServiceConfig config, std::shared_ptr<RecordStore> store);
    ~RecordService();
    RecordService(const RecordService&) = delete;
    RecordService& operator=(const RecordService&) = delete;

    // Binds the configured host and port; returns the port bound, or -1.
    int bind();
    // Serves until stop(); returns false when serving failed.
    bool listen();
    void stop();

private:
    void routes();

    ServiceConfig m_config;
    std::shared_ptr<RecordStore> m_store;
    RateLimiter m_limiter;
    std::unique_ptr<httplib::Server> m_server;
    int m_listenSocket = -1;  // the bound socket, once bind() has made it
};

}  // namespace records
