// PostgreSQL record store: schema, pooled connections, one transaction per call.
#include "services/records/PostgresRecordStore.h"

#include <pqxx/pqxx>

namespace records {
namespace {

// Keeps one row per record with its best score and one row per distinct submission, and runs each
// call on a connection borrowed from a fixed pool. Lease takes the connection and gives it back,
// and withRetryOnce() runs a call's queries a second time when the connection turns out to be
// broken. Failures that remain reach the caller as StoreError, except in healthy(), which turns
// them into false. The primary key of submissions tells a replay from a new score, so submit()
// writes there first and touches world_best only for a new one.
const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS world_best("
    " sn TEXT NOT NULL, type INTEGER NOT NULL, best BIGINT NOT NULL,"
    " set_at BIGINT NOT NULL, accepted BIGINT NOT NULL, PRIMARY KEY(sn, type));"
    "CREATE TABLE IF NOT EXISTS submissions("
    " sn TEXT NOT NULL, type INTEGER NOT NULL, record BIGINT NOT NULL,"
    " first_at BIGINT NOT NULL, PRIMARY KEY(sn, type, record));";

// Columns are read by position, so a SELECT whose rows come here must list sn, type, best, set_at,
// accepted in this order.
Record readRecord(const pqxx::row& row) {
    Record r;
    r.sn = row[0].as<std::string>();
    r.type = row[1].as<int>();
    r.best = row[2].as<int64_t>();
    r.setAtMs = row[3].as<int64_t>();
    r.accepted = row[4].as<int64_t>();
    return r;
}

}  // namespace

// Borrows a pooled connection for one call; a connection that failed is
// dropped and replaced by a fresh one next time.
class PostgresRecordStore::Lease {
public:
    explicit Lease(PostgresRecordStore& store) : m_store(store) {
        std::unique_lock<std::mutex> lock(m_store.m_mutex);
        // With 8 connections, a ninth concurrent call waits here until some ~Lease returns one. A
        // method must not take a second Lease while it holds one, or such calls could wait on each
        // other for good.
        m_store.m_freed.wait(lock, [&] { return !m_store.m_free.empty(); });
        m_conn = std::move(m_store.m_free.back());
        m_store.m_free.pop_back();
    }
    ~Lease() {
        std::lock_guard<std::mutex> lock(m_store.m_mutex);
        // Pushed back even when drop() has left it null, so the pool keeps its number of slots;
        // the next borrower's get() connects again.
        m_store.m_free.push_back(std::move(m_conn));
        m_store.m_freed.notify_one();
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    pqxx::connection& get() {
        if (!m_conn || !m_conn->is_open()) {
            m_conn = m_store.connect();
        }
        return *m_conn;
    }
    void drop() { m_conn.reset(); }

private:
    PostgresRecordStore& m_store;
    std::unique_ptr<pqxx::connection> m_conn;
};

template <typename Fn>
auto withRetryOnce(Fn fn) -> decltype(fn()) {
    // When the handler runs, unwinding has already destroyed the first attempt's transaction, so
    // fn can replace the connection through lease.get().
    try {
        return fn();
    } catch (const pqxx::broken_connection&) {
        return fn();  // the pooled connection had gone; a fresh one is tried once
    }
}

PostgresRecordStore::PostgresRecordStore(const std::string& url, int connections) : m_url(url) {
    try {
        auto first = connect();
        pqxx::work w(*first);
        w.exec(kSchema);
        w.commit();
        // Moving the pointer leaves the connection object in place, so w, which refers to it until
        // the try block ends, stays valid.
        m_free.push_back(std::move(first));
        for (int i = 1; i < connections; ++i) {
            m_free.push_back(connect());
        }
    } catch (const std::exception& e) {
        throw StoreError(std::string("postgresql: ") + e.what());
    }
}

PostgresRecordStore::~PostgresRecordStore() = default;

std::unique_ptr<pqxx::connection> PostgresRecordStore::connect() {
    return std::make_unique<pqxx::connection>(m_url);
}

SubmitResult PostgresRecordStore::submit(const std::string& sn, int type, int64_t record,
                                         int64_t nowMs) {
    Lease lease(*this);
    try {
        return withRetryOnce([&] {
            pqxx::work w(lease.get());
            SubmitResult result;
            const pqxx::result seen = w.exec_params(
                "INSERT INTO submissions(sn, type, record, first_at) VALUES($1, $2, $3, $4)"
                " ON CONFLICT DO NOTHING",
                sn, type, record, nowMs);
            // No inserted row means this score was accepted before; world_best then stays as it
            // is, its accepted count included.
            result.duplicate = seen.affected_rows() == 0;
            if (!result.duplicate) {
                // RETURNING sees the row after the update; the old best comes
                // from the locked row read first.
                const pqxx::result old = w.exec_params(
                    "SELECT best FROM world_best WHERE sn = $1 AND type = $2 FOR UPDATE", sn, type);
                // -1 stands for no stored best, so a first score of 0 is still a new best. FOR
                // UPDATE locks nothing when the row is missing, so two first submissions can both
                // get -1.
                const int64_t before = old.empty() ? -1 : old[0][0].as<int64_t>();
                // The SET expressions all see the row as it was before the update, so set_at is
                // decided on the old best. With 900 stored, a 700 only raises accepted.
                w.exec_params(
                    "INSERT INTO world_best(sn, type, best, set_at, accepted) VALUES($1, $2, $3, "
                    "$4, 1)"
                    " ON CONFLICT(sn, type) DO UPDATE SET"
                    " set_at = CASE WHEN EXCLUDED.best > world_best.best THEN EXCLUDED.set_at"
                    " ELSE world_best.set_at END,"
                    " best = GREATEST(world_best.best, EXCLUDED.best),"
                    " accepted = world_best.accepted + 1",
                    sn, type, record, nowMs);
                result.newBest = record > before;  // confirmed below against the stored best
            }
            // Read for duplicates too, so the answer carries the stored record either way. If
            // first scores 100 and 50 race and 100 commits first, the 50 reads back 100 and loses
            // its newBest.
            const pqxx::result now = w.exec_params(
                "SELECT sn, type, best, set_at, accepted FROM world_best WHERE sn = $1 AND type = "
                "$2",
                sn, type);
            if (!now.empty()) {
                result.record = readRecord(now[0]);
            }
            // A concurrent first submission may have raced the read above.
            result.newBest = result.newBest && result.record.best == record;
            w.commit();
            return result;
        });
    } catch (const std::exception& e) {
        // Done after other failures too, not just a broken connection. The transaction is gone by
        // now, as it must be before its connection is destroyed.
        lease.drop();
        throw StoreError(std::string("postgresql: ") + e.what());
    }
}

std::optional<Record> PostgresRecordStore::get(const std::string& sn, int type) {
    Lease lease(*this);
    try {
        return withRetryOnce([&]() -> std::optional<Record> {
            pqxx::nontransaction n(lease.get());
            const pqxx::result r = n.exec_params(
                "SELECT sn, type, best, set_at, accepted FROM world_best WHERE sn = $1 AND type = "
                "$2",
                sn, type);
            if (r.empty()) {
                return std::nullopt;
            }
            return readRecord(r[0]);
        });
    } catch (const std::exception& e) {
        lease.drop();
        throw StoreError(std::string("postgresql: ") + e.what());
    }
}

std::vector<Record> PostgresRecordStore::top(const std::string& sn, int limit) {
    Lease lease(*this);
    try {
        return withRetryOnce([&] {
            pqxx::nontransaction n(lease.get());
            // Equal scores are ordered by type, so the list does not change between calls: types 7
            // and 3 with the same best come out as 3, 7.
            const pqxx::result r = n.exec_params(
                "SELECT sn, type, best, set_at, accepted FROM world_best WHERE sn = $1"
                " ORDER BY best DESC, type ASC LIMIT $2",
                sn, limit);
            std::vector<Record> rows;
            for (const auto& row : r) {
                rows.push_back(readRecord(row));
            }
            return rows;
        });
    } catch (const std::exception& e) {
        lease.drop();
        throw StoreError(std::string("postgresql: ") + e.what());
    }
}

bool PostgresRecordStore::healthy() {
    try {
        // Taken inside the try, so a failed reconnect also gives false.
        Lease lease(*this);
        pqxx::nontransaction n(lease.get());
        n.exec("SELECT 1");
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace records
