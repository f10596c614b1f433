// Routes, checks and answers of the record service.
#include "services/records/RecordService.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdio>

namespace records {
namespace {

// Turns HTTP requests into record store calls and their results into JSON. A request first meets
// the pre-routing handler, which judges its length and pace; the route's handler then parses and
// checks the query before it calls the store. A StoreError thrown there travels up to the
// exception handler and becomes a 503. The constructor prepares the server and registers the
// routes, after which bind() must succeed before listen() can serve.
const char* const kSet = "/api/WorldBestRecord/Set";
const char* const kGet = "/api/WorldBestRecord/Get";
const char* const kTop = "/api/WorldBestRecord/Top";
const char* const kHealth = "/healthz";
constexpr int kTopDefault = 10;
constexpr int kTopMost = 100;

// Uses the system clock because the value is stored as Unix time; a steady clock has no fixed
// starting point.
int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string recordJson(const Record& r) {
    return "{\"sn\":" + quoted(r.sn) + ",\"type\":" + std::to_string(r.type) +
           ",\"best\":" + std::to_string(r.best) + ",\"set_at_ms\":" + std::to_string(r.setAtMs) +
           ",\"accepted\":" + std::to_string(r.accepted) + "}";
}

void answer(httplib::Response& res, int status, const std::string& json) {
    res.status = status;
    res.set_content(json + "\n", "application/json");
}

void refuse(httplib::Response& res, int status, const std::string& reason) {
    answer(res, status, "{\"error\":" + quoted(reason) + "}");
}

QueryParams queryOf(const httplib::Request& req, bool& ok) {
    QueryParams params;
    const size_t q = req.target.find('?');
    // Parsed from the raw target and not taken from the library's own parameters, so that a broken
    // percent escape shows in ok. A target without '?' is parsed as an empty query.
    ok = parseQuery(q == std::string::npos ? std::string() : req.target.substr(q + 1), params);
    return params;
}

// Meant for failed checks: Ok would also give 400, so callers test for it first.
int statusOf(CheckStatus s) {
    return s == CheckStatus::BadSignature ? 403 : 400;
}

}  // namespace

// m_limiter reads m_config, not the moved-from parameter, so m_config must stay declared before it
// in the class.
RecordService::RecordService(ServiceConfig config, std::shared_ptr<RecordStore> store)
    : m_config(std::move(config)),
      m_store(std::move(store)),
      m_limiter(m_config.rateLimit, m_config.rateBurst),
      m_server(std::make_unique<httplib::Server>()) {
    // The fallback of 8 serves a config built in code with zero or fewer threads; the settings
    // loader accepts nothing below 1.
    const int threads = m_config.threads > 0 ? m_config.threads : 8;
    m_server->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    m_server->set_payload_max_length(m_config.maxBodyLength);
    m_server->set_keep_alive_max_count(1000);
    m_server->set_tcp_nodelay(true);
    // Remember the listening socket: the library listens with a backlog of 5,
    // which drops the connections of a burst of clients for a second.
    m_server->set_socket_options([this](socket_t sock) {
        httplib::default_socket_options(sock);
        m_listenSocket = sock;
    });
    routes();
}

RecordService::~RecordService() {
    stop();
}

int RecordService::bind() {
    const int port =
        m_config.port == 0
            ? m_server->bind_to_any_port(m_config.host)
            : (m_server->bind_to_port(m_config.host, m_config.port) ? m_config.port : -1);
    // Binding has run the socket options callback, so m_listenSocket is set by now. Calling
    // ::listen on a socket that already listens just replaces its backlog.
    if (port >= 0 && m_listenSocket >= 0) {
        ::listen(m_listenSocket, SOMAXCONN);  // a deeper backlog
    }
    return port;
}

bool RecordService::listen() {
    return m_server->listen_after_bind();
}

void RecordService::stop() {
    if (m_server) {
        m_server->stop();
    }
}

void RecordService::routes() {
    httplib::Server& s = *m_server;
    s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        // Length is judged before pace, so an overlong request spends none of the client's tokens.
        // Returning Handled keeps the request from reaching a route.
        if (req.target.size() > m_config.maxTargetLength) {
            refuse(res, 413, "request too long");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (!m_limiter.allow(req.remote_addr)) {
            res.set_header("Retry-After", "1");
            refuse(res, 429, "too many requests");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // The library calls this for error statuses set by refuse() as well, so a body already
        // written is left alone. Errors the library raises itself, such as an unknown path, get
        // their JSON here.
        if (res.body.empty()) {
            refuse(res, res.status, res.status == 404 ? "not found" : "refused");
        }
    });
    s.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, const std::exception_ptr& ep) {
            // Rethrowing is how the type inside an exception_ptr is found. Both answers use fixed
            // words, so the exception's own text is not sent to the client.
            try {
                std::rethrow_exception(ep);
            } catch (const StoreError&) {
                refuse(res, 503, "record store unavailable");
            } catch (...) {
                refuse(res, 500, "internal error");
            }
        });

    s.Post(kSet, [this](const httplib::Request& req, httplib::Response& res) {
        bool ok = false;
        const QueryParams params = queryOf(req, ok);
        if (!ok) {
            return refuse(res, 400, "broken percent escape");
        }
        const CheckResult check = checkSubmission(params, m_config.limits, m_config.key);
        if (check.status != CheckStatus::Ok) {
            return refuse(res, statusOf(check.status), check.reason);
        }
        const Submission& sub = check.submission;
        // The time is the server's own and is not read from the query, so clients do not decide
        // set_at.
        const SubmitResult r = m_store->submit(sub.sn, sub.type, sub.record, nowMs());
        answer(res, 200,
               "{\"ok\":true,\"new_best\":" + std::string(r.newBest ? "true" : "false") +
                   ",\"duplicate\":" + (r.duplicate ? "true" : "false") +
                   ",\"record\":" + recordJson(r.record) + "}");
    });
    s.Get(kGet, [this](const httplib::Request& req, httplib::Response& res) {
        bool ok = false;
        const QueryParams params = queryOf(req, ok);
        // After a parse failure a default CheckResult stands in, and this relies on its status not
        // being Ok. Otherwise the handler would go on to look up an empty submission.
        const CheckResult check = ok ? checkLookup(params, m_config.limits, true) : CheckResult{};
        if (check.status != CheckStatus::Ok) {
            return refuse(res, 400, ok ? check.reason : "broken percent escape");
        }
        const auto found = m_store->get(check.submission.sn, check.submission.type);
        if (!found) {
            return refuse(res, 404, "no record");
        }
        answer(res, 200, recordJson(*found));
    });
    s.Get(kTop, [this](const httplib::Request& req, httplib::Response& res) {
        bool ok = false;
        const QueryParams params = queryOf(req, ok);
        const CheckResult check = ok ? checkLookup(params, m_config.limits, false) : CheckResult{};
        if (check.status != CheckStatus::Ok) {
            return refuse(res, 400, ok ? check.reason : "broken percent escape");
        }
        int64_t limit = kTopDefault;
        for (const auto& [k, v] : params) {
            // parseDecimal writes into limit, so the range is tested on the new value: 100 passes,
            // 0 and 101 are refused. The message spells the bounds out and must follow kTopMost.
            if (k == "limit" && (!parseDecimal(v, limit) || limit < 1 || limit > kTopMost)) {
                return refuse(res, 400, "limit must be 1 to 100");
            }
        }
        std::string list;
        for (const Record& r : m_store->top(check.submission.sn, static_cast<int>(limit))) {
            list += (list.empty() ? "" : ",") + recordJson(r);
        }
        answer(res, 200, "{\"sn\":" + quoted(check.submission.sn) + ",\"records\":[" + list + "]}");
    });
    s.Get(kHealth, [this](const httplib::Request&, httplib::Response& res) {
        if (m_store->healthy()) {
            return answer(res, 200, "{\"ok\":true}");
        }
        refuse(res, 503, "record store unavailable");
    });

    // Known paths with the wrong method: 405 and the method that works.
    const auto wrongMethod = [](const char* allow) {
        // The handler keeps just the pointer, so callers must pass text that outlives the server,
        // as the string literals below do.
        return [allow](const httplib::Request&, httplib::Response& res) {
            res.set_header("Allow", allow);
            refuse(res, 405, std::string("use ") + allow);
        };
    };
    // Without these routes a wrong method on a known path would be answered 404. A new GET path
    // belongs in this list too.
    for (const char* path : {kGet, kTop, kHealth}) {
        s.Post(path, wrongMethod("GET"));
        s.Put(path, wrongMethod("GET"));
        s.Delete(path, wrongMethod("GET"));
        s.Patch(path, wrongMethod("GET"));
        s.Options(path, wrongMethod("GET"));
    }
    s.Get(kSet, wrongMethod("POST"));
    s.Put(kSet, wrongMethod("POST"));
    s.Delete(kSet, wrongMethod("POST"));
    s.Patch(kSet, wrongMethod("POST"));
    s.Options(kSet, wrongMethod("POST"));
}

}  // namespace records
