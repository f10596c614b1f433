// An HTTP request for the HttpClient: method, URL, body, headers, a tag and
// the completion callback, which runs on the main thread with the response.
// Set everything up before send(); the worker only reads it afterwards.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

class HttpRequest : public Ref {
public:
    enum class Type { GET, POST, PUT, DELETE, UNKNOWN };
    using Callback = std::function<void(HttpClient*, HttpResponse*)>;

    HttpRequest() = default;

    void setRequestType(Type type) { m_type = type; }
    Type getRequestType() const { return m_type; }
    void setUrl(const std::string& url) { m_url = url; }
    const std::string& getUrl() const { return m_url; }
    // The body (POST/PUT), copied.
    void setRequestData(const char* buffer, size_t length) {
        m_data.assign(buffer, buffer + length);
    }
    void setRequestData(const std::string& body) { m_data.assign(body.begin(), body.end()); }
    const char* getRequestData() const { return m_data.empty() ? nullptr : m_data.data(); }
    size_t getRequestDataSize() const { return m_data.size(); }
    // Header lines such as "Content-Type: application/json".
    void setHeaders(const std::vector<std::string>& headers) { m_headers = headers; }
    const std::vector<std::string>& getHeaders() const { return m_headers; }
    void setTag(const std::string& tag) { m_tag = tag; }
    const std::string& getTag() const { return m_tag; }
    void setResponseCallback(const Callback& callback) { m_callback = callback; }
    const Callback& getCallback() const { return m_callback; }
    void setUserData(void* data) { m_userData = data; }
    void* getUserData() const { return m_userData; }
    // Whole-request time limit in seconds for this request; 0 = the client's.
    void setTimeout(double seconds) { m_timeout = seconds; }
    double getTimeout() const { return m_timeout; }

private:
    Type m_type = Type::GET;
    std::string m_url;
    std::vector<char> m_data;
    std::vector<std::string> m_headers;
    std::string m_tag;
    Callback m_callback;
    void* m_userData = nullptr;
    double m_timeout = 0.0;  // seconds; 0 = client default
};

class HttpResponse : public Ref {
public:
    explicit HttpResponse(HttpRequest* request);
    ~HttpResponse() override;

    HttpRequest* getHttpRequest() const { return m_request; }
    // True for a completed exchange with a 2xx status.
    bool isSucceed() const { return m_succeed; }
    // The HTTP status, or 0 when no response arrived.
    long getResponseCode() const { return m_responseCode; }
    std::vector<char>* getResponseData() { return &m_data; }
    std::string getResponseDataString() const { return std::string(m_data.begin(), m_data.end()); }
    std::vector<char>* getResponseHeader() { return &m_header; }
    // What went wrong ("" on success).
    const char* getErrorBuffer() const { return m_error.c_str(); }

    void setSucceed(bool succeed) { m_succeed = succeed; }
    void setResponseCode(long code) { m_responseCode = code; }
    void setErrorBuffer(const std::string& error) { m_error = error; }

private:
    HttpRequest* m_request;  // retained
    bool m_succeed = false;
    long m_responseCode = 0;
    std::vector<char> m_data;
    std::vector<char> m_header;
    std::string m_error;
};

}  // namespace engine
