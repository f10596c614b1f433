// The settings store on SQLite.
#include "engine/base/UserDefault.h"

#include <sqlite3.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/base/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
UserDefault* s_userDefault = nullptr;
std::string s_dataFolder;  // "" = the default folder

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

// A name beside path that no file has yet: path.damaged-YYYYMMDD-HHMMSS[-n].
std::string asideName(const std::string& path) {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string base = path + ".damaged-" + stamp;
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
        s_userDefault = new UserDefault(getDataFolder());
    }
    return s_userDefault;
}

void UserDefault::destroyInstance() {
    delete s_userDefault;
    s_userDefault = nullptr;
}

void UserDefault::setDataFolder(const std::string& path) {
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

UserDefault::UserDefault(const std::string& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    _path = folder + "/" + kFileName;
    std::string error;
    bool damaged = false;
    if (open(&error, &damaged)) {
        return;
    }
    close();
    // SQLite reads the file and finds it damaged: keep it for inspection, start over.
    // (Any other failure, such as a locked or unreadable file, leaves the file alone.)
    if (damaged && fs::exists(_path, ec)) {
        keepDamagedFileAside(error);
        if (open(&error, &damaged)) {
            return;
        }
        close();
    }
    ENGINE_LOG_ERROR("settings", "store %s cannot be opened (%s); settings last only until exit",
                     _path.c_str(), error.c_str());
    _values.clear();
}

UserDefault::~UserDefault() {
    close();
}

namespace {
bool isDamageCode(int code) {
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}
}  // namespace

bool UserDefault::open(std::string* error, bool* damaged) {
    *damaged = false;
    _values.clear();
    if (sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        *error = _db ? sqlite3_errmsg(_db) : "out of memory";
        return false;
    }
    sqlite3_busy_timeout(_db, 2000);
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);";
    char* message = nullptr;
    if (sqlite3_exec(_db, setup, nullptr, nullptr, &message) != SQLITE_OK) {
        *error = message ? message : sqlite3_errmsg(_db);
        *damaged = isDamageCode(sqlite3_errcode(_db) & 0xff);
        sqlite3_free(message);
        return false;
    }
    // A file can open and still be damaged inside.
    sqlite3_stmt* check = nullptr;
    bool intact = false;
    if (sqlite3_prepare_v2(_db, "PRAGMA quick_check;", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(check, 0);
        intact = text && std::string(reinterpret_cast<const char*>(text)) == "ok";
        if (!intact) {
            *error = text ? reinterpret_cast<const char*>(text) : "integrity check failed";
            *damaged = true;
        }
    } else {
        *error = sqlite3_errmsg(_db);
        *damaged = isDamageCode(sqlite3_errcode(_db) & 0xff);
    }
    sqlite3_finalize(check);
    if (!intact) {
        return false;
    }

    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(_db, "SELECT key, value FROM settings;", -1, &all, nullptr) !=
        SQLITE_OK) {
        *error = sqlite3_errmsg(_db);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(all, 0);
        const unsigned char* v = sqlite3_column_text(all, 1);
        if (k && v) {
            _values[reinterpret_cast<const char*>(k)] = reinterpret_cast<const char*>(v);
        }
    }
    sqlite3_finalize(all);
    if (rc != SQLITE_DONE) {
        *error = sqlite3_errmsg(_db);
        *damaged = isDamageCode(rc & 0xff);
        return false;
    }
    if (sqlite3_prepare_v2(_db, "INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2);", -1,
                           &_upsert, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(_db, "DELETE FROM settings WHERE key = ?1;", -1, &_delete, nullptr) !=
            SQLITE_OK) {
        *error = sqlite3_errmsg(_db);
        return false;
    }
    return true;
}

void UserDefault::close() {
    sqlite3_finalize(_upsert);
    sqlite3_finalize(_delete);
    _upsert = nullptr;
    _delete = nullptr;
    if (_db) {
        sqlite3_close(_db);
    }
    _db = nullptr;
}

void UserDefault::keepDamagedFileAside(const std::string& reason) {
    std::string aside = asideName(_path);
    std::error_code ec;
    fs::rename(_path, aside, ec);
    if (ec) {
        ENGINE_LOG_ERROR("settings", "store %s is damaged (%s) and cannot be moved aside: %s",
                         _path.c_str(), reason.c_str(), ec.message().c_str());
        return;
    }
    // The log and index belong to the damaged file: they travel with it.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(_path + suffix, ignored)) {
            fs::rename(_path + suffix, aside + suffix, ignored);
        }
    }
    ENGINE_LOG_WARN("settings",
                    "store %s is damaged (%s); kept as %s, starting with empty settings",
                    _path.c_str(), reason.c_str(), aside.c_str());
}

const std::string* UserDefault::lookup(const std::string& key) const {
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

void UserDefault::store(const std::string& key, const std::string& value) {
    _values[key] = value;
    if (!_db) {
        return;
    }
    sqlite3_bind_text(_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(_upsert, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(_upsert) != SQLITE_DONE) {
        ENGINE_LOG_ERROR("settings", "could not save \"%s\": %s", key.c_str(), sqlite3_errmsg(_db));
    }
    sqlite3_reset(_upsert);
    sqlite3_clear_bindings(_upsert);
}

bool UserDefault::hasKey(const std::string& key) const {
    return lookup(key) != nullptr;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    const std::string* v = lookup(key);
    if (!v) {
        return defaultValue;
    }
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
    errno = 0;
    char* end = nullptr;
    long long n = std::strtoll(v->c_str(), &end, 10);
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
    return end == v->c_str() ? defaultValue : d;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    const std::string* v = lookup(key);
    return v ? *v : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    store(key, value ? "true" : "false");
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    store(key, std::to_string(value));
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
    store(key, buf);
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", value);
    store(key, buf);
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    store(key, value);
}

void UserDefault::deleteValueForKey(const std::string& key) {
    _values.erase(key);
    if (!_db) {
        return;
    }
    sqlite3_bind_text(_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(_delete) != SQLITE_DONE) {
        ENGINE_LOG_ERROR("settings", "could not delete \"%s\": %s", key.c_str(),
                         sqlite3_errmsg(_db));
    }
    sqlite3_reset(_delete);
    sqlite3_clear_bindings(_delete);
}

}  // namespace engine
