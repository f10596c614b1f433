// Settings store under SIGKILL: a child process writes in a loop and is
// killed at random moments; every reopen must find an intact store whose
// values were each written completely.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/testing/TestApp.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// A value that tells whether it was written whole: "<n>:" then 3000
// characters derived from n.
std::string blobFor(int n) {
    std::string s = std::to_string(n) + ":";
    for (int i = 0; i < 3000; ++i) s += static_cast<char>('a' + (n * 7 + i) % 26);
    return s;
}

// Writes for ever; after the first counter and blob are written it tells the
// parent through `readyFd`, so every kill lands after at least one write
// however slowly the child starts on a busy machine.
[[noreturn]] void writeForever(const std::string& folder, int start, int readyFd) {
    UserDefault::setDataFolder(folder);
    UserDefault* ud = UserDefault::getInstance();
    for (int n = start;; ++n) {
        ud->setIntegerForKey("counter", n);
        ud->setStringForKey("blob", blobFor(n));
        if (n == start) {
            const char ready = 1;
            if (write(readyFd, &ready, 1) != 1) _exit(2);
            close(readyFd);
        }
    }
}
}  // namespace

TEST(UserDefaultCrash, EveryReopenAfterSigkillReadsACompleteValue) {
    engine::testing::TestApp app;
    const std::string folder = app.dataFolder();
    UserDefault::destroyInstance();  // the child must not share an open connection
    std::mt19937 rng(7);
    int lastCounter = 0;
    int lastBlob = 0;
    for (int round = 0; round < 30; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(ready[0]);
            writeForever(folder, lastCounter + 1, ready[1]);
        }
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1) << "round " << round << ": the writer died";
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 40000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        ::testing::internal::CaptureStderr();
        UserDefault* ud = UserDefault::getInstance();
        std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(log.find("damaged"), std::string::npos) << "round " << round << ": " << log;
        int counter = ud->getIntegerForKey("counter", 0);
        std::string blob = ud->getStringForKey("blob", "");
        // The child wrote at least one counter and blob before it was killed.
        EXPECT_GT(counter, lastCounter) << "round " << round << ": a completed write was lost";
        EXPECT_FALSE(blob.empty()) << "round " << round << ": a completed blob was lost";
        if (!blob.empty()) {
            // The blob is written after the counter, so it may lag behind it, never lead or go
            // back.
            ASSERT_NE(blob.find(':'), std::string::npos) << "round " << round;
            int n = std::stoi(blob.substr(0, blob.find(':')));
            EXPECT_LE(n, counter);
            EXPECT_GT(n, lastBlob);
            EXPECT_EQ(blob, blobFor(n)) << "round " << round << ": a value was written in part";
            lastBlob = n;
        }
        lastCounter = counter;
        UserDefault::destroyInstance();
    }
    for (const auto& e : fs::directory_iterator(folder))
        EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos);
}
