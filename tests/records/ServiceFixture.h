// A record service run in the test's process on an ephemeral loopback port,
// over either store: SQLite in a scratch folder of the test's own, or the
// PostgreSQL that $CORVELLE_RECORDS_PG_URL names (scripts/with-postgres
// starts one); each PostgreSQL test gets an empty database schema of its own.
#pragma once

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "services/records/RecordService.h"
#include "services/records/SubmissionCheck.h"

namespace records_test {

constexpr const char* kKey = "Vq4Lz8Rk2Tn6Wb0Ym3Hs";
constexpr const char* kApp = "Android_CorvelleLite";

enum class Backend { Sqlite, Postgres };

std::string pgUrl();
// A fresh scratch folder unique to this test and process.
std::filesystem::path scratchFolder(const std::string& name);
// Opens an empty store of the backend for the running test.
std::shared_ptr<records::RecordStore> freshStore(Backend backend);

class ServiceRunner {
public:
    ServiceRunner(std::shared_ptr<records::RecordStore> store, records::ServiceConfig config = {});
    ~ServiceRunner();
    int port() const { return m_port; }
    httplib::Client client() const;
    records::RecordStore& store() { return *m_store; }

private:
    std::shared_ptr<records::RecordStore> m_store;
    std::unique_ptr<records::RecordService> m_service;
    std::thread m_thread;
    int m_port = -1;
};

// The Set target the game sends for (type, record), signed with `key`.
std::string setTarget(int type, int64_t record, const std::string& key = kKey,
                      const std::string& sn = kApp);

}  // namespace records_test
