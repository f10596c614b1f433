// Durability: the service executable is SIGKILLed in the middle of a
// submission load; after a restart every submission that was answered 200
// is in the store.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "ServiceFixture.h"

using namespace records_test;

namespace {

// Starts corvelle-records on a free port over `dataDir`; returns its pid and port.
pid_t startService(const std::filesystem::path& dataDir, int& port) {
    const auto portFile = dataDir / "stdout.txt";
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = ::open(portFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        setenv("CORVELLE_USER_SECURITY_KEY", kKey, 1);
        execl(CORVELLE_RECORDS_EXE, CORVELLE_RECORDS_EXE, "--port", "0", "--rate-limit", "0",
              "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    port = -1;
    // The start-up line is complete once its closing parenthesis is there.
    for (int i = 0; i < 2000 && port < 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(portFile);
        std::string line;
        if (std::getline(in, line) && !line.empty() && line.back() == ')') {
            const size_t colon = line.find("127.0.0.1:");
            if (colon != std::string::npos) {
                port = std::stoi(line.substr(colon + 10));
            }
        }
    }
    return pid;
}

std::set<std::pair<int, int64_t>> storedSubmissions(const std::filesystem::path& file) {
    std::set<std::pair<int, int64_t>> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT type, record FROM submissions", -1, &s, nullptr);
        while (s && sqlite3_step(s) == SQLITE_ROW) {
            rows.emplace(sqlite3_column_int(s, 0), sqlite3_column_int64(s, 1));
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return rows;
}

}  // namespace

TEST(RecordServiceKill, EveryAnsweredSubmissionSurvivesASigkill) {
    const auto dir = scratchFolder("kill");
    std::mt19937 rng(20261224);
    std::set<std::pair<int, int64_t>> acknowledged;
    int64_t next = 1;
    constexpr int kRounds = 4;
    for (int round = 0; round < kRounds; ++round) {
        int port = -1;
        const pid_t pid = startService(dir, port);
        ASSERT_GT(port, 0) << "the service did not start";
        std::mutex m;
        std::atomic<bool> stop{false};
        std::vector<std::thread> clients;
        clients.reserve(8);
        for (int c = 0; c < 8; ++c) {
            clients.emplace_back([&, c] {
                httplib::Client client("127.0.0.1", port);
                client.set_tcp_nodelay(true);
                client.set_keep_alive(true);
                while (!stop) {
                    int64_t score;
                    {
                        std::lock_guard<std::mutex> lock(m);
                        score = next++;
                    }
                    const int type = 1 + c;
                    auto r = client.Post(setTarget(type, score).c_str(), "", "text/plain");
                    if (!r) {
                        return;  // the service is gone
                    }
                    if (r->status == 200) {
                        std::lock_guard<std::mutex> lock(m);
                        acknowledged.emplace(type, score);
                    }
                }
            });
        }
        // Kill in the middle of the load: once some submissions of this round
        // are answered (however slow the machine), then at a random moment.
        const size_t before = [&] {
            std::lock_guard<std::mutex> lock(m);
            return acknowledged.size();
        }();
        for (int i = 0; i < 1000; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            std::lock_guard<std::mutex> lock(m);
            if (acknowledged.size() >= before + 40) {
                break;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(rng() % 100));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        stop = true;
        for (auto& t : clients) {
            t.join();
        }
    }
    // A last start opens the file after the final kill, as an operator's restart would.
    int port = -1;
    const pid_t pid = startService(dir, port);
    ASSERT_GT(port, 0);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);

    const auto stored = storedSubmissions(dir / "records.sqlite");
    int lost = 0;
    for (const auto& a : acknowledged) {
        lost += stored.count(a) == 0;
    }
    EXPECT_GT(acknowledged.size(), 100u);
    EXPECT_EQ(lost, 0) << "of " << acknowledged.size() << " acknowledged submissions";
    std::printf("record service kill test: %d kills, %zu acknowledged, %d lost\n", kRounds,
                acknowledged.size(), lost);
}
