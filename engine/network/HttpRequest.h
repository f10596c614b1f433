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

    void setRequestType(Type type) { _type = type; }
    Type getRequestType() const { return _type; }
    void setUrl(const std::string& url) { _url = url; }
    const std::string& getUrl() const { return _url; }
    // The body (POST/PUT), copied.
    void setRequestData(const char* buffer, size_t length) {
        _data.assign(buffer, buffer + length);
    }
    void setRequestData(const std::string& body) { _data.assign(body.begin(), body.end()); }
    const char* getRequestData() const { return _data.empty() ? nullptr : _data.data(); }
    size_t getRequestDataSize() const { return _data.size(); }
    // Header lines such as "Content-Type: application/json".
    void setHeaders(const std::vector<std::string>& headers) { _headers = headers; }
    const std::vector<std::string>& getHeaders() const { return _headers; }
    void setTag(const std::string& tag) { _tag = tag; }
    const std::string& getTag() const { return _tag; }
    void setResponseCallback(const Callback& callback) { _callback = callback; }
    const Callback& getCallback() const { return _callback; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }
    // Whole-request time limit in seconds for this request; 0 = the client's.
    void setTimeout(double seconds) { _timeout = seconds; }
    double getTimeout() const { return _timeout; }

private:
    Type _type = Type::GET;
    std::string _url;
    std::vector<char> _data;
    std::vector<std::string> _headers;
    std::string _tag;
    Callback _callback;
    void* _userData = nullptr;
    double _timeout = 0.0;  // seconds; 0 = client default
};

class HttpResponse : public Ref {
public:
    explicit HttpResponse(HttpRequest* request);
    ~HttpResponse() override;

    HttpRequest* getHttpRequest() const { return _request; }
    // True for a completed exchange with a 2xx status.
    bool isSucceed() const { return _succeed; }
    // The HTTP status, or 0 when no response arrived.
    long getResponseCode() const { return _responseCode; }
    std::vector<char>* getResponseData() { return &_data; }
    std::string getResponseDataString() const { return std::string(_data.begin(), _data.end()); }
    std::vector<char>* getResponseHeader() { return &_header; }
    // What went wrong ("" on success).
    const char* getErrorBuffer() const { return _error.c_str(); }

    void setSucceed(bool succeed) { _succeed = succeed; }
    void setResponseCode(long code) { _responseCode = code; }
    void setErrorBuffer(const std::string& error) { _error = error; }

private:
    HttpRequest* _request;  // retained
    bool _succeed = false;
    long _responseCode = 0;
    std::vector<char> _data;
    std::vector<char> _header;
    std::string _error;
};

}  // namespace engine
