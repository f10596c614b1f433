// HttpClient against a small HTTP server on 127.0.0.1 run by the test.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "engine/testing/TestApp.h"

using namespace engine;

namespace {

// Serves one connection at a time: "/hello" -> 200 "hi", "/echo" -> the
// body and the X-Tag header back, "/slow" -> answers after 3 s,
// "/missing" -> 404.
class TinyServer {
public:
    // The socket is already listening when the thread starts. A client may connect as soon as the
    // constructor returns, and its connection waits in the queue until the thread accepts it.
    TinyServer() {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, so test runs do not collide; getsockname then
        // reads back the one it chose.
        addr.sin_port = 0;
        if (bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ADD_FAILURE() << "the test server cannot bind to 127.0.0.1: " << std::strerror(errno);
        }
        socklen_t len = sizeof addr;
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        listen(m_fd, 8);
        m_thread = std::thread([this] { serve(); });
    }
    ~TinyServer() {
        // Set before the socket is shut down, so the thread neither starts another round nor
        // finishes a slow answer: the /slow loop looks at the flag every 100 ms. The shutdown
        // wakes a thread blocked in accept. The join has to come before the members go, because
        // destroying a std::thread that is still joinable ends the program.
        m_stop = true;
        shutdown(m_fd, SHUT_RDWR);
        close(m_fd);
        m_thread.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

private:
    // Runs on the server's own thread and handles one connection to its end before the next, so a
    // /slow request holds up those behind it. A failed accept ends the loop, which is how the
    // destructor gets it to return.
    void serve() {
        while (!m_stop) {
            int c = accept(m_fd, nullptr, nullptr);
            if (c < 0) {
                return;
            }
            std::string req;
            char buf[4096];
            size_t headerEnd = std::string::npos;
            // The full request length: the header, 4 bytes for the blank line and the body. For
            // the body "score=42" that is headerEnd + 4 + 8. Until the header is complete the
            // length is unknown and the loop goes on reading.
            size_t want = 0;
            for (;;) {
                ssize_t n = recv(c, buf, sizeof buf, 0);
                if (n <= 0) {
                    break;
                }
                req.append(buf, static_cast<size_t>(n));
                // The search covers everything received so far, so an end of header split between
                // two reads is still found. Once it is found the search is not repeated.
                if (headerEnd == std::string::npos &&
                    (headerEnd = req.find("\r\n\r\n")) != std::string::npos) {
                    // A match counts only before the end of the header, so the same words inside a
                    // body are ignored. 16 is the length of "Content-Length: ".
                    auto cl = req.find("Content-Length: ");
                    want =
                        headerEnd + 4 +
                        (cl != std::string::npos && cl < headerEnd ? std::stoul(req.substr(cl + 16))
                                                                   : 0);
                }
                if (headerEnd != std::string::npos && req.size() >= want) {
                    break;
                }
            }
            // Takes the text between the first two spaces, so "GET /hello HTTP/1.1" gives
            // "/hello". A connection that sent nothing gives an empty path and gets the 404
            // answer.
            std::string path = req.substr(req.find(' ') + 1);
            path = path.substr(0, path.find(' '));
            std::string status = "200 OK", body;
            if (path == "/hello") {
                body = "hi";
            } else if (path == "/echo") {
                // Joins the body and the header value with a bar, so one comparison in the test
                // proves that both arrived. 7 is the length of "X-Tag: ".
                auto tag = req.find("X-Tag: ");
                body = req.substr(headerEnd + 4) + "|" +
                       req.substr(tag + 7, req.find("\r\n", tag) - tag - 7);
            } else if (path == "/slow") {
                // Thirty naps of 100 ms make the 3 seconds; the short steps let the destructor
                // break off the wait.
                for (int i = 0; i < 30 && !m_stop; ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                }
                body = "late";
            } else {
                status = "404 Not Found";
                body = "no";
            }
            std::string out = "HTTP/1.1 " + status;
            out += "\r\nContent-Length: " + std::to_string(body.size());
            out += "\r\nConnection: close\r\n\r\n";
            out += body;
            // A client that gave up on /slow has already closed its end. Without this flag,
            // writing to it could raise SIGPIPE and kill the whole test program.
            send(c, out.data(), out.size(), MSG_NOSIGNAL);
            close(c);
        }
    }

    int m_fd = -1;
    int m_port = 0;
    // Written by the test's thread and read by the server's, hence atomic.
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// A port nothing listens on.
int closedPort() {
    // Binding reserves a port that is free at that moment, and closing the socket gives it up
    // without ever having listened, so a connection to it is refused.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ADD_FAILURE() << "cannot bind a socket to 127.0.0.1: " << std::strerror(errno);
    }
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

struct Result {
    bool done = false;
    // The starting code of -1 differs from the 0 that the tests expect when no HTTP answer came,
    // so a callback that never set it would show.
    bool succeed = false;
    long code = -1;
    std::string body, error, tag;
    bool onMainThread = false;
};

// The callback writes through the out pointer, so the Result must live until the request has
// completed. The caller's thread is noted here, and must be the main one for onMainThread to mean
// what it says.
HttpRequest* makeRequest(const std::string& url, Result* out) {
    auto* r = new HttpRequest();
    r->autorelease();
    r->setUrl(url);
    const auto mainId = std::this_thread::get_id();
    r->setResponseCallback([out, mainId](HttpClient*, HttpResponse* resp) {
        out->done = true;
        out->succeed = resp->isSucceed();
        out->code = resp->getResponseCode();
        out->body = resp->getResponseDataString();
        out->error = resp->getErrorBuffer();
        out->tag = resp->getHttpRequest()->getTag();
        out->onMainThread = std::this_thread::get_id() == mainId;
    });
    return r;
}

// Steps frames in real time until done or the time runs out.
bool waitFor(engine::testing::TestApp& app, const Result& r, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!r.done && std::chrono::steady_clock::now() < until) {
        // Stepping is what delivers the answer: the callback runs inside a frame, so sleeping
        // alone would never set done.
        app.step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return r.done;
}

}  // namespace

TEST(HttpClient, GetAndPostCompleteOnTheMainThread) {
    engine::testing::TestApp app;
    TinyServer server;
    Result get, post;
    HttpClient::getInstance()->send(makeRequest(server.url("/hello"), &get));
    HttpRequest* p = makeRequest(server.url("/echo"), &post);
    p->setRequestType(HttpRequest::Type::POST);
    p->setRequestData(std::string("score=42"));
    p->setHeaders({"X-Tag: world-best"});
    p->setTag("submit");
    HttpClient::getInstance()->send(p);
    // Nothing completes without frames: completions wait for the main thread.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Both requests have had 200 ms by now, but no frame has run, so the callback must not have
    // been called yet.
    EXPECT_FALSE(get.done);
    ASSERT_TRUE(waitFor(app, post, 10));
    // Only the later request was waited for, so this also expects the earlier one to be finished
    // by then.
    ASSERT_TRUE(get.done);
    EXPECT_TRUE(get.succeed);
    EXPECT_EQ(get.code, 200);
    EXPECT_EQ(get.body, "hi");
    EXPECT_TRUE(get.onMainThread);
    EXPECT_TRUE(post.succeed);
    EXPECT_EQ(post.body, "score=42|world-best");
    EXPECT_EQ(post.tag, "submit");
}

TEST(HttpClient, FailuresAreReportedNotCrashed) {
    engine::testing::TestApp app;
    TinyServer server;
    struct Case {
        std::string url;
        double timeout;
        long code;
    };
    // Two kinds of failure: with 404 the server did answer, and its code is kept; in the other
    // cases no HTTP answer exists and the code is 0. All of them must still call back, with an
    // error text, on the main thread.
    const std::vector<Case> cases = {
        {server.url("/missing"), 0, 404},                                  // HTTP error status
        {"http://127.0.0.1:" + std::to_string(closedPort()) + "/", 0, 0},  // refused connection
        {server.url("/slow"), 0.3, 0},                                     // timeout
        {"not a url at all", 0, 0},
        {"file:///etc/passwd", 0, 0},  // only web addresses
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        Result r;
        HttpRequest* req = makeRequest(c.url, &r);
        req->setTimeout(c.timeout);
        auto start = std::chrono::steady_clock::now();
        HttpClient::getInstance()->send(req);
        ASSERT_TRUE(waitFor(app, r, 10));
        EXPECT_FALSE(r.succeed);
        EXPECT_EQ(r.code, c.code);
        EXPECT_FALSE(r.error.empty());
        EXPECT_TRUE(r.onMainThread);
        if (c.timeout > 0) {
            double took =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // The limit is 0.3 s and the server answers after 3 s. Anything under 2.5 s shows that
            // the limit ended the request, with plenty of room for a slow machine.
            EXPECT_LT(took, 2.5) << "the time limit was not applied";
        }
    }
}

TEST(HttpClient, FramesKeepRunningWhileARequestWaits) {
    engine::testing::TestApp app;
    TinyServer server;
    Result r;
    HttpRequest* req = makeRequest(server.url("/slow"), &r);
    // Shorter than the server's 3 s, so the request ends as a failure and not with the late
    // answer.
    req->setTimeout(1.0);
    HttpClient::getInstance()->send(req);
    auto start = std::chrono::steady_clock::now();
    // A frame that blocked on the request would sit there until the 1 s limit, so thirty frames in
    // under half a second show that the request waits elsewhere.
    app.step(30);
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(took, 0.5);
    EXPECT_FALSE(r.done);
    ASSERT_TRUE(waitFor(app, r, 10));
    EXPECT_FALSE(r.succeed);
}
