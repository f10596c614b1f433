// A small HTTP server on 127.0.0.1 for the online tests: it answers every
// request with 200 and a short body, and keeps each request's method, target
// and body so a test can wait for them.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace online_test {

// Listens on a loopback socket and handles connections one at a time on a background thread. That
// thread reads a request, replies, closes the connection, and only then appends the request to a
// mutex-guarded list and signals the condition variable. A client can therefore have its reply
// before the request is listed, so tests collect requests through waitFor(), which copies the
// list. The destructor shuts the listening socket down to end the thread.
class RecordServer {
public:
    struct Request {
        std::string method;
        std::string target;  // path and query as sent
        std::string headers;
        std::string body;
    };

    RecordServer() {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ADD_FAILURE() << "the test server cannot bind to 127.0.0.1: " << std::strerror(errno);
        }
        // The port was left at zero, so the kernel picked a free one; getsockname reads it back
        // for baseUrl().
        socklen_t len = sizeof addr;
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        listen(m_fd, 8);
        // Started last, because serve() uses the listening socket and the other members straight
        // away.
        m_thread = std::thread([this] { serve(); });
    }
    ~RecordServer() {
        // Shutting the socket down makes a blocked accept fail, so serve() returns and join can
        // finish.
        shutdown(m_fd, SHUT_RDWR);
        close(m_fd);
        m_thread.join();
    }

    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port); }

    // Waits up to `seconds` for at least n requests; returns those seen.
    std::vector<Request> waitFor(size_t n, double seconds = 10.0) {
        std::unique_lock<std::mutex> lock(m_mutex);
        // A timeout is not an error: the list returned is then shorter than n, so callers check
        // its size.
        m_arrived.wait_for(lock, std::chrono::duration<double>(seconds),
                           [&] { return m_requests.size() >= n; });
        return m_requests;
    }

private:
    void serve() {
        for (;;) {
            const int c = accept(m_fd, nullptr, nullptr);
            if (c < 0) {
                return;
            }
            std::string raw;
            char buf[4096];
            size_t headerEnd = std::string::npos;
            size_t want = 0;
            for (;;) {
                const ssize_t n = recv(c, buf, sizeof buf, 0);
                if (n <= 0) {
                    break;
                }
                raw.append(buf, static_cast<size_t>(n));
                if (headerEnd == std::string::npos &&
                    (headerEnd = raw.find("\r\n\r\n")) != std::string::npos) {
                    // Only a length before the blank line counts. With headerEnd at 80 and
                    // "Content-Length: 5", want is 80 + 4 + 5 = 89 bytes; without a length it is
                    // 84.
                    const size_t cl = raw.find("Content-Length: ");
                    want =
                        headerEnd + 4 +
                        (cl != std::string::npos && cl < headerEnd ? std::stoul(raw.substr(cl + 16))
                                                                   : 0);
                }
                // The client may hold the connection open for its reply, so reading stops at the
                // computed size.
                if (headerEnd != std::string::npos && raw.size() >= want) {
                    break;
                }
            }
            Request r;
            const size_t sp1 = raw.find(' ');
            const size_t sp2 = raw.find(' ', sp1 + 1);
            if (sp1 != std::string::npos && sp2 != std::string::npos) {
                r.method = raw.substr(0, sp1);
                r.target = raw.substr(sp1 + 1, sp2 - sp1 - 1);
            }
            if (headerEnd != std::string::npos) {
                r.headers = raw.substr(0, headerEnd);
                r.body = raw.substr(headerEnd + 4);
            }
            const std::string reply =
                "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
            // With MSG_NOSIGNAL a client that has already gone causes an error return, not a
            // SIGPIPE that would end the test process.
            send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
            close(c);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_requests.push_back(r);
            }
            m_arrived.notify_all();
        }
    }

    int m_fd = -1;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<Request> m_requests;  // guarded by m_mutex
};

}  // namespace online_test
