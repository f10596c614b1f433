// The settings store on SQLite.
#include "engine/base/UserDefault.h"

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

#include "engine/base/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Keeps settings in a map that answers the getters, and mirrors each change to an SQLite file. The
// constructor opens the store through open(); a damaged or foreign file is read as far as
// possible, renamed and replaced by a new one filled with the recovered rows. Setters turn their
// value into text and go through store(), which updates the map first and then calls write(). A
// null m_db means memory only, and m_unsaved holds the keys whose write failed, to be retried
// after the next write that works. Folder, lock and problem listener are process-wide and outlive
// any one instance.
UserDefault* s_userDefault = nullptr;
std::string s_dataFolder;  // "" = the default folder
int s_folderLock = -1;     // descriptor holding the data folder's lock, or -1
std::function<void(const std::string&)> s_problemListener;

std::string defaultDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) {
        return std::string(xdg) + "/corvelle";
    }
    const char* home = std::getenv("HOME");
    if (home && *home) {
        return std::string(home) + "/.local/share/corvelle";
    }
    return ".corvelle";
}

// A name beside path that no file has yet: path.<kind>-YYYYMMDD-HHMMSS[-n].
std::string asideName(const std::string& path, const char* kind) {
    // The stamp is exact to the second, so a second file moved aside within the same second finds
    // the name taken and gets "-1", the next "-2". An error from exists() counts as "not there"
    // and ends the loop.
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string base = path + "." + kind + "-" + stamp;
    std::string name = base;
    std::error_code ec;
    for (int n = 1; fs::exists(name, ec); ++n) {
        name = base + "-" + std::to_string(n);
    }
    return name;
}
}  // namespace

UserDefault* UserDefault::getInstance() {
    if (!s_userDefault) {
        // The folder is read at this moment, once per instance; that is why setDataFolder() has to
        // discard an instance that is already open.
        s_userDefault = new UserDefault(getDataFolder());
    }
    return s_userDefault;
}

void UserDefault::destroyInstance() {
    delete s_userDefault;
    s_userDefault = nullptr;
}

void UserDefault::setDataFolder(const std::string& path) {
    // Setting the same folder again keeps the open instance, and with it pointers that callers got
    // from getInstance(). An empty path goes back to the default folder.
    if (path == s_dataFolder) {
        return;
    }
    s_dataFolder = path;
    // An open store belongs to the old folder: everything is on disk already.
    destroyInstance();
}

std::string UserDefault::getDataFolder() {
    return s_dataFolder.empty() ? defaultDataFolder() : s_dataFolder;
}

bool UserDefault::claimDataFolder(std::string* error) {
    // A flock belongs to the open descriptor, so a second claim by this same process would be
    // refused by its own earlier one. Giving that up first makes repeated calls work.
    releaseDataFolder();
    const std::string folder = getDataFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string lockPath = folder + "/settings.lock";
    // O_CLOEXEC keeps a program started by the game from inheriting the descriptor, which would
    // hold the lock on after the game has ended.
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return true;  // no lock file can live here; the store reports what it can do
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved before close(), which may overwrite errno.
        const int cause = errno;
        ::close(fd);
        if (cause == EWOULDBLOCK) {
            if (error) {
                *error = "another copy of the game is already running on the data folder " +
                         folder + "; close it first (one game per data folder)";
            }
            return false;
        }
        return true;  // the file system cannot lock: nothing to compare with
    }
    // The descriptor stays open on purpose: the lock lasts as long as it does. The kernel closes
    // it when the process ends, even by a crash, so a leftover settings.lock file does not block
    // the next start.
    s_folderLock = fd;
    return true;
}

void UserDefault::releaseDataFolder() {
    if (s_folderLock >= 0) {
        ::close(s_folderLock);
        s_folderLock = -1;
    }
}

void UserDefault::setProblemListener(std::function<void(const std::string&)> listener) {
    s_problemListener = std::move(listener);
    // A store opened before the listener was set may have failed already; its problem is replayed
    // here because reportProblem() will not repeat it.
    if (s_problemListener && s_userDefault && !s_userDefault->m_problem.empty()) {
        s_problemListener(s_userDefault->m_problem);
    }
}

UserDefault::UserDefault(const std::string& folder) {
    // Under a file-size limit a write past it would kill the game by signal;
    // ignored, the write fails and the store reports it.
    struct sigaction current {};
    // Replaced only while the default action is in place, so a handler installed elsewhere in the
    // process stays.
    if (sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
        signal(SIGXFSZ, SIG_IGN);
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    m_path = folder + "/" + kFileName;
    // Something other than a file in the store's place (a folder, say) is
    // moved aside so the player's progress has a file again.
    if (fs::exists(fs::symlink_status(m_path, ec)) && !fs::is_regular_file(m_path, ec)) {
        // symlink_status() does not follow links, so a dangling link counts as present and is
        // moved, while a link to a regular file passes the test and stays in use. If the move
        // fails, open() meets the same obstacle and its error is the one reported.
        keepAside("damaged", "not a file");
    }
    std::string error;
    const Opened opened = open(&error);
    if (opened == Opened::Ok) {
        return;
    }
    // The handle must be gone before the file is read by other means or renamed. close() leaves
    // m_values alone, so rows that open() loaded before it failed are still there for
    // readWhatCan() to add to.
    close();
    if (opened == Opened::Damaged || opened == Opened::Foreign) {
        // Whatever can still be read goes into the new store; the old file
        // is kept as it is for inspection.
        readWhatCan();
        std::unordered_map<std::string, std::string> recovered;
        // Taken out of m_values because the second open() clears that map.
        recovered.swap(m_values);
        const char* kind = opened == Opened::Damaged ? "damaged" : "foreign";
        if (keepAside(kind, error)) {
            std::string again;
            if (open(&again) == Opened::Ok) {
                // One transaction for all recovered rows: with full sync, each row on its own
                // would cost a separate commit to disk, and a crash midway would leave a partly
                // filled store.
                sqlite3_exec(m_db, "BEGIN;", nullptr, nullptr, nullptr);
                for (const auto& [key, value] : recovered) {
                    m_values[key] = value;
                    write(key, &value);
                }
                sqlite3_exec(m_db, "COMMIT;", nullptr, nullptr, nullptr);
                if (!recovered.empty()) {
                    ENGINE_LOG_INFO("settings", "%zu setting(s) recovered into %s",
                                    recovered.size(), m_path.c_str());
                }
                return;
            }
            // Leaves m_db null, which is what makes store() and isPersistent() treat this instance
            // as memory only.
            close();
            error = again;
        }
        // Reached when the old file could not be moved or the new one could not be opened: the
        // recovered settings still serve the getters for this run.
        m_values = std::move(recovered);
    } else {
        // Unusable says nothing against the content (a read-only file, a lock held elsewhere), so
        // the file stays in place and its values are read without write access.
        readWhatCan();
    }
    reportProblem("your progress cannot be saved: the settings store " + m_path +
                  " cannot be written (" + error + ")");
}

UserDefault::~UserDefault() {
    close();
}

namespace {
// Expects a primary result code. Callers mask with 0xff because extended codes carry detail in the
// higher bits: 267 & 0xff is 11, SQLITE_CORRUPT.
bool isDamageCode(int code) {
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

enum class Layout { Missing, Own, Other };

// Whether the settings table is the store's own (columns exactly key, value).
Layout settingsLayout(sqlite3* db) {
    sqlite3_stmt* info = nullptr;
    std::string columns;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(settings);", -1, &info, nullptr) == SQLITE_OK) {
        while (sqlite3_step(info) == SQLITE_ROW) {
            // Column 1 of table_info is the column name. Names are joined in table order, each
            // with a comma, so a table with key, value and a third column gives a longer string
            // than "key,value," and counts as Other.
            const unsigned char* name = sqlite3_column_text(info, 1);
            columns += std::string(name ? reinterpret_cast<const char*>(name) : "") + ",";
        }
    }
    sqlite3_finalize(info);
    // A query that fails also leaves the string empty and so reads as Missing, not as a foreign
    // layout.
    return columns.empty()           ? Layout::Missing
           : columns == "key,value," ? Layout::Own
                                     : Layout::Other;
}

// Reads the settings rows of db into values (existing keys kept), from both
// ends: a damaged page in the middle stops one scan, not the other. True
// when a scan read the whole table.
bool scanRows(sqlite3* db, std::unordered_map<std::string, std::string>& values) {
    // For another layout the first two columns, whatever their names, are taken as key and value.
    const std::string columns = settingsLayout(db) == Layout::Own ? "key, value" : "*";
    bool complete = false;
    for (const char* order : {"ASC", "DESC"}) {
        const std::string sql =
            "SELECT " + columns + " FROM settings ORDER BY rowid " + order + ";";
        sqlite3_stmt* rows = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &rows, nullptr) != SQLITE_OK) {
            sqlite3_finalize(rows);
            return false;
        }
        int rc;
        // A table with a single column leaves the loop with rc still SQLITE_ROW, so the scan does
        // not count as complete.
        while ((rc = sqlite3_step(rows)) == SQLITE_ROW && sqlite3_column_count(rows) >= 2) {
            const unsigned char* k = sqlite3_column_text(rows, 0);
            const unsigned char* v = sqlite3_column_text(rows, 1);
            if (k && v) {
                // emplace() leaves a key that is already present untouched, so the second scan, or
                // a later and weaker reading attempt, adds missing keys without replacing earlier
                // finds.
                values.emplace(reinterpret_cast<const char*>(k), reinterpret_cast<const char*>(v));
            }
        }
        sqlite3_finalize(rows);
        if (rc == SQLITE_DONE) {
            complete = true;
            break;
        }
    }
    return complete;
}

}  // namespace

// Goes from reading to writing: integrity, layout, setup, load, then the write statements. On any
// result but Ok the handle and statements may still be open, and the caller has to call close().
// Values loaded before a failure stay in m_values.
UserDefault::Opened UserDefault::open(std::string* error) {
    m_values.clear();
    // SQLite usually hands back a handle even when opening fails; it carries the error text and
    // still needs closing.
    if (sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        *error = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        return Opened::Unusable;
    }
    // Another process writing: wait a little, never long enough to stall the game.
    sqlite3_busy_timeout(m_db, 250);
    // Checked before anything is written, so a file that is not ours stays as it was.
    sqlite3_stmt* check = nullptr;
    // sqlite3_open_v2 may succeed without having read the file, so this check is also where a file
    // that is no database shows up, as SQLITE_NOTADB. A sound database answers with the single row
    // "ok".
    if (sqlite3_prepare_v2(m_db, "PRAGMA quick_check;", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(check, 0);
        if (!(text && std::string(reinterpret_cast<const char*>(text)) == "ok")) {
            // The first finding is enough for the log.
            *error = text ? reinterpret_cast<const char*>(text) : "integrity check failed";
            *error = error->substr(0, error->find('\n'));
            sqlite3_finalize(check);
            return Opened::Damaged;
        }
    } else {
        *error = sqlite3_errmsg(m_db);
        // Read before the statement is finalized, while the code still belongs to the failed
        // check.
        const int code = sqlite3_errcode(m_db) & 0xff;
        sqlite3_finalize(check);
        return isDamageCode(code) ? Opened::Damaged : Opened::Unusable;
    }
    sqlite3_finalize(check);
    // Missing passes: that is a new, empty store, and the setup below creates the table.
    if (settingsLayout(m_db) == Layout::Other) {
        *error = "its settings table has another layout";
        return Opened::Foreign;
    }
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);";
    char* message = nullptr;
    // sqlite3_exec stops at the first statement that fails. The setup can run at each start, since
    // the table is created only if absent.
    if (sqlite3_exec(m_db, setup, nullptr, nullptr, &message) != SQLITE_OK) {
        *error = message ? message : sqlite3_errmsg(m_db);
        sqlite3_free(message);
        return isDamageCode(sqlite3_errcode(m_db) & 0xff) ? Opened::Damaged : Opened::Unusable;
    }

    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(m_db, "SELECT key, value FROM settings;", -1, &all, nullptr) !=
        SQLITE_OK) {
        *error = sqlite3_errmsg(m_db);
        return Opened::Unusable;
    }
    int rc;
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(all, 0);
        const unsigned char* v = sqlite3_column_text(all, 1);
        if (k && v) {
            m_values[reinterpret_cast<const char*>(k)] = reinterpret_cast<const char*>(v);
        }
    }
    sqlite3_finalize(all);
    // A scan that ends with anything but SQLITE_DONE was cut short, so the map may lack rows and
    // must not pass for the full store.
    if (rc != SQLITE_DONE) {
        *error = sqlite3_errmsg(m_db);
        return isDamageCode(rc & 0xff) ? Opened::Damaged : Opened::Unusable;
    }
    // SQLite falls back to read-only access without an error when the file is write-protected.
    // Testing after the load lets the player's values be used even though no change can be saved.
    if (sqlite3_db_readonly(m_db, "main") == 1) {
        *error = "the file is read-only";
        return Opened::Unusable;  // the values read stay
    }
    // Prepared once and reused by each write(). Parameter 1 is the key in both statements, which
    // lets write() bind it before it looks at the value.
    if (sqlite3_prepare_v2(m_db, "INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2);", -1,
                           &m_upsert, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(m_db, "DELETE FROM settings WHERE key = ?1;", -1, &m_delete, nullptr) !=
            SQLITE_OK) {
        *error = sqlite3_errmsg(m_db);
        return Opened::Unusable;
    }
    return Opened::Ok;
}

void UserDefault::close() {
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // ones. Finalizing null does nothing, and the pointers are reset, so close() may run after a
    // half-finished open() or twice in a row.
    sqlite3_finalize(m_upsert);
    sqlite3_finalize(m_delete);
    m_upsert = nullptr;
    m_delete = nullptr;
    if (m_db) {
        sqlite3_close(m_db);
    }
    m_db = nullptr;
}

// Tries ordinary read-only access, then immutable access, then a patched copy in memory, and stops
// at the first complete scan. Rows from an incomplete attempt stay in m_values and the next
// attempt fills the gaps.
void UserDefault::readWhatCan() {
    std::error_code ec;
    if (!fs::is_regular_file(m_path, ec)) {
        return;
    }
    // Read-only first; "immutable" reads a file whose folder allows no lock
    // or log files.
    for (const std::string& uri :
         {"file:" + m_path + "?mode=ro", "file:" + m_path + "?immutable=1"}) {
        sqlite3* db = nullptr;
        const bool opened =
            sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
            SQLITE_OK;
        const bool complete = opened && scanRows(db, m_values);
        // Needed after a failed open too, since that can leave a handle; null is accepted.
        sqlite3_close(db);
        if (complete) {
            return;
        }
    }
    // Damaged: a copy in memory whose header claims no more pages than the
    // file holds (a cut file is otherwise refused whole) and no log.
    std::ifstream in(m_path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 512 bytes is the smallest page SQLite uses, so past this test the header offsets used below
    // exist.
    if (bytes.size() < 512 || bytes.compare(0, 16, std::string("SQLite format 3\0", 16)) != 0) {
        return;
    }
    const auto* header = reinterpret_cast<const unsigned char*>(bytes.data());
    // Big-endian, two bytes: 0x10 0x00 gives 4096. The format writes 65536 as 1, because it does
    // not fit in 16 bits.
    unsigned pageSize = (header[16] << 8) | header[17];
    if (pageSize == 1) {
        pageSize = 65536;
    }
    if (pageSize < 512) {
        return;
    }
    // Whole pages only: a file cut to 10000 bytes with 4096-byte pages counts as 2. The loop
    // stores that big-endian at offset 28, the header's page count, as 0 0 0 2.
    const uint32_t pages = static_cast<uint32_t>(bytes.size() / pageSize);
    for (int i = 0; i < 4; ++i) {
        bytes[28 + i] = static_cast<char>(pages >> (24 - 8 * i));
    }
    bytes[18] = bytes[19] = 1;  // no write-ahead log for the copy
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        // Has to come from SQLite's allocator: FREEONCLOSE hands the buffer to SQLite, which frees
        // it at close or when sqlite3_deserialize fails. Hence there is no free here on either
        // path.
        auto* image = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
        if (image) {
            std::memcpy(image, bytes.data(), bytes.size());
            if (sqlite3_deserialize(db, "main", image, bytes.size(), bytes.size(),
                                    SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) ==
                SQLITE_OK) {
                // The result is not needed: this is the last attempt, and whatever rows it adds
                // are kept.
                scanRows(db, m_values);
            }
        }
    }
    sqlite3_close(db);
}

bool UserDefault::keepAside(const char* kind, const std::string& reason) {
    std::string aside = asideName(m_path, kind);
    std::error_code ec;
    // The main file moves first; if that fails, nothing has changed on disk and the caller carries
    // on in memory.
    fs::rename(m_path, aside, ec);
    if (ec) {
        ENGINE_LOG_ERROR("settings", "store %s is %s (%s) and cannot be moved aside: %s",
                         m_path.c_str(), kind, reason.c_str(), ec.message().c_str());
        return false;
    }
    // The log and index belong to the old file: they travel with it.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(m_path + suffix, ignored)) {
            // Left behind, an old log would lie beside the new store under the very name SQLite
            // looks for. A failure here does not undo the move of the main file.
            fs::rename(m_path + suffix, aside + suffix, ignored);
        }
    }
    ENGINE_LOG_WARN("settings", "store %s is %s (%s); kept as %s", m_path.c_str(), kind,
                    reason.c_str(), aside.c_str());
    return true;
}

void UserDefault::reportProblem(const std::string& problem) {
    // One report per outage: store() empties m_problem once all pending changes are written, and
    // the next failure is then reported again.
    if (!m_problem.empty()) {
        return;  // told already; it stands until the store is persistent again
    }
    m_problem = problem;
    ENGINE_LOG_ERROR("settings", "%s; settings last only until exit", problem.c_str());
    if (s_problemListener) {
        // During construction s_userDefault is not assigned yet, so a listener should work from
        // the text it is given and not call getInstance().
        s_problemListener(problem);
    }
}

// The pointer refers into m_values and holds until that key is erased; a later set of the same key
// changes the text behind it.
const std::string* UserDefault::lookup(const std::string& key) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
}

// A null value deletes the key; deleting one that is not in the table also counts as done. Needs
// an open store with both statements prepared. Does not touch m_values or m_unsaved, which are the
// caller's to keep in step.
bool UserDefault::write(const std::string& key, const std::string* value) {
    sqlite3_stmt* statement = value ? m_upsert : m_delete;
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (value) {
        sqlite3_bind_text(statement, 2, value->data(), static_cast<int>(value->size()),
                          SQLITE_TRANSIENT);
    }
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    if (!done) {
        ENGINE_LOG_ERROR("settings", "could not save \"%s\": %s", key.c_str(),
                         sqlite3_errmsg(m_db));
    }
    // A stepped statement must be reset before it can be bound and run again; clearing the
    // bindings lets go of the copies SQLITE_TRANSIENT made.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return done;
}

// The map changes before the file, so getters return the new value even when the write fails or
// the store is memory only.
void UserDefault::store(const std::string& key, const std::string* value) {
    if (value) {
        m_values[key] = *value;
    } else {
        m_values.erase(key);
    }
    if (!m_db) {
        return;
    }
    if (write(key, value)) {
        m_unsaved.erase(key);
    } else {
        m_unsaved.insert(key);
        // Fail fast from now on: a store that cannot be written must not
        // stall every later set.
        sqlite3_busy_timeout(m_db, 0);
        reportProblem("your progress cannot be saved: writing the settings store " + m_path +
                      " failed (" + sqlite3_errmsg(m_db) + ")");
        return;
    }
    // A write that works again makes good the changes that did not.
    while (!m_unsaved.empty()) {
        // A copy, since erase() below destroys the set's own string.
        const std::string pending = *m_unsaved.begin();
        // The retry writes the value as it is now, not the one that failed: if a=1 and a=2 both
        // failed and b=3 succeeds, a is written once, as 2. A key deleted meanwhile gives null and
        // is deleted in the file.
        const std::string* current = lookup(pending);
        if (!write(pending, current)) {
            // The remaining keys stay in m_unsaved and the problem stays standing until a later
            // set gets through them all.
            return;
        }
        m_unsaved.erase(pending);
    }
    // Reached with no change pending, so the normal lock wait returns and a new failure can be
    // reported.
    if (!m_problem.empty()) {
        sqlite3_busy_timeout(m_db, 250);
        ENGINE_LOG_INFO("settings", "store %s is saving again", m_path.c_str());
        m_problem.clear();
    }
}

bool UserDefault::hasKey(const std::string& key) const {
    return lookup(key) != nullptr;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    const std::string* v = lookup(key);
    if (!v) {
        return defaultValue;
    }
    // "1" and "0" let a value stored as an integer read as a bool; other text, such as "2", gives
    // the default.
    if (*v == "true" || *v == "1") {
        return true;
    }
    if (*v == "false" || *v == "0") {
        return false;
    }
    return defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    const std::string* v = lookup(key);
    if (!v || v->empty()) {
        return defaultValue;
    }
    // strtoll reports overflow through errno and does not clear it on success, so an old error
    // would otherwise look like a new one.
    errno = 0;
    char* end = nullptr;
    long long n = std::strtoll(v->c_str(), &end, 10);
    // Text after the digits is accepted, so a stored "3.7" reads as 3.
    if (errno != 0 || end == v->c_str()) {
        // A stored float or bool still reads as a number.
        if (*v == "true") {
            return 1;
        }
        if (*v == "false") {
            return 0;
        }
        return defaultValue;
    }
    // A number that fits long long but not int, such as 3000000000, gives the default instead of a
    // wrapped value.
    if (n > INT32_MAX || n < INT32_MIN) {
        return defaultValue;
    }
    return static_cast<int>(n);
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    const double d = getDoubleForKey(key, defaultValue);
    // A stored double beyond float's range reads as the default instead of
    // an undefined conversion; infinities and NaN stay what they are.
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) {
        return defaultValue;
    }
    return static_cast<float>(d);
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    const std::string* v = lookup(key);
    if (!v || v->empty()) {
        return defaultValue;
    }
    char* end = nullptr;
    double d = std::strtod(v->c_str(), &end);
    // With no number at the start, as in "true", end stays at the beginning and the default is
    // returned.
    return end == v->c_str() ? defaultValue : d;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    const std::string* v = lookup(key);
    return v ? *v : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    const std::string text = value ? "true" : "false";
    store(key, &text);
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    const std::string text = std::to_string(value);
    store(key, &text);
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    char buf[32];
    // Nine significant digits bring any finite float back exactly: 0.1f is stored as
    // "0.100000001".
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
    const std::string text = buf;
    store(key, &text);
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
    char buf[40];
    // A double needs 17 significant digits for the same exact round trip.
    std::snprintf(buf, sizeof buf, "%.17g", value);
    const std::string text = buf;
    store(key, &text);
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    // Stored as given, with no type mark, so a string "42" also reads as the integer 42.
    store(key, &value);
}

void UserDefault::deleteValueForKey(const std::string& key) {
    store(key, nullptr);
}

}  // namespace engine
