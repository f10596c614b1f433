// SQLite record store: schema, the batched writer and pooled readers.
#include "services/records/SqliteRecordStore.h"

#include <sqlite3.h>

#include <chrono>
#include <unordered_map>

namespace records {
namespace {

// Submissions, reads and log copying run on separate SQLite connections, so they meet only inside
// the database. A submitting thread puts a pointer to its request on a shared queue and sleeps;
// the writer thread takes what has gathered, runs it as one transaction and wakes the callers
// after the commit. Reads borrow a connection from a fixed pool and hand it back when the query
// ends. One mutex guards the queue and the stop flag, another the free readers. Threads start
// after every connection is open and are joined before any is closed.
constexpr int kReaders = 8;
// Caps one transaction: with 600 submissions waiting, the writer commits 512, then the other 88
// along with whatever arrived meanwhile.
constexpr size_t kMostPerBatch = 512;
constexpr int kCheckpointEveryMs = 250;

const char* const kSeen =
    "INSERT INTO submissions(sn, type, record, first_at) VALUES(?1, ?2, ?3, ?4)"
    " ON CONFLICT DO NOTHING";
const char* const kBest = "SELECT best FROM world_best WHERE sn = ?1 AND type = ?2";
// An equal or lower score leaves `best` and `set_at` alone but still counts in `accepted`. From
// best 500 set at 1000, a 700 at 2000 gives 700, 2000, accepted 2; a 600 at 3000 then gives 700,
// 2000, accepted 3. The right-hand sides all read the old row, so the order of the assignments
// doesn't matter.
const char* const kRaise =
    "INSERT INTO world_best(sn, type, best, set_at, accepted)"
    " VALUES(?1, ?2, ?3, ?4, 1) ON CONFLICT(sn, type) DO UPDATE SET"
    " set_at = CASE WHEN excluded.best > best THEN excluded.set_at ELSE set_at END,"
    " best = MAX(best, excluded.best), accepted = accepted + 1";
const char* const kRecord =
    "SELECT sn, type, best, set_at, accepted FROM world_best WHERE sn = ?1 AND type = ?2";
// Ties on `best` are broken by `type`, which is unique within one sn, so the order is the same on
// each call.
const char* const kTop =
    "SELECT sn, type, best, set_at, accepted FROM world_best WHERE sn = ?1"
    " ORDER BY best DESC, type ASC LIMIT ?2";
const char* const kCount = "SELECT count(*) FROM world_best";

const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS world_best("
    " sn TEXT NOT NULL, type INTEGER NOT NULL, best INTEGER NOT NULL,"
    " set_at INTEGER NOT NULL, accepted INTEGER NOT NULL, PRIMARY KEY(sn, type));"
    "CREATE TABLE IF NOT EXISTS submissions("
    " sn TEXT NOT NULL, type INTEGER NOT NULL, record INTEGER NOT NULL,"
    " first_at INTEGER NOT NULL, PRIMARY KEY(sn, type, record));";

// SQLITE_ROW and SQLITE_DONE are the normal answers of a step, not errors, so they pass along with
// SQLITE_OK.
void check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        throw StoreError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
    }
}

void exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        // The text is copied first because `error` belongs to SQLite and is freed before the
        // throw.
        std::string message = error ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        throw StoreError(std::string("sqlite: ") + message);
    }
}

sqlite3* openConnection(const std::string& path, int flags) {
    sqlite3* db = nullptr;
    // NOMUTEX drops SQLite's own lock on the connection, so two threads must not use one at the
    // same time. The writer and checkpoint threads each keep their own, and a reader is lent to
    // one query at a time.
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        // A failed open can still hand back a handle, which has to be closed; its message must be
        // read before that.
        sqlite3_close(db);
        throw StoreError("cannot open " + path + ": " + message);
    }
    // Waits up to 5 seconds for another connection's lock before a call fails as busy.
    sqlite3_busy_timeout(db, 5000);
    return db;
}

}  // namespace

// One connection and its prepared statements, prepared once on first use and
// reused: preparing four statements per submission cost more than running them.
struct SqliteRecordStore::Connection {
    sqlite3* db = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> prepared;  // keyed by the SQL text's address

    explicit Connection(sqlite3* handle) : db(handle) {}
    ~Connection() {
        // Statements go first: sqlite3_close refuses to close a connection that still has
        // unfinalized ones.
        for (auto& entry : prepared) {
            sqlite3_finalize(entry.second);
        }
        sqlite3_close(db);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Looks up by pointer, not by text, so callers must pass the k... constants above; a string
    // built at run time would miss the cache, or hit a wrong entry if its address were reused.
    sqlite3_stmt* statement(const char* sql) {
        auto it = prepared.find(sql);
        if (it != prepared.end()) {
            return it->second;
        }
        sqlite3_stmt* stmt = nullptr;
        check(sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr), db,
              "prepare");
        prepared.emplace(sql, stmt);
        return stmt;
    }
};

namespace {

// A cached statement in use; reset and unbound again when the use ends.
class Statement {
public:
    // Borrows the connection's one cached statement for this SQL, so two Statement objects for the
    // same SQL must not be alive on one connection together: they would share bindings and
    // position.
    Statement(SqliteRecordStore::Connection& c, const char* sql)
        : m_db(c.db), m_stmt(c.statement(sql)) {}
    ~Statement() {
        // A SELECT left before its last row, as in get(), keeps its read snapshot open until
        // reset, and an open snapshot holds back the checkpoint.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& bind(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so `v` needn't outlive the call.
        // Parameters count from 1, while result columns count from 0.
        sqlite3_bind_text(m_stmt, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int i, int64_t v) {
        sqlite3_bind_int64(m_stmt, i, v);
        return *this;
    }
    bool step() {
        const int rc = sqlite3_step(m_stmt);
        check(rc, m_db, "step");
        return rc == SQLITE_ROW;
    }
    int64_t column(int i) { return sqlite3_column_int64(m_stmt, i); }
    std::string text(int i) {
        const auto* p = sqlite3_column_text(m_stmt, i);
        // A NULL column gives a null pointer, which std::string must not be built from. The bytes
        // are copied because the next step or reset invalidates them.
        return p ? reinterpret_cast<const char*>(p) : "";
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt;
};

// Relies on the column order shared by kRecord and kTop; change all three together.
Record readRecord(Statement& s) {
    Record r;
    r.sn = s.text(0);
    r.type = static_cast<int>(s.column(1));
    r.best = s.column(2);
    r.setAtMs = s.column(3);
    r.accepted = s.column(4);
    return r;
}

}  // namespace

SqliteRecordStore::SqliteRecordStore(const std::string& path) : m_path(path) {
    // The writer opens first because it alone may create the file; the read-only connections below
    // need the file to exist.
    m_writer = std::make_unique<Connection>(
        openConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE));
    // Checkpoints run on a thread of their own, so a batch's commit never
    // waits for the log to be copied into the database file.
    exec(m_writer->db,
         "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA wal_autocheckpoint=0;");
    exec(m_writer->db, kSchema);
    m_checkpointer = std::make_unique<Connection>(openConnection(path, SQLITE_OPEN_READWRITE));
    // m_allReaders owns the connections and m_freeReaders only points at them, so lending one out
    // never moves ownership.
    for (int i = 0; i < kReaders; ++i) {
        m_allReaders.push_back(
            std::make_unique<Connection>(openConnection(path, SQLITE_OPEN_READONLY)));
        m_freeReaders.push_back(m_allReaders.back().get());
    }
    // Started last, since both loops use the connections and the schema straight away.
    m_writerThread = std::thread([this] { writerLoop(); });
    m_checkpointThread = std::thread([this] { checkpointLoop(); });
}

SqliteRecordStore::~SqliteRecordStore() {
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        // Set under the queue mutex, so a thread can't test the flag, miss the change and then
        // sleep through the notification.
        m_stopping = true;
    }
    m_queueWake.notify_all();
    m_checkpointWake.notify_all();
    // The writer empties the queue before it returns, so submissions already accepted still get
    // their answer.
    m_writerThread.join();
    m_checkpointThread.join();
}

SubmitResult SqliteRecordStore::submit(const std::string& sn, int type, int64_t record,
                                       int64_t nowMs) {
    // Lives on this caller's stack while the queue holds a bare pointer to it. That works because
    // result.get() below doesn't return until the writer has fulfilled the promise.
    Pending p;
    p.sn = sn;
    p.type = type;
    p.record = record;
    p.nowMs = nowMs;
    std::future<SubmitResult> result = p.done.get_future();
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        // Tested under the same lock as the push: a submission queued after the writer had left
        // would wait forever.
        if (m_stopping) {
            throw StoreError("the store is closing");
        }
        m_queue.push_back(&p);
    }
    m_queueWake.notify_one();
    return result.get();  // rethrows the batch's StoreError
}

void SqliteRecordStore::writerLoop() {
    std::vector<Pending*> batch;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_queueMutex);
            // Wakes for work or for stopping. While one batch is being committed new submissions
            // pile up here, and that is what forms the next batch.
            m_queueWake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty()) {
                return;  // stopping, nothing left
            }
            // Taken in arrival order, so of two identical submissions in one batch the later is
            // the duplicate.
            while (!m_queue.empty() && batch.size() < kMostPerBatch) {
                batch.push_back(m_queue.front());
                m_queue.pop_front();
            }
        }
        commitBatch(batch);
        // The callers may have returned by now and their Pending objects be gone, so these
        // pointers must not be kept.
        batch.clear();
    }
}

void SqliteRecordStore::checkpointLoop() {
    std::unique_lock<std::mutex> lock(m_queueMutex);
    while (!m_stopping) {
        m_checkpointWake.wait_for(lock, std::chrono::milliseconds(kCheckpointEveryMs));
        // Released during the checkpoint, or submit() and the writer would wait for the file copy.
        lock.unlock();
        // A passive checkpoint copies what no reader still needs and never blocks
        // the writer; a busy database is simply tried again next time.
        sqlite3_wal_checkpoint_v2(m_checkpointer->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                  nullptr);
        lock.lock();
    }
}

void SqliteRecordStore::commitBatch(std::vector<Pending*>& batch) {
    std::vector<SubmitResult> results;
    results.reserve(batch.size());
    try {
        // Takes the write lock at the start, so the reads and writes in apply() see one state and
        // needn't upgrade from a read lock halfway.
        exec(m_writer->db, "BEGIN IMMEDIATE");
        try {
            for (Pending* p : batch) {
                // Results are held back until COMMIT succeeds; no caller hears of a success that
                // could still be rolled back.
                results.push_back(apply(*p));
            }
            exec(m_writer->db, "COMMIT");
        } catch (...) {
            // Calls SQLite directly and ignores the result, because exec() could throw and replace
            // the error that caused the rollback.
            sqlite3_exec(m_writer->db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    } catch (...) {
        // The batch stands or falls as a whole: one failing submission fails all its neighbours.
        for (Pending* p : batch) {
            p->done.set_exception(std::current_exception());
        }
        return;
    }
    for (size_t i = 0; i < batch.size(); ++i) {
        batch[i]->done.set_value(results[i]);
    }
}

// Runs inside commitBatch's transaction, on the writer thread.
SubmitResult SqliteRecordStore::apply(const Pending& p) {
    SubmitResult result;
    {
        Statement seen(*m_writer, kSeen);
        seen.bind(1, p.sn).bind(2, int64_t(p.type)).bind(3, p.record).bind(4, p.nowMs).step();
        // The insert itself is the test: a row with the same sn, type and record makes it change
        // nothing. The time isn't part of the key, so the same score sent a day later is still a
        // duplicate. Must be read before another write on this connection.
        result.duplicate = sqlite3_changes(m_writer->db) == 0;
    }
    // Lies below the lowest score checkSubmission accepts, so a first score of 0 counts as a new
    // best.
    int64_t before = -1;
    {
        Statement old(*m_writer, kBest);
        old.bind(1, p.sn).bind(2, int64_t(p.type));
        if (old.step()) {
            before = old.column(0);
        }
    }
    if (!result.duplicate) {
        Statement up(*m_writer, kRaise);
        up.bind(1, p.sn).bind(2, int64_t(p.type)).bind(3, p.record).bind(4, p.nowMs).step();
        result.newBest = p.record > before;
    }
    // Read back on the writer's connection, which sees its own uncommitted update. A duplicate
    // finds the row its first submission made.
    Statement now(*m_writer, kRecord);
    now.bind(1, p.sn).bind(2, int64_t(p.type));
    if (now.step()) {
        result.record = readRecord(now);
    }
    return result;
}

SqliteRecordStore::Connection* SqliteRecordStore::takeReader() {
    std::unique_lock<std::mutex> lock(m_readersMutex);
    // With all eight readers lent out, the caller blocks here until one comes back.
    m_readerFree.wait(lock, [this] { return !m_freeReaders.empty(); });
    Connection* c = m_freeReaders.back();
    m_freeReaders.pop_back();
    return c;
}

void SqliteRecordStore::giveBackReader(Connection* c) {
    {
        std::lock_guard<std::mutex> lock(m_readersMutex);
        m_freeReaders.push_back(c);
    }
    m_readerFree.notify_one();
}

// Borrows a read connection for one query; declared before the query's
// statements, so they are reset before the connection goes back.
class SqliteRecordStore::ReaderLease {
public:
    explicit ReaderLease(SqliteRecordStore& store) : m_store(store), m_c(store.takeReader()) {}
    ~ReaderLease() { m_store.giveBackReader(m_c); }
    ReaderLease(const ReaderLease&) = delete;
    ReaderLease& operator=(const ReaderLease&) = delete;
    Connection& get() const { return *m_c; }

private:
    SqliteRecordStore& m_store;
    Connection* m_c;
};

std::optional<Record> SqliteRecordStore::get(const std::string& sn, int type) {
    ReaderLease reader(*this);
    Statement s(reader.get(), kRecord);
    s.bind(1, sn).bind(2, int64_t(type));
    if (s.step()) {
        return readRecord(s);
    }
    return std::nullopt;
}

std::vector<Record> SqliteRecordStore::top(const std::string& sn, int limit) {
    ReaderLease reader(*this);
    Statement s(reader.get(), kTop);
    s.bind(1, sn).bind(2, int64_t(limit));
    std::vector<Record> rows;
    while (s.step()) {
        rows.push_back(readRecord(s));
    }
    return rows;
}

bool SqliteRecordStore::healthy() {
    try {
        ReaderLease reader(*this);
        Statement s(reader.get(), kCount);
        // count(*) yields one row even for an empty table, so trouble shows up as a StoreError
        // rather than as a missing row.
        return s.step();
    } catch (const StoreError&) {
        return false;
    }
}

}  // namespace records
