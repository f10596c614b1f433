// The HTTP client: requests run one after another on a worker thread with
// libcurl, so the frame loop never waits; each completion (success or
// failure: refused connection, timeout, bad URL, HTTP error status) is
// delivered to the request's callback on the main thread through the
// director's queue.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/network/HttpRequest.h"

namespace engine {

class HttpClient {
public:
    static HttpClient* getInstance();
    // Stops the worker; requests not yet started are dropped without a callback.
    static void destroyInstance();

    // Queues the request (retained until its callback has run).
    void send(HttpRequest* request);
    // Seconds allowed to connect, and for the whole exchange.
    void setTimeoutForConnect(int seconds) { m_connectTimeout = seconds; }
    int getTimeoutForConnect() const { return m_connectTimeout; }
    void setTimeoutForRead(int seconds) { m_readTimeout = seconds; }
    int getTimeoutForRead() const { return m_readTimeout; }

private:
    HttpClient();
    ~HttpClient();
    void work();
    HttpResponse* perform(HttpRequest* request);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<HttpRequest*> m_queue;  // guarded by m_mutex; retained
    bool m_stop = false;               // guarded by m_mutex
    std::thread m_worker;
    int m_connectTimeout = 10;  // seconds
    int m_readTimeout = 30;     // seconds
};

}  // namespace engine
