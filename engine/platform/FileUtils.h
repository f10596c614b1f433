// File access for the game's resources and the player's files. Relative
// names are looked up in the resource root first, then in the search paths
// in order (relative search paths are taken inside the resource root).
// Every whole-file read passes through the decode hook when the file's
// extension (the text after the last ".", case-sensitive) has a key
// registered: the hook may rewrite the bytes and lower the size.
// Thread-safe for reads; set paths and keys up from the main thread.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Data.h"

namespace engine {

class FileUtils {
public:
    // fileName, the whole content, a pointer to its byte count (the hook may
    // lower it) and the key registered for the file's extension.
    using DecodeHook = void (*)(const char* fileName, unsigned char* buffer, int* size, int key);

    static FileUtils* getInstance();
    static void destroyInstance();

    // ---- search ----
    void setDefaultResourceRootPath(const std::string& path);
    std::string getDefaultResourceRootPath() const;
    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(const std::vector<std::string>& paths);
    std::vector<std::string> getSearchPaths() const;
    // The full path of a file, or "" when it is nowhere.
    std::string fullPathForFilename(const std::string& filename) const;
    // Moves on whenever a name may find another file (the resource root or
    // the search paths changed, or the instance was replaced), so callers
    // may keep what names resolved to until it does.
    static uint64_t lookupGeneration();
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& path) const;
    bool isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }
    // Size in bytes, or -1 when the file is missing.
    long getFileSize(const std::string& filename) const;
    // The text after the last "." of the file's name ("" when none).
    static std::string getFileExtension(const std::string& filename);
    // True when a name taken from a data file, joined to a folder, stays
    // inside it: not empty, not absolute, no ".." part, no NUL, no backslash.
    static bool isNameInsideFolder(const std::string& name);

    // ---- reading ----
    // The whole (decoded) content; a null Data when the file is missing or unreadable.
    Data getDataFromFile(const std::string& filename) const;
    // The whole (decoded) content as text; "" when missing.
    std::string getStringFromFile(const std::string& filename) const;

    // ---- decode hook ----
    void setDecodeHook(DecodeHook hook);
    void setDecodeKeyForExtension(const std::string& extension, int key);
    void removeDecodeKeyForExtension(const std::string& extension);
    void clearDecodeKeys();
    // True (and *key set) when the extension has a key.
    bool getDecodeKeyForExtension(const std::string& extension, int* key) const;

    // ---- the player's files ----
    // The folder the game may write to, ending in "/" (the data folder).
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);
    // Writes atomically (temporary file, then rename).
    bool writeStringToFile(const std::string& text, const std::string& fullPath) const;
    bool writeDataToFile(const Data& data, const std::string& fullPath) const;
    bool createDirectory(const std::string& path) const;
    bool removeFile(const std::string& path) const;
    bool renameFile(const std::string& oldPath, const std::string& newPath) const;
    // Names of the entries of a folder, sorted.
    std::vector<std::string> listFiles(const std::string& path) const;

private:
    FileUtils() = default;
    std::vector<std::string> effectiveSearchPaths() const;
    static std::string withSlash(const std::string& path);

    mutable std::mutex m_mutex;              // guards everything below
    std::string m_resourceRoot;              // ends in "/" or is empty
    std::vector<std::string> m_searchPaths;  // as given, each ending in "/"
    std::string m_writablePath;              // "" = the data folder
    DecodeHook m_decodeHook = nullptr;
    std::map<std::string, int> m_decodeKeys;  // extension -> key
};

}  // namespace engine
