// The player's data under SIGKILL: a child process keeps changing the player
// state and tells the parent through a pipe after each setter returns; it is
// killed at random moments. After each kill the store must open intact, not
// reset, and hold every change whose setter returned (the one in flight may
// or may not have landed). CORVELLE_KILLS sets the number of kills (100 by
// default; scripts/test runs more); the figures are printed at the end.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "app/GameData.h"
#include "engine/testing/TestApp.h"

namespace {

constexpr int kFields = 7;

// Change number n sets field n % kFields to n (every value only grows, so
// the keep-the-maximum setters take each one).
void applyChange(GameData* data, int64_t n) {
    const int v = static_cast<int>(n);
    switch (n % kFields) {
        case 0:
            data->setGoldNum(v);
            break;
        case 1:
            data->setDiamondNum(v);
            break;
        case 2:
            data->setTotalTiles(v);
            break;
        case 3:
            data->setBestTiles(v);
            break;
        case 4:
            data->setTotalTimesSongPlayed(v);
            break;
        case 5:
            data->setLevelRankType(v);
            break;
        default:
            data->setBestRate(static_cast<float>(v));
            break;
    }
}

int64_t readField(GameData* data, int field) {
    switch (field) {
        case 0:
            return data->getGoldNum();
        case 1:
            return data->getDiamondNum();
        case 2:
            return data->getTotalTiles();
        case 3:
            return data->getBestTiles();
        case 4:
            return data->getTotalTimesSongPlayed();
        case 5:
            return data->getLevelRankType();
        default:
            return static_cast<int64_t>(data->getBestRate());
    }
}

[[noreturn]] void changeForever(const std::string& folder, int64_t first, int confirmFd) {
    engine::UserDefault::setDataFolder(folder);
    GameData* data = GameData::getInstance();
    for (int64_t n = first;; ++n) {
        applyChange(data, n);
        if (write(confirmFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) {
            _exit(2);
        }
    }
}

int killsWanted() {
    const char* text = std::getenv("CORVELLE_KILLS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 100;
}

}  // namespace

TEST(PlayerStateKill, EveryChangeWhoseSetterReturnedSurvivesSigkill) {
    engine::testing::TestApp app;
    const std::string& folder = app.dataFolder();
    GameData::destroyInstance();
    engine::UserDefault::destroyInstance();  // the child must not share an open connection

    const int kills = killsWanted();
    std::mt19937 rng(20261224u);
    std::array<int64_t, kFields> expected{};  // last confirmed value per field (0: none yet)
    int64_t next = 1;                         // the next child's first change
    long long checked = 0, lost = 0, corrupt = 0;
    for (int round = 0; round < kills; ++round) {
        int confirm[2];
        ASSERT_EQ(pipe(confirm), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(confirm[0]);
            changeForever(folder, next, confirm[1]);
        }
        close(confirm[1]);
        int64_t confirmed = next - 1, n = 0;
        auto takeConfirmation = [&] {
            if (read(confirm[0], &n, sizeof n) != static_cast<ssize_t>(sizeof n)) {
                return false;
            }
            confirmed = n;
            expected[static_cast<size_t>(n % kFields)] = n;
            ++checked;
            return true;
        };
        // Three rounds in four kill at a random moment after the first change
        // returned, so they kill a writer at work however slowly a loaded
        // machine starts it; the fourth kills at any moment from the start,
        // the store's opening included.
        const bool anyMoment = round % 4 == 3;
        const bool started = anyMoment || takeConfirmation();
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 30000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(started) << "round " << round << ": the writer died before its first change";
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the writer stopped by itself";
        while (takeConfirmation()) {
        }
        close(confirm[0]);

        ::testing::internal::CaptureStderr();
        GameData* data = GameData::getInstance();
        const std::string log = ::testing::internal::GetCapturedStderr();
        const bool intact = engine::UserDefault::getInstance()->isPersistent() &&
                            log.find("damaged") == std::string::npos;
        if (!intact) {
            ++corrupt;
            ADD_FAILURE() << "round " << round << ": the store did not open intact: " << log;
        }
        const int64_t inFlight = confirmed + 1;
        for (int field = 0; field < kFields; ++field) {
            const int64_t stored = readField(data, field);
            const int64_t want = expected[static_cast<size_t>(field)];
            if (stored == want || (inFlight % kFields == field && stored == inFlight)) {
                continue;
            }
            const bool older = stored < want;
            (older ? lost : corrupt) += 1;
            ADD_FAILURE() << "round " << round << ": field " << field << " holds " << stored
                          << ", the last returned change set " << want;
        }
        // Whatever landed in flight is the field's value from now on.
        expected[static_cast<size_t>(inFlight % kFields)] =
            readField(data, static_cast<int>(inFlight % kFields));
        next = inFlight + 1;
        GameData::destroyInstance();
        engine::UserDefault::destroyInstance();
    }
    std::printf("player data kill test: %d kills, %lld writes checked, %lld lost, %lld corrupt\n",
                kills, checked, lost, corrupt);
    EXPECT_GE(checked, kills - kills / 4) << "a round's first change went unconfirmed";
}
