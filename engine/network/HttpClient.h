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
    void setTimeoutForConnect(int seconds) { _connectTimeout = seconds; }
    int getTimeoutForConnect() const { return _connectTimeout; }
    void setTimeoutForRead(int seconds) { _readTimeout = seconds; }
    int getTimeoutForRead() const { return _readTimeout; }

private:
    HttpClient();
    ~HttpClient();
    void work();
    HttpResponse* perform(HttpRequest* request);

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<HttpRequest*> _queue;  // guarded by _mutex; retained
    bool _stop = false;               // guarded by _mutex
    std::thread _worker;
    int _connectTimeout = 10;  // seconds
    int _readTimeout = 30;     // seconds
};

}  // namespace engine
