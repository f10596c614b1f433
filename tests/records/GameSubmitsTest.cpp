// End to end: the game's own world-best submission, sent through the
// engine's HTTP client, reaches a record service on a loopback port and the
// best is stored; a submission signed with another constant is refused.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ServiceFixture.h"
#include "app/GameSettings.h"
#include "engine/testing/TestApp.h"
#include "online/CWorldBestRecordManager.h"

using namespace records_test;

namespace {

// Steps frames (so completions reach the main thread) until `done` or 10 s.
template <typename Pred>
bool waitFor(engine::testing::TestApp& app, Pred done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
        app.step(1);
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

}  // namespace

TEST(GameSubmitsToService, TheGamesRequestIsAcceptedAndStored) {
    engine::testing::TestApp app;
    ServiceRunner svc(freshStore(Backend::Sqlite));
    GameSettings::getInstance().clear();
    GameSettings::getInstance().loadFromText(
        "[services]\nrecord_service_url = http://127.0.0.1:" + std::to_string(svc.port()) + "\n");
    auto* manager = CWorldBestRecordManager::getInstance();
    manager->setBestRecord(kApp, kKey, 5, 777);
    manager->setBestRecord(kApp, "Wrong4Lz8Rk2Tn6Wb0Ym", 6, 999);
    manager->setBestRecord(kApp, kKey, 5, 1200);
    EXPECT_TRUE(waitFor(app, [&] {
        auto r = svc.store().get(kApp, 5);
        return r && r->accepted == 2;
    }));
    app.step(5);
    const auto kept = svc.store().get(kApp, 5);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->best, 1200);
    EXPECT_FALSE(svc.store().get(kApp, 6));  // the forged one
    GameSettings::getInstance().clear();
}
