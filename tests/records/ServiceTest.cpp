// The record service over HTTP, on both stores: what it answers to good,
// forged, malformed, oversized and badly addressed requests; the best only
// rising; a replayed request counted once; concurrent submissions for one
// song all kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "ServiceFixture.h"

using namespace records_test;

namespace {

class RecordServiceTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        if (GetParam() == Backend::Postgres && pgUrl().empty()) {
            GTEST_SKIP()
                << "set CORVELLE_RECORDS_PG_URL (scripts/with-postgres does) to test PostgreSQL";
        }
    }
    std::unique_ptr<ServiceRunner> start(records::ServiceConfig config = {}) {
        config.rateLimit = config.rateLimit == 20 ? 0 : config.rateLimit;
        return std::make_unique<ServiceRunner>(freshStore(GetParam()), config);
    }
};

std::string name(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

int post(httplib::Client& c, const std::string& target) {
    auto r = c.Post(target.c_str(), "", "text/plain");
    return r ? r->status : -1;
}

}  // namespace

TEST_P(RecordServiceTest, EachRequestGetsTheStatusThatSaysWhatHappened) {
    auto svc = start();
    httplib::Client c = svc->client();
    const std::string good = setTarget(7, 450);
    const std::string base = "/api/WorldBestRecord/Set?sn=Android_CorvelleLite";
    struct Case {
        const char* what;
        const char* method;
        std::string target;
        int status;
    };
    const std::vector<Case> cases = {
        {"a signed submission", "POST", good, 200},
        {"the same again (a replay)", "POST", good, 200},
        {"a forged signature", "POST", setTarget(7, 451, "Xq4Lz8Rk2Tn6Wb0Ym3Hs"), 403},
        {"the signature of another score", "POST",
         base + "&type=7&record=999&sign=" + records::signSubmission(kApp, 7, 450, kKey), 403},
        {"an unknown application", "POST", setTarget(7, 450, kKey, "Other_App"), 400},
        {"no sign", "POST", base + "&type=7&record=450", 400},
        {"no record", "POST", base + "&type=7&sign=" + std::string(40, 'a'), 400},
        {"a negative score", "POST", setTarget(7, -42), 400},
        {"a huge score", "POST", setTarget(7, 100000001), 400},
        {"a score past 64 bits", "POST",
         base + "&type=7&record=99999999999999999999&sign=" + std::string(40, 'a'), 400},
        {"leading zeros", "POST", base + "&type=7&record=0450&sign=" + std::string(40, 'a'), 400},
        {"a type out of range", "POST", setTarget(0, 450), 400},
        {"a repeated parameter", "POST", good + "&type=7", 400},
        {"an unknown parameter", "POST", good + "&extra=1", 400},
        {"a broken escape", "POST", good + "%4", 400},
        {"Set with GET", "GET", good, 405},
        {"Get with POST", "POST", "/api/WorldBestRecord/Get?sn=Android_CorvelleLite&type=7", 405},
        {"an over-long query", "POST", good + "&pad=" + std::string(600, 'x'), 413},
        {"an unknown path", "GET", "/api/WorldBestRecord/Delete", 404},
        {"health", "GET", "/healthz", 200},
    };
    for (const auto& k : cases) {
        auto r = std::string(k.method) == "GET" ? c.Get(k.target.c_str())
                                                : c.Post(k.target.c_str(), "", "text/plain");
        ASSERT_TRUE(r) << k.what;
        EXPECT_EQ(r->status, k.status) << k.what;
        EXPECT_EQ(r->get_header_value("Content-Type"), "application/json") << k.what;
        EXPECT_EQ(r->body.find(kKey), std::string::npos) << k.what;
    }
    const auto kept = svc->store().get(kApp, 7);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->best, 450);
    EXPECT_EQ(kept->accepted, 1);  // the replay counted once
}

TEST_P(RecordServiceTest, TheBestOnlyRisesAndLookupsShowIt) {
    auto svc = start();
    httplib::Client c = svc->client();
    for (int64_t score : {300, 900, 500, 900, 0}) {
        EXPECT_EQ(post(c, setTarget(12, score)), 200);
    }
    EXPECT_EQ(post(c, setTarget(13, 50)), 200);
    auto got = c.Get("/api/WorldBestRecord/Get?sn=Android_CorvelleLite&type=12");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->status, 200);
    EXPECT_NE(got->body.find("\"best\":900"), std::string::npos) << got->body;
    EXPECT_NE(got->body.find("\"accepted\":4"), std::string::npos) << got->body;
    auto top = c.Get("/api/WorldBestRecord/Top?sn=Android_CorvelleLite&limit=2");
    ASSERT_TRUE(top);
    EXPECT_EQ(top->status, 200);
    EXPECT_LT(top->body.find("\"type\":12"), top->body.find("\"type\":13")) << top->body;
    auto none = c.Get("/api/WorldBestRecord/Get?sn=Android_CorvelleLite&type=14");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->status, 404);
    EXPECT_EQ(c.Get("/api/WorldBestRecord/Top?sn=Android_CorvelleLite&limit=0")->status, 400);
}

TEST_P(RecordServiceTest, ConcurrentSubmissionsAndReadsForOneSongAreAllServed) {
    auto svc = start();
    constexpr int kClients = 64;
    std::atomic<int> ok{0};
    std::atomic<int> readFailures{0};
    std::vector<std::thread> clients;
    clients.reserve(kClients);
    for (int i = 0; i < kClients; ++i) {
        clients.emplace_back([&, i] {
            httplib::Client c = svc->client();
            if (post(c, setTarget(21, 1000 + (i * 37) % kClients)) == 200) {
                ++ok;
            }
            for (int k = 0; k < 20; ++k) {  // reads beside the writes share the store
                auto r = c.Get("/api/WorldBestRecord/Get?sn=Android_CorvelleLite&type=21");
                if (!r || r->status != 200) {
                    ++readFailures;
                }
            }
        });
    }
    for (auto& t : clients) {
        t.join();
    }
    EXPECT_EQ(ok.load(), kClients);
    EXPECT_EQ(readFailures.load(), 0);
    const auto kept = svc->store().get(kApp, 21);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->best, 1000 + kClients - 1);
    EXPECT_EQ(kept->accepted, kClients);
}

TEST_P(RecordServiceTest, AClientPastItsRateIsToldToWait) {
    records::ServiceConfig config;
    config.rateLimit = 1;
    config.rateBurst = 3;
    auto svc = start(config);
    httplib::Client c = svc->client();
    std::vector<int> statuses;
    statuses.reserve(5);
    for (int i = 0; i < 5; ++i) {
        statuses.push_back(c.Get("/healthz")->status);
    }
    EXPECT_EQ(statuses, (std::vector<int>{200, 200, 200, 429, 429}));
    EXPECT_EQ(c.Get("/healthz")->get_header_value("Retry-After"), "1");
}

INSTANTIATE_TEST_SUITE_P(Stores, RecordServiceTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres), name);
