// Where the world-best records live: one best score per (application, record
// identifier), when it was set and how many distinct submissions were
// accepted. Two backends share this interface: SQLite in the service's data
// folder (the default) and PostgreSQL for several servers sharing one
// database. Every method is safe to call from many threads at once.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace records {

struct Record {
    std::string sn;        // application identifier
    int type = 0;          // record identifier (a song's record ID)
    int64_t best = 0;      // best score accepted
    int64_t setAtMs = 0;   // when the best was set, Unix time in milliseconds
    int64_t accepted = 0;  // distinct submissions accepted (a replayed one counts once)
};

struct SubmitResult {
    Record record;           // the stored state after the submission
    bool newBest = false;    // this submission raised (or first set) the best
    bool duplicate = false;  // the same score for this record was accepted before
};

// Raised when the backing store cannot be read or written; the service
// answers 503 and writes nothing.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RecordStore {
public:
    virtual ~RecordStore() = default;
    // Applies one checked submission atomically: the best only ever rises, a
    // score already accepted for this record changes nothing and is counted once.
    // Returns once the change is durable.
    virtual SubmitResult submit(const std::string& sn, int type, int64_t record, int64_t nowMs) = 0;
    virtual std::optional<Record> get(const std::string& sn, int type) = 0;
    // The application's records, best first, at most `limit`.
    virtual std::vector<Record> top(const std::string& sn, int limit) = 0;
    // True when the store answers a trivial query.
    virtual bool healthy() = 0;
};

// Opens the store a --database value names: "sqlite:PATH" or a bare path for
// SQLite, "postgresql://..." or "postgres://..." for PostgreSQL. Throws
// StoreError with a message naming the problem.
std::unique_ptr<RecordStore> openStore(const std::string& database);

}  // namespace records
