// The settings store: typed values (int, float, double, bool, string) by
// key, kept in an SQLite file in the player's data folder. Every set is
// written through at once in its own transaction (write-ahead log, full
// sync), so a crash or kill at any moment loses no completed write. A
// damaged file is kept aside under a new name and the store starts empty.
// Main thread only.
#pragma once

#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class UserDefault {
public:
    // File name of the store inside the data folder.
    static constexpr const char* kFileName = "settings.sqlite";

    static UserDefault* getInstance();
    // Closes the store; the next getInstance() reopens it from disk.
    static void destroyInstance();
    // The folder the store (and the game's other files) live in; call before
    // first use. Default: $XDG_DATA_HOME (or ~/.local/share) + "/corvelle".
    static void setDataFolder(const std::string& path);
    static std::string getDataFolder();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);
    bool hasKey(const std::string& key) const;
    // Values are written at every set; kept for callers that flush.
    void flush() {}

    // Path of the store file.
    const std::string& getFilePath() const { return _path; }
    // False when the store could not be opened and runs in memory only.
    bool isPersistent() const { return _db != nullptr; }

private:
    explicit UserDefault(const std::string& folder);
    ~UserDefault();
    bool open(std::string* error, bool* damaged);
    void close();
    void keepDamagedFileAside(const std::string& reason);
    void store(const std::string& key, const std::string& value);
    const std::string* lookup(const std::string& key) const;

    std::string _path;
    sqlite3* _db = nullptr;  // null: memory only
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    std::unordered_map<std::string, std::string> _values;  // everything on disk, as text
};

}  // namespace engine
