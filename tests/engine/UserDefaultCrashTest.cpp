// Settings store under SIGKILL: a child process writes in a loop and is
// killed at random moments; every reopen must find an intact store whose
// values were each written completely.
#include <gtest/gtest.h>
#include <poll.h>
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
    for (int i = 0; i < 3000; ++i) {
        s += static_cast<char>('a' + (n * 7 + i) % 26);
    }
    return s;
}

// Writes for ever; tells the parent through `ready` once its first write has
// returned, so every round kills a writer that is under way however slowly
// a loaded machine starts it.
[[noreturn]] void writeForever(const std::string& folder, int start, int ready) {
    UserDefault::setDataFolder(folder);
    UserDefault* ud = UserDefault::getInstance();
    for (int n = start;; ++n) {
        ud->setIntegerForKey("counter", n);
        if (n == start) {
            const char byte = 1;
            (void)!write(ready, &byte, 1);
        }
        ud->setStringForKey("blob", blobFor(n));
    }
}

// Waits up to 20 s for the child's first write.
bool waitForFirstWrite(int ready) {
    pollfd p{ready, POLLIN, 0};
    char byte = 0;
    return poll(&p, 1, 20000) == 1 && read(ready, &byte, 1) == 1;
}
}  // namespace

TEST(UserDefaultCrash, EveryReopenAfterSigkillReadsACompleteValue) {
    engine::testing::TestApp app;
    const std::string& folder = app.dataFolder();
    UserDefault::destroyInstance();  // the child must not share an open connection
    std::mt19937 rng(7);
    int lastCounter = 0;
    int lastBlob = 0;
    int progressed = 0;
    for (int round = 0; round < 30; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            writeForever(folder, lastCounter + 1, ready[1]);
        }
        const bool started = waitForFirstWrite(ready[0]);
        if (started) {
            std::this_thread::sleep_for(std::chrono::milliseconds(rng() % 40));
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        close(ready[0]);
        close(ready[1]);
        ASSERT_TRUE(started) << "round " << round << ": the writer never wrote";
        ASSERT_TRUE(WIFSIGNALED(status));

        ::testing::internal::CaptureStderr();
        UserDefault* ud = UserDefault::getInstance();
        std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(log.find("damaged"), std::string::npos) << "round " << round << ": " << log;
        int counter = ud->getIntegerForKey("counter", 0);
        std::string blob = ud->getStringForKey("blob", "");
        EXPECT_GE(counter, lastCounter) << "a completed write was lost";
        if (blob.empty()) {
            // Killed after the first counter write, before the first blob write.
            EXPECT_EQ(lastBlob, 0) << "round " << round << ": a completed blob was lost";
        } else if (counter > 0) {
            // The blob is written after the counter, so it may lag behind it, never lead or go
            // back.
            ASSERT_NE(blob.find(':'), std::string::npos) << "round " << round;
            int n = std::stoi(blob.substr(0, blob.find(':')));
            EXPECT_LE(n, counter);
            EXPECT_GE(n, lastBlob);
            EXPECT_EQ(blob, blobFor(n)) << "round " << round << ": a value was written in part";
            lastBlob = n;
        }
        if (counter > lastCounter) {
            ++progressed;
        }
        lastCounter = counter;
        UserDefault::destroyInstance();
    }
    EXPECT_EQ(progressed, 30) << "a round's first write was lost";
    for (const auto& e : fs::directory_iterator(folder)) {
        EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos);
    }
}
