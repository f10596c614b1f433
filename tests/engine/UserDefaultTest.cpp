// Settings store: typed round trips across reopening, defaults, damaged files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "engine/testing/TestApp.h"

using namespace engine;
namespace fs = std::filesystem;

// Exercises the settings store against real files: values are set, the singleton is destroyed, and
// the next getInstance() has to find them on disk. The harder cases spoil the file or its folder
// first and run in a forked child, because dropped privileges, resource limits and singleton state
// must not leak into the test runner. The child reports through its stderr, which inChild()
// collects, and through its exit code. Wherever a store may be open in the parent, it is destroyed
// or left unused by the child, so no connection is shared across a fork.
TEST(UserDefault, EveryTypeSurvivesReopening) {
    engine::testing::TestApp app;
    UserDefault* ud = UserDefault::getInstance();
    // The smallest 32-bit int is written as a subtraction because 2147483648 alone does not fit an
    // int before the minus is applied.
    ud->setIntegerForKey("gold", -2147483647 - 1);
    ud->setFloatForKey("speed", 0.1f);
    ud->setDoubleForKey("precise", 1.0 / 3.0);
    ud->setBoolForKey("sound", false);
    ud->setStringForKey("name", std::string("a;b,\"c\"\n\xE4\xB8\xAD", 10));
    ud->setStringForKey("empty", "");
    UserDefault::destroyInstance();

    ud = UserDefault::getInstance();
    // The defaults passed here differ from the stored values, so a lost key cannot pass by
    // accident: "sound" was stored as false and is asked for with true.
    EXPECT_EQ(ud->getIntegerForKey("gold", 1), -2147483647 - 1);
    // Compared exactly, not nearly: the stored form must carry enough digits to give back the same
    // float and double.
    EXPECT_EQ(ud->getFloatForKey("speed", 0), 0.1f);
    EXPECT_EQ(ud->getDoubleForKey("precise", 0), 1.0 / 3.0);
    EXPECT_EQ(ud->getBoolForKey("sound", true), false);
    EXPECT_EQ(ud->getStringForKey("name", ""), std::string("a;b,\"c\"\n\xE4\xB8\xAD", 10));
    // A stored empty string is a value, not a missing key, so the default "x" must not appear.
    EXPECT_EQ(ud->getStringForKey("empty", "x"), "");
    EXPECT_TRUE(ud->hasKey("empty"));
    // Missing keys give the defaults.
    EXPECT_EQ(ud->getIntegerForKey("missing", 42), 42);
    EXPECT_EQ(ud->getBoolForKey("missing", true), true);
    EXPECT_EQ(ud->getStringForKey("missing", "dflt"), "dflt");
    // A text that is not a number reads as the default.
    ud->setStringForKey("word", "abc");
    EXPECT_EQ(ud->getIntegerForKey("word", 7), 7);
    ud->deleteValueForKey("gold");
    UserDefault::destroyInstance();
    // Read after reopening, so the deletion must have reached the file and not just the open
    // instance.
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("gold", 9), 9);
    EXPECT_TRUE(fs::exists(app.dataFolder() + "/" + UserDefault::kFileName));
}

namespace {
// Files kept aside beside the store (their logs not counted).
int countAside(const std::string& folder, const std::string& kind = "") {
    int n = 0;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        // The length test comes first because name.size() - 4 would wrap around for a name shorter
        // than four characters.
        const bool log = name.size() > 4 && (name.compare(name.size() - 4, 4, "-wal") == 0 ||
                                             name.compare(name.size() - 4, 4, "-shm") == 0);
        // rfind with position 0 matches only at the start of the name. With kind "damaged" a name
        // must begin with the store's file name and ".damaged"; with an empty kind, the dot alone
        // is enough. Folders count as well, since only names are looked at.
        n += !log && name.rfind(std::string(UserDefault::kFileName) + "." + kind, 0) == 0 &&
             name != UserDefault::kFileName && name.find("-wal") == std::string::npos &&
             name.find("-shm") == std::string::npos;
    }
    return n;
}

std::string readAll(const std::string& path) {
    // Binary mode and stream-buffer iterators keep every byte, whitespace included, so results can
    // be compared byte for byte. A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs a case in a child process (as the unprivileged user "nobody" when
// asked and this runs as root, so permissions bite as they do for a player).
// The child reports failures on stderr and by its exit code.
bool inChild(bool unprivileged, const std::function<bool()>& body, std::string* output) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return false;
    }
    // Empties the stdio buffers before the fork; text still pending would be copied into the child
    // and could be printed twice.
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // From here on, whatever the child prints to stderr goes into the pipe, including the
        // lines of CHILD_CHECK.
        dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        // The group has to change first: once the user is no longer root, setgid would be refused.
        // Exit code 3 counts as a failure, as does anything but 0.
        if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(3);
        }
        bool passed = false;
        try {
            passed = body();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "exception: %s\n", e.what());
        }
        _exit(passed ? 0 : 1);  // never back into the test runner
    }
    // The parent must give up its own write end, or the loop below would never see the end of the
    // pipe.
    close(pipeFds[1]);
    char buffer[4096];
    ssize_t n;
    // The pipe is drained before waitpid. A child that prints more than the pipe holds would block
    // in its write, and a parent already waiting for it would wait for ever.
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        // Appended, so a string passed to two calls holds the output of both.
        output->append(buffer, size_t(n));
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code and counts as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Fails the child's case with a line on its stderr.
#define CHILD_CHECK(condition)                                                           \
    do {                                                                                 \
        if (!(condition)) {                                                              \
            std::fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #condition); \
            return false;                                                                \
        }                                                                                \
    } while (0)

// Set in the child that runs the case; after the fork the test runner's own copy stays -1.
pid_t s_holder = -1;  // a process holding the store's lock in a case, or -1

// A store holding the player's progress, as a game leaves it (written in one
// transaction: the store's own one-sync-per-set would make this slow).
void writeProgress(const std::string& folder, int rows) {
    sqlite3* db = nullptr;
    sqlite3_open((folder + "/" + UserDefault::kFileName).c_str(), &db);
    std::string sql =
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL); BEGIN;";
    // With 600 rows the values alone take 120,000 bytes, so the table spreads over many pages and
    // damage can hit some rows and spare others.
    for (int i = 0; i < rows; ++i) {
        sql += "INSERT INTO settings VALUES('key" + std::to_string(i) + "', '" +
               std::string(200, 'v') + "');";
    }
    sql += "INSERT INTO settings VALUES('gold', '240'); COMMIT;";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    // Closing the last connection moves the write-ahead log into the main file. The cases that cut
    // or overwrite that file rely on the rows being there.
    sqlite3_close(db);
}
}  // namespace

// Every way the store's file can be unusable keeps the player's progress:
// what can be read is kept (recovered into a new store when the file is
// damaged or of another layout), a store that cannot be written says so by
// isPersistent() and tells its listener once, and nothing blocks for long.
TEST(UserDefault, UnusableStoreFilesKeepWhatCanBeRead) {
    // Recovered means a writable store and a silent listener. ReadOnly means the old values can be
    // read, but new ones last only for this run. NothingReadable makes no demand on old values,
    // only that a new value can be set and read back.
    enum class Expect { Recovered, ReadOnly, NothingReadable };
    struct Case {
        const char* label;
        bool unprivileged;                                     // run as "nobody"
        std::function<void(const std::string& folder)> spoil;  // after the progress is written
        Expect expect;
        const char* aside;      // kind of file kept aside, or ""
        const char* recovered;  // a key the new store must hold again, or ""
    };
    const std::string file = UserDefault::kFileName;
    const Case cases[] = {
        {"damaged: garbage bytes", false,
         [&](const std::string& f) {
             // No byte of the database is left, so the case names no key to be recovered.
             std::ofstream(f + "/" + file, std::ios::trunc) << std::string(5000, 'x');
         },
         Expect::Recovered, "damaged", ""},
        {"damaged: cut in half", false,
         [&](const std::string& f) {
             // key1 is the second row inserted, so it is expected in the half that remains.
             fs::resize_file(f + "/" + file, fs::file_size(f + "/" + file) / 2);
         },
         Expect::Recovered, "damaged", "key1"},
        {"damaged: pages overwritten", false,
         [&](const std::string& f) {
             std::string bytes = readAll(f + "/" + file);
             // The first 8192 bytes stay, so the file still begins like a database; after them
             // every second byte is replaced, by 0 at 8192, 62 at 8194 and so on.
             for (size_t i = 8192; i < bytes.size(); i += 2) {
                 bytes[i] = static_cast<char>(i * 31);
             }
             std::ofstream(f + "/" + file, std::ios::binary | std::ios::trunc) << bytes;
         },
         Expect::Recovered, "damaged", ""},
        {"another layout", false,
         [&](const std::string& f) {
             // The table has the expected name but other columns, plus a mandatory one the store
             // does not know. The file is sound SQLite, hence the kind "foreign" and not
             // "damaged", and key1 must still be carried over.
             fs::remove(f + "/" + file);
             sqlite3* db = nullptr;
             sqlite3_open((f + "/" + file).c_str(), &db);
             sqlite3_exec(db,
                          "CREATE TABLE settings(name TEXT, val TEXT, stamp INTEGER NOT NULL);"
                          "INSERT INTO settings VALUES('gold', '240', 1);"
                          "INSERT INTO settings VALUES('key1', 'old', 2);",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         Expect::Recovered, "foreign", "key1"},
        {"a folder in its place", false,
         [&](const std::string& f) {
             fs::remove(f + "/" + file);
             // The inner folder keeps the obstacle from being empty, so a plain remove cannot
             // clear it away.
             fs::create_directories(f + "/" + file + "/inside");
         },
         Expect::NothingReadable, "damaged", ""},
        {"read-only file", true,
         [&](const std::string& f) { fs::permissions(f + "/" + file, fs::perms::owner_read); },
         Expect::ReadOnly, "", ""},
        {"read-only folder", true,
         [&](const std::string& f) {
             // Read and execute let files in the folder be opened, but none can be created, which
             // includes SQLite's own side files.
             fs::permissions(f, fs::perms::owner_read | fs::perms::owner_exec);
         },
         Expect::ReadOnly, "", ""},
        {"unreadable folder", true,
         [&](const std::string& f) { fs::permissions(f, fs::perms::none); },
         Expect::NothingReadable, "", ""},
        {"file-size limit", false,
         [&](const std::string& f) {
             struct rlimit limit {};
             // Writes past the first 1024 bytes of a file now fail, while the larger existing
             // store can still be read. The limit ends with this child, so later cases do not feel
             // it.
             limit.rlim_cur = limit.rlim_max = 1024;
             setrlimit(RLIMIT_FSIZE, &limit);
         },
         Expect::ReadOnly, "", ""},
        {"locked by another process", false,
         [&](const std::string& f) {
             // A process that takes the file's exclusive lock and keeps it.
             int ready[2];
             if (pipe(ready) != 0) {
                 return;
             }
             s_holder = fork();
             if (s_holder == 0) {
                 sqlite3* db = nullptr;
                 sqlite3_open((f + "/" + file).c_str(), &db);
                 // In exclusive locking mode the connection keeps its locks after the COMMIT; the
                 // transaction opened next is never finished.
                 sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;",
                              nullptr, nullptr, nullptr);
                 sqlite3_exec(db, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr);
                 // Sent only after the lock attempt. Without this signal the case could open the
                 // store before the holder got there.
                 if (write(ready[1], "x", 1) != 1) {
                     _exit(1);
                 }
                 pause();
                 _exit(0);
             }
             char byte;
             if (read(ready[0], &byte, 1) != 1) {
                 s_holder = -1;
             }
         },
         Expect::ReadOnly, "", ""},
    };
    for (const Case& c : cases) {
        // The process id and the case's index in the array make the name unique between parallel
        // runs and between cases.
        const fs::path base =
            fs::temp_directory_path() /
            ("corvelle_unusable_" + std::to_string(getpid()) + "_" + std::to_string(&c - cases));
        fs::remove_all(base);
        fs::create_directories(base);
        // The store lives one level below base, so a case can take all rights from the data folder
        // while base stays reachable for the cleanup.
        const std::string folder = (base / "data").string();
        fs::create_directories(folder);
        if (c.unprivileged && geteuid() == 0) {
            // Owned by the unprivileged user, who writes the progress itself.
            ASSERT_EQ(chown(base.c_str(), 65534, 65534), 0);
            ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
        }
        // An SQLite connection must not be carried across a fork, so the parent's store is closed
        // first.
        UserDefault::destroyInstance();
        std::string output;
        const bool ok = inChild(
            c.unprivileged,
            [&] {
                // Written inside the child, so in the unprivileged cases the file belongs to the
                // user whose owner permissions are then taken away.
                writeProgress(folder, 600);
                c.spoil(folder);
                std::error_code ec;
                const fs::path stored = fs::path(folder) / file;
                // The error code keeps a folder without permissions from throwing here. What is
                // read now, before the store opens, is the reference for the copy set aside.
                const std::string spoiled =
                    fs::is_regular_file(stored, ec) ? readAll(stored.string()) : "";
                std::vector<std::string> told;
                // Listener and folder are set before the first getInstance(), so a problem met
                // while opening is counted too.
                UserDefault::setProblemListener([&](const std::string& m) { told.push_back(m); });
                UserDefault::setDataFolder(folder);
                UserDefault* ud = UserDefault::getInstance();
                if (c.expect == Expect::Recovered) {
                    CHILD_CHECK(ud->isPersistent());
                    CHILD_CHECK(told.empty());
                    if (*c.recovered) {
                        CHILD_CHECK(ud->hasKey(c.recovered));
                    }
                    ud->setIntegerForKey("diamonds", 7);
                    // Reopening shows that the replacement store really writes to disk and that
                    // the recovered key was saved with it.
                    UserDefault::destroyInstance();
                    UserDefault* again = UserDefault::getInstance();
                    CHILD_CHECK(again->getIntegerForKey("diamonds", 0) == 7);
                    if (*c.recovered) {
                        CHILD_CHECK(again->hasKey(c.recovered));
                    }
                } else if (c.expect == Expect::ReadOnly) {
                    // The trouble may show at opening or only at the first write. If the store
                    // still claims to be persistent, the comma expression sets a value and asks
                    // again; by then it must have noticed.
                    CHILD_CHECK(!ud->isPersistent() ||
                                (ud->setIntegerForKey("diamonds", 7), !ud->isPersistent()));
                    CHILD_CHECK(told.size() == 1);
                    CHILD_CHECK(!ud->getProblem().empty());
                    CHILD_CHECK(ud->getIntegerForKey("gold", 0) == 240);
                    // key599 is the last of the numbered rows, so reading it shows that the old
                    // data is reachable beyond the first pages.
                    CHILD_CHECK(ud->getStringForKey("key599", "") == std::string(200, 'v'));
                    ud->setIntegerForKey("gold", 250);  // kept for this run
                    CHILD_CHECK(ud->getIntegerForKey("gold", 0) == 250);
                    CHILD_CHECK(told.size() == 1);  // told once, not at every set
                } else {
                    // Without a file set aside the store cannot be persistent. With one, as for
                    // the folder in its place, a new persistent store is accepted too.
                    CHILD_CHECK(!ud->isPersistent() || std::string(c.aside) != "");
                    if (std::string(c.aside).empty()) {
                        CHILD_CHECK(told.size() == 1);
                    }
                    ud->setIntegerForKey("gold", 250);
                    CHILD_CHECK(ud->getIntegerForKey("gold", 0) == 250);
                }
                UserDefault::destroyInstance();
                // The holder inherited the write end of inChild's pipe, and the parent reads until
                // every copy is closed, so it must be gone before this child ends.
                if (s_holder > 0) {
                    kill(s_holder, SIGKILL);
                    waitpid(s_holder, nullptr, 0);
                    s_holder = -1;
                }
                if (*c.aside) {
                    CHILD_CHECK(countAside(folder, c.aside) == 1);
                    // The file set aside is kept exactly as it was found.
                    for (const auto& e : fs::directory_iterator(folder)) {
                        const std::string name = e.path().filename().string();
                        // A folder set aside has no bytes to compare and is skipped here; the
                        // count above already covers it.
                        if (e.is_regular_file() &&
                            name.find(std::string(".") + c.aside + "-") != std::string::npos &&
                            name.find("-wal") == std::string::npos &&
                            name.find("-shm") == std::string::npos) {
                            CHILD_CHECK(readAll(e.path().string()) == spoiled);
                        }
                    }
                }
                // A second launch finds a usable store and sets nothing more aside.
                if (c.expect == Expect::Recovered || *c.aside) {
                    UserDefault::getInstance();
                    UserDefault::destroyInstance();
                    CHILD_CHECK(countAside(folder, c.aside) == 1);
                }
                return true;
            },
            &output);
        EXPECT_TRUE(ok) << c.label << ":\n" << output;
        std::error_code ec;
        // The rights are given back first, since a folder without them may not be listed and so
        // not removed. The error codes keep a failed cleanup from ending the loop.
        fs::permissions(folder, fs::perms::owner_all, ec);
        fs::remove_all(base, ec);
    }
}

TEST(UserDefault, AnEmptyFileIsAnEmptyStore) {
    engine::testing::TestApp app;
    UserDefault::destroyInstance();
    {
        std::ofstream empty(app.dataFolder() + "/" + UserDefault::kFileName,
                            std::ios::binary | std::ios::trunc);
        ASSERT_TRUE(empty) << "cannot create the empty store file";
    }
    // The block above has closed the stream, so the store opens a finished file of zero bytes.
    UserDefault* ud = UserDefault::getInstance();
    ud->setBoolForKey("sound", true);
    UserDefault::destroyInstance();
    EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey("sound", false));
    // No kind is given, so this rules out a file set aside for any reason.
    EXPECT_EQ(countAside(app.dataFolder()), 0);
}

// One game per data folder: a second process is refused with a message
// naming the folder, and the folder is free again once the first one ends.
TEST(UserDefault, ASecondGameOnTheSameDataFolderIsRefused) {
    engine::testing::TestApp app;
    std::string error;
    ASSERT_TRUE(UserDefault::claimDataFolder(&error)) << error;
    std::string output;
    EXPECT_TRUE(inChild(
        false,
        [&] {
            std::string why;
            // The child was forked while the parent held the claim. It must be refused although it
            // inherited the parent's memory and descriptors.
            CHILD_CHECK(!UserDefault::claimDataFolder(&why));
            CHILD_CHECK(why.find(app.dataFolder()) != std::string::npos);
            CHILD_CHECK(why.find("one game per data folder") != std::string::npos);
            return true;
        },
        &output))
        << output;
    // Released in the parent before the next fork, so the new child finds the folder free; it
    // passes nullptr because it needs no message.
    UserDefault::releaseDataFolder();
    EXPECT_TRUE(inChild(
        false, [&] { return UserDefault::claimDataFolder(nullptr); }, &output))
        << output;
}
