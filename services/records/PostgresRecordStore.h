// The shared store: PostgreSQL through libpqxx, for several service
// instances behind a load balancer. Each submission is one transaction; the
// row lock of the song's record serialises concurrent submissions, so none
// is lost. A small pool of connections serves the request threads.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <pqxx/connection>
#include <vector>

#include "services/records/RecordStore.h"

namespace records {

class PostgresRecordStore : public RecordStore {
public:
    // Connects to `url` ("postgresql://user@host:port/db" or a key=value
    // string) and creates the tables if needed; throws StoreError.
    explicit PostgresRecordStore(const std::string& url, int connections = 8);
    ~PostgresRecordStore() override;

    SubmitResult submit(const std::string& sn, int type, int64_t record, int64_t nowMs) override;
    std::optional<Record> get(const std::string& sn, int type) override;
    std::vector<Record> top(const std::string& sn, int limit) override;
    bool healthy() override;

private:
    class Lease;
    std::unique_ptr<pqxx::connection> connect();

    std::string m_url;
    std::mutex m_mutex;
    std::condition_variable m_freed;
    std::vector<std::unique_ptr<pqxx::connection>> m_free;  // connections not in use
};

}  // namespace records
