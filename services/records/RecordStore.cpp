// Chooses the backend a --database value names.
#include "services/records/RecordStore.h"

#include "services/records/PostgresRecordStore.h"
#include "services/records/SqliteRecordStore.h"

namespace records {

// Picks the backend by prefix: either PostgreSQL scheme opens that store, and anything else is
// taken as an SQLite path.
std::unique_ptr<RecordStore> openStore(const std::string& database) {
    if (database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0) {
        return std::make_unique<PostgresRecordStore>(database);
    }
    std::string path = database;
    // "sqlite:records.sqlite" becomes "records.sqlite"; a bare "sqlite:" leaves nothing and is
    // refused below.
    if (path.rfind("sqlite:", 0) == 0) {
        path = path.substr(7);
    }
    if (path.empty()) {
        throw StoreError("no database given: use sqlite:PATH or postgresql://...");
    }
    return std::make_unique<SqliteRecordStore>(path);
}

}  // namespace records
