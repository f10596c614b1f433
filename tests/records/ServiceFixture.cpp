// Scratch stores and an in-process service for the record service tests.
#include "ServiceFixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <pqxx/pqxx>

#include "services/records/PostgresRecordStore.h"
#include "services/records/SqliteRecordStore.h"

namespace records_test {

std::string pgUrl() {
    const char* url = std::getenv("CORVELLE_RECORDS_PG_URL");
    return url ? url : "";
}

std::filesystem::path scratchFolder(const std::string& name) {
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string test = info ? std::string(info->test_suite_name()) + "." + info->name() : "none";
    for (char& c : test) {
        if (c == '/') {
            c = '_';
        }
    }
    auto dir = std::filesystem::temp_directory_path() /
               ("corvelle-records-" + std::to_string(getpid()) + "-" + std::to_string(counter++) +
                "-" + test + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::shared_ptr<records::RecordStore> freshStore(Backend backend) {
    if (backend == Backend::Sqlite) {
        return std::make_shared<records::SqliteRecordStore>(
            (scratchFolder("sqlite") / "records.sqlite").string());
    }
    // One schema per test keeps parallel test processes apart in one database.
    static std::atomic<int> counter{0};
    const std::string schema = "t" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    {
        pqxx::connection c(pgUrl());
        pqxx::work w(c);
        w.exec("DROP SCHEMA IF EXISTS " + schema + " CASCADE; CREATE SCHEMA " + schema);
        w.commit();
    }
    std::string url = pgUrl();
    url += (url.find('?') == std::string::npos ? "?" : "&");
    url += "options=-csearch_path%3D" + schema;
    return std::make_shared<records::PostgresRecordStore>(url, 8);
}

ServiceRunner::ServiceRunner(std::shared_ptr<records::RecordStore> store,
                             records::ServiceConfig config)
    : m_store(std::move(store)) {
    config.host = "127.0.0.1";
    config.port = 0;
    config.key = kKey;
    m_service = std::make_unique<records::RecordService>(config, m_store);
    m_port = m_service->bind();
    m_thread = std::thread([this] { m_service->listen(); });
}

ServiceRunner::~ServiceRunner() {
    m_service->stop();
    m_thread.join();
}

httplib::Client ServiceRunner::client() const {
    httplib::Client c("127.0.0.1", m_port);
    c.set_keep_alive(true);
    c.set_tcp_nodelay(true);
    return c;
}

std::string setTarget(int type, int64_t record, const std::string& key, const std::string& sn) {
    return "/api/WorldBestRecord/Set?sn=" + sn + "&type=" + std::to_string(type) +
           "&record=" + std::to_string(record) +
           "&sign=" + records::signSubmission(sn, type, record, key);
}

}  // namespace records_test
