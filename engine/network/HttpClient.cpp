// HTTP on libcurl, on one worker thread.
#include "engine/network/HttpClient.h"

#include <curl/curl.h>

#include <cstdio>
#include <memory>

#include "engine/base/Director.h"

namespace engine {

namespace {
// Created by the first getInstance() and null again after destroyInstance(), so a later
// getInstance() starts a new client with a new worker.
HttpClient* s_client = nullptr;

// One reference of a finished request and of its response.
struct Completion {
    Completion(HttpRequest* req, HttpResponse* resp) : request(req), response(resp) {}
    ~Completion() {
        response->release();
        request->release();
    }
    // A copy would release the same two references a second time.
    Completion(const Completion&) = delete;
    Completion& operator=(const Completion&) = delete;
    HttpRequest* request;
    HttpResponse* response;
};

// libcurl calls this once for each chunk of body or header line, so it appends. Returning anything
// but the full byte count would make libcurl abort the transfer.
size_t appendTo(char* data, size_t size, size_t count, void* out) {
    auto* v = static_cast<std::vector<char>*>(out);
    v->insert(v->end(), data, data + size * count);
    return size * count;
}
}  // namespace

HttpResponse::HttpResponse(HttpRequest* request) : m_request(request) {
    if (m_request) {
        m_request->retain();
    }
}

HttpResponse::~HttpResponse() {
    if (m_request) {
        m_request->release();
    }
}

HttpClient* HttpClient::getInstance() {
    if (!s_client) {
        s_client = new HttpClient();
    }
    return s_client;
}

void HttpClient::destroyInstance() {
    delete s_client;
    s_client = nullptr;
}

HttpClient::HttpClient() {
    // Runs before the worker exists, so libcurl's global state is ready for the first transfer.
    // Starting the thread in the body also means all other members are already initialised when
    // work() reads them.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    m_worker = std::thread([this] { work(); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_worker.joinable()) {
        // Waits for a transfer in progress to finish or time out. Only after the join can the
        // queue be emptied without the lock.
        m_worker.join();
    }
    for (HttpRequest* r : m_queue) {
        r->release();
    }
    m_queue.clear();
}

void HttpClient::send(HttpRequest* request) {
    if (!request) {
        return;
    }
    // This reference travels with the pointer: from the queue to work(), then to the Completion
    // that releases it.
    request->retain();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(request);
    }
    m_wake.notify_one();
}

void HttpClient::work() {
    for (;;) {
        HttpRequest* request = nullptr;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // The predicate covers spurious wakeups and a notify sent while the worker was busy
            // with a transfer.
            m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            // Stop is tested before the queue, so waiting requests stay there for the destructor
            // to release.
            if (m_stop) {
                return;
            }
            request = m_queue.front();
            m_queue.pop_front();
        }
        // The request's reference and the response pass to the completion on
        // the main thread; they are released with it, whether it runs or is
        // dropped unrun (a director reset, the end of the program).
        auto done = std::make_shared<Completion>(request, perform(request));
        Director::getInstance()->runOnMainThread([this, done] {
            if (const auto& callback = done->request->getCallback()) {
                callback(this, done->response);
            }
        });
    }
}

HttpResponse* HttpClient::perform(HttpRequest* request) {
    auto* response = new HttpResponse(request);
    CURL* curl = curl_easy_init();
    if (!curl) {
        response->setErrorBuffer("cannot start an HTTP session");
        return response;
    }
    // Zeroed so that an empty first byte later shows that libcurl wrote no message.
    char error[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, request->getUrl().c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    // Keeps libcurl from using signals for timeouts, which do not suit a multi-threaded process.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(m_connectTimeout));
    // The request's limit wins when positive: 2.5 gives 2500 ms, while 0 with the default of 30
    // seconds gives 30000 ms. Connecting counts towards this total.
    long totalMs = request->getTimeout() > 0.0 ? static_cast<long>(request->getTimeout() * 1000.0)
                                               : static_cast<long>(m_readTimeout) * 1000L;
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, totalMs);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Only web protocols: a URL from content must not reach files or other schemes.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendTo);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, response->getResponseData());
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, appendTo);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, response->getResponseHeader());

    struct curl_slist* headers = nullptr;
    for (const auto& h : request->getHeaders()) {
        headers = curl_slist_append(headers, h.c_str());
    }
    // libcurl keeps only the pointer, so the list must live until the transfer is over.
    if (headers) {
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    }

    switch (request->getRequestType()) {
        case HttpRequest::Type::POST:
            curl_easy_setopt(curl, CURLOPT_POST, 1L);
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE,
                             static_cast<long>(request->getRequestDataSize()));
            // libcurl does not copy the body; the request's reference keeps it alive. An empty
            // body passes "" because a null pointer would make libcurl ask its read callback for
            // data.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS,
                             request->getRequestData() ? request->getRequestData() : "");
            break;
        case HttpRequest::Type::PUT:
            // Replaces only the method word; POSTFIELDS below is what makes libcurl send a body.
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "PUT");
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE,
                             static_cast<long>(request->getRequestDataSize()));
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS,
                             request->getRequestData() ? request->getRequestData() : "");
            break;
        case HttpRequest::Type::DELETE:
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE");
            break;
        case HttpRequest::Type::GET:
        case HttpRequest::Type::UNKNOWN:
            curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
            break;
    }

    CURLcode rc = curl_easy_perform(curl);
    long code = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    response->setResponseCode(code);
    // A transport error outranks the status: a timeout halfway through the body can leave code 200
    // and still be a failure.
    if (rc != CURLE_OK) {
        response->setErrorBuffer(error[0] ? error : curl_easy_strerror(rc));
    } else if (code < 200 || code > 299) {
        response->setErrorBuffer("HTTP status " + std::to_string(code));
    } else {
        response->setSucceed(true);
    }
    if (headers) {
        curl_slist_free_all(headers);
    }
    curl_easy_cleanup(curl);
    return response;
}

}  // namespace engine
