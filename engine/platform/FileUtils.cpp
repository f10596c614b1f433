// Resource lookup, whole-file reads with the decode hook, and file writes.
#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/base/UserDefault.h"

namespace engine {

namespace fs = std::filesystem;

// Finds files by name, reads them whole with optional decoding, and writes, renames and lists
// files on disk. A relative name is tried in each folder that effectiveSearchPaths builds from the
// resource root and the search paths; getDataFromFile makes that walk with opens instead of stats,
// then hands the bytes to the decode hook when the extension has a key. The paths, hook and keys
// share one mutex, held just long enough to copy or change them, so neither disk access nor the
// hook runs under it. A process-wide generation count tells callers when names they resolved may
// be stale.
static FileUtils* s_fileUtils = nullptr;
// Kept outside the instance so that the count carries on when the instance is replaced; atomic
// because it is read and raised without m_mutex.
static std::atomic<uint64_t> s_lookupGeneration{1};

uint64_t FileUtils::lookupGeneration() {
    return s_lookupGeneration.load();
}

FileUtils* FileUtils::getInstance() {
    if (!s_fileUtils) {
        s_fileUtils = new FileUtils();
    }
    return s_fileUtils;
}

void FileUtils::destroyInstance() {
    delete s_fileUtils;
    s_fileUtils = nullptr;
    // The next instance starts without this one's root and search paths, so names resolved through
    // the old one must expire.
    ++s_lookupGeneration;
}

// "res" becomes "res/", so callers can join by plain concatenation. "" stays "": a slash would
// turn the working folder into the root of the file system.
std::string FileUtils::withSlash(const std::string& path) {
    if (path.empty() || path.back() == '/') {
        return path;
    }
    return path + "/";
}

void FileUtils::setDefaultResourceRootPath(const std::string& path) {
    ++s_lookupGeneration;
    // Relative search paths and full paths handed back to callers are built on the
    // root, so a root given relative to the working folder is made absolute once here.
    std::string root = path;
    if (!root.empty() && !isAbsolutePath(root)) {
        std::error_code ec;
        auto absolute = std::filesystem::absolute(root, ec);
        if (!ec) {
            // Drops "." and ".." by text alone, without following links: "/home/game/../res"
            // becomes "/home/res". If no absolute path can be made, the root stays as given.
            root = absolute.lexically_normal().string();
        }
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_resourceRoot = withSlash(root);
}

std::string FileUtils::getDefaultResourceRootPath() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_resourceRoot;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    ++s_lookupGeneration;
    std::string p = withSlash(path);
    std::lock_guard<std::mutex> lock(m_mutex);
    // Compared after withSlash, so "hd" and "hd/" count as the same path. A path already listed
    // keeps its place, even when front is set.
    if (std::find(m_searchPaths.begin(), m_searchPaths.end(), p) != m_searchPaths.end()) {
        return;
    }
    if (front) {
        m_searchPaths.insert(m_searchPaths.begin(), p);
    } else {
        m_searchPaths.push_back(p);
    }
}

// Replaces the whole list in the order given. Repeats are kept here and dropped by
// effectiveSearchPaths.
void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    ++s_lookupGeneration;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_searchPaths.clear();
    for (const auto& p : paths) {
        m_searchPaths.push_back(withSlash(p));
    }
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_searchPaths;
}

// Builds the folders to try, in order. With root "/game/res/" and search paths "hd/" and "/mnt/x/"
// it gives "/game/res/", "/game/res/hd/" and "/mnt/x/". The result is a copy, so callers walk it
// without holding the lock.
std::vector<std::string> FileUtils::effectiveSearchPaths() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> out;
    out.push_back(m_resourceRoot);  // "" = the working folder when no root is set
    for (const auto& p : m_searchPaths) {
        std::string full = (!p.empty() && p[0] == '/') ? p : m_resourceRoot + p;
        // Two spellings can come to one folder ("hd/" and "/game/res/hd/"); the repeat is dropped
        // so that a missing name is not tried there twice.
        if (std::find(out.begin(), out.end(), full) == out.end()) {
            out.push_back(full);
        }
    }
    return out;
}

// stat follows links, so a link to a regular file counts, while a folder or pipe of that name does
// not.
static bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The first folder holding a regular file of that name wins, so the order of the paths decides
// between duplicates. Absolute names skip the search.
std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) {
        return "";
    }
    if (isAbsolutePath(filename)) {
        return isRegularFile(filename) ? filename : "";
    }
    for (const auto& dir : effectiveSearchPaths()) {
        std::string candidate = dir + filename;
        if (isRegularFile(candidate)) {
            return candidate;
        }
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !fullPathForFilename(filename).empty();
}

// Walks the same folders as fullPathForFilename, which cannot be used here because it accepts
// regular files only.
bool FileUtils::isDirectoryExist(const std::string& path) const {
    auto isDir = [](const std::string& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    };
    if (path.empty()) {
        return false;
    }
    if (isAbsolutePath(path)) {
        return isDir(path);
    }
    for (const auto& dir : effectiveSearchPaths()) {
        if (isDir(dir + path)) {
            return true;
        }
    }
    return false;
}

// The size on disk, before decoding: getDataFromFile may return fewer bytes when the hook shortens
// the content.
long FileUtils::getFileSize(const std::string& filename) const {
    std::string full = fullPathForFilename(filename);
    if (full.empty()) {
        return -1;
    }
    struct stat st {};
    if (::stat(full.c_str(), &st) != 0) {
        return -1;
    }
    return static_cast<long>(st.st_size);
}

// Judges the text alone and never looks at the disk. "a/../b" is refused although it would end up
// inside the folder.
bool FileUtils::isNameInsideFolder(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\0') != std::string::npos ||
        name.find('\\') != std::string::npos) {
        return false;
    }
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) {
            end = name.size();
        }
        // Compares the whole part between slashes, so "..a" and "a..b" pass and only an exact ".."
        // is refused.
        if (name.compare(start, end - start, "..") == 0) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::string FileUtils::getFileExtension(const std::string& filename) {
    size_t slash = filename.find_last_of('/');
    size_t dot = filename.find_last_of('.');
    // A dot before the last slash belongs to a folder: "v1.2/readme" gives "", while "a.tar.gz"
    // gives "gz".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return "";
    }
    return filename.substr(dot + 1);
}

// Opens path for reading when it is a regular file: the descriptor, with
// its status in st, or -1. stop is set when the file exists but cannot be
// opened: a lookup by stat would have chosen it, so the search ends there.
// Non-blocking, so that a pipe in a search folder cannot stall the open.
static int openRegularFile(const std::string& path, struct stat& st, bool& stop) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // ENOENT and ENOTDIR mean there is no such file here, so the search goes on. Another
        // error, such as a denied permission on a regular file, ends it, or a file from a later
        // folder would quietly take its place.
        stop = errno != ENOENT && errno != ENOTDIR && isRegularFile(path);
        return -1;
    }
    // Asks the open descriptor, not the path, so type and size belong to the very file that will
    // be read. A folder can be opened read-only and is turned away here, with the search going on.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

Data FileUtils::getDataFromFile(const std::string& filename) const {
    Data data;
    if (filename.empty()) {
        return data;
    }
    // The file fullPathForFilename finds, found by opening each candidate
    // (one open, fstat and read: song files are read while a song starts,
    // where every system call shows).
    std::string full;
    struct stat st {};
    int fd = -1;
    bool stop = false;
    if (isAbsolutePath(filename)) {
        full = filename;
        fd = openRegularFile(full, st, stop);
    } else {
        for (const auto& dir : effectiveSearchPaths()) {
            full = dir + filename;
            fd = openRegularFile(full, st, stop);
            if (fd >= 0 || stop) {
                break;
            }
        }
    }
    if (fd < 0) {
        return data;
    }
    // The hook receives the size as an int, so larger files are refused.
    if (st.st_size > INT_MAX) {
        ::close(fd);
        ENGINE_LOG_WARN("engine", "%s: cannot read (too large or unreadable)", full.c_str());
        return data;
    }
    long size = static_cast<long>(st.st_size);
    // The extra byte holds the closing zero; it also means an empty file still asks for one byte.
    auto* bytes = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(size) + 1));
    if (!bytes) {
        ::close(fd);
        return data;
    }
    size_t got = 0;
    // read may deliver less than asked, so the loop goes on until the size is reached. An
    // interrupted call is repeated; an early end, as when the file shrank since fstat, leaves got
    // too small and fails below.
    while (got < static_cast<size_t>(size)) {
        ssize_t n = ::read(fd, bytes + got, static_cast<size_t>(size) - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got != static_cast<size_t>(size)) {
        std::free(bytes);
        ENGINE_LOG_WARN("engine", "%s: short read", full.c_str());
        return data;
    }
    bytes[size] = 0;
    data.fastSet(bytes, size);

    DecodeHook hook = nullptr;
    int key = 0;
    // A separate flag, because 0 can be a registered key and so cannot stand for "none".
    bool registered = false;
    {
        // Copied out under the lock and called after it is released: m_mutex is not recursive, so
        // a hook calling back into this class would otherwise deadlock.
        std::lock_guard<std::mutex> lock(m_mutex);
        hook = m_decodeHook;
        auto it = m_decodeKeys.find(getFileExtension(full));
        if (it != m_decodeKeys.end()) {
            registered = true;
            key = it->second;
        }
    }
    if (hook && registered) {
        int n = static_cast<int>(data.getSize());
        hook(full.c_str(), data.getBytes(), &n, key);
        // The hook may only shorten the content.
        if (n >= 0 && n < data.getSize()) {
            // Of 100 bytes, a hook answer of 96 keeps 96 and puts the closing zero at index 96;
            // 120 or -1 is ignored and the size stays 100.
            data.shrink(n);
            data.getBytes()[n] = 0;
        }
    }
    return data;
}

// A missing file and an empty one both give ""; isFileExist tells them apart.
std::string FileUtils::getStringFromFile(const std::string& filename) const {
    return getDataFromFile(filename).toString();
}

void FileUtils::setDecodeHook(DecodeHook hook) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_decodeHook = hook;
}

// The extension is given without its dot ("png"), as getFileExtension returns it; "" matches names
// without one. A second call replaces the key.
void FileUtils::setDecodeKeyForExtension(const std::string& extension, int key) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_decodeKeys[extension] = key;
}

void FileUtils::removeDecodeKeyForExtension(const std::string& extension) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_decodeKeys.erase(extension);
}

void FileUtils::clearDecodeKeys() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_decodeKeys.clear();
}

bool FileUtils::getDecodeKeyForExtension(const std::string& extension, int* key) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_decodeKeys.find(extension);
    if (it == m_decodeKeys.end()) {
        return false;
    }
    // key may be null when the caller just wants to know whether one is registered.
    if (key) {
        *key = it->second;
    }
    return true;
}

std::string FileUtils::getWritablePath() const {
    std::string path;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        path = m_writablePath;
    }
    // The fallback is not stored, so the data folder is asked for again on each call until a path
    // is set.
    if (path.empty()) {
        path = UserDefault::getDataFolder();
    }
    std::error_code ec;
    // Made on each call, so the folder comes back if it was deleted. A failure is not reported
    // here; it shows when a write fails.
    fs::create_directories(path, ec);
    return withSlash(path);
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_writablePath = path;
}

bool FileUtils::writeDataToFile(const Data& data, const std::string& fullPath) const {
    if (fullPath.empty()) {
        return false;
    }
    std::error_code ec;
    fs::path target(fullPath);
    if (target.has_parent_path()) {
        // The error is not looked at: if the folder could not be made, the fopen below fails.
        fs::create_directories(target.parent_path(), ec);
    }
    // Beside the target, since rename cannot move a file to another file system.
    std::string tmp = fullPath + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        return false;
    }
    bool ok = data.getSize() == 0 ||
              std::fwrite(data.getBytes(), 1, static_cast<size_t>(data.getSize()), f) ==
                  static_cast<size_t>(data.getSize());
    // "&& ok" comes last so that the flush and close run even after a failed write; either may be
    // the first to report a full disk.
    ok = (std::fflush(f) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    // rename replaces an existing target in one step, so readers find the old content or the new.
    // On failure the old file stays and the temporary one goes.
    if (!ok || std::rename(tmp.c_str(), fullPath.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) const {
    Data data;
    data.copy(reinterpret_cast<const unsigned char*>(text.data()),
              static_cast<ssize_t>(text.size()));
    return writeDataToFile(data, fullPath);
}

bool FileUtils::createDirectory(const std::string& path) const {
    std::error_code ec;
    // The return value is false for a folder that already existed, so success is judged by whether
    // the folder is there afterwards.
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
}

bool FileUtils::removeFile(const std::string& path) const {
    return std::remove(path.c_str()) == 0;
}

bool FileUtils::renameFile(const std::string& oldPath, const std::string& newPath) const {
    return std::rename(oldPath.c_str(), newPath.c_str()) == 0;
}

// Lists files and subfolders alike. A relative path is taken from the first search folder that has
// it; contents of several folders are not merged.
std::vector<std::string> FileUtils::listFiles(const std::string& path) const {
    std::vector<std::string> names;
    std::string dir = isAbsolutePath(path) ? path : "";
    if (dir.empty()) {
        for (const auto& base : effectiveSearchPaths()) {
            std::error_code ec;
            if (fs::is_directory(base + path, ec)) {
                dir = base + path;
                break;
            }
        }
    }
    if (dir.empty()) {
        return names;
    }
    std::error_code ec;
    // If the folder cannot be opened, ec makes this an end iterator and the list stays empty.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        names.push_back(entry.path().filename().string());
    }
    // The iterator's order is unspecified; sorting by byte value makes it repeatable, with "B"
    // before "a".
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
