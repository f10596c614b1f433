// The settings store: typed values (int, float, double, bool, string) by
// key, kept in an SQLite file in the player's data folder. Every set is
// written through at once in its own transaction (write-ahead log, full
// sync), so a crash or kill at any moment loses no completed write. A
// damaged file, or one of another layout, has its readable rows recovered
// into a new store and is kept aside under a new name; anything else in the
// file's place is moved aside too. A store that cannot be written (read-only
// file or folder, a file-size limit, a lock held elsewhere) keeps what it
// could read, reports the problem once and says so by isPersistent().
// Main thread only.
#pragma once

#include <functional>
#include <set>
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

    // One game per data folder: takes the folder's lock ("settings.lock")
    // for the rest of the process. False, with a message for the player in
    // `error`, when another process holds it; true when it is ours or the
    // folder cannot hold a lock file (the store then reports that itself).
    static bool claimDataFolder(std::string* error);
    // Gives the lock back (tests).
    static void releaseDataFolder();

    // Told once each time the store stops being able to keep the player's
    // changes (at open or at a failed write), with a text for the player.
    // Set at start; a listener set later hears a problem already standing.
    static void setProblemListener(std::function<void(const std::string& message)> listener);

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
    const std::string& getFilePath() const { return m_path; }
    // False while changes are not reaching the file: it could not be opened
    // for writing, or a write failed (and has not been made good since).
    bool isPersistent() const { return m_db != nullptr && m_unsaved.empty(); }
    // Why the store is not persistent, for the player; empty while it is.
    const std::string& getProblem() const { return m_problem; }

private:
    enum class Opened { Ok, Damaged, Foreign, Unusable };

    explicit UserDefault(const std::string& folder);
    ~UserDefault();
    Opened open(std::string* error);
    void close();
    // Renames the file (with its log) to path.<kind>-<time>; false when it cannot be moved.
    bool keepAside(const char* kind, const std::string& reason);
    // What the file holds that can still be read, without changing it.
    void readWhatCan();
    bool write(const std::string& key, const std::string* value);
    void store(const std::string& key, const std::string* value);
    void reportProblem(const std::string& problem);
    const std::string* lookup(const std::string& key) const;

    std::string m_path;
    sqlite3* m_db = nullptr;  // null: memory only
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    std::unordered_map<std::string, std::string> m_values;  // everything on disk, as text
    std::set<std::string> m_unsaved;  // keys whose last change has not reached the file
    std::string m_problem;            // for the player; empty while persistent
};

}  // namespace engine
