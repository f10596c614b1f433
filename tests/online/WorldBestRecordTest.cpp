// World-best submissions against a record server on 127.0.0.1 run by the
// test: the exact address and signature, POST with an empty body, negative
// scores, the key never on the wire, and silence when nothing answers.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "RecordServer.h"
#include "app/GameSettings.h"
#include "engine/testing/TestApp.h"
#include "online/CWorldBestRecordManager.h"
#include "online/SHA1.h"

namespace {

constexpr const char* kKey = "Kp7Qw2Zr9Xt4Lm6Nb1Vc";  // a 20-character test constant

std::string sha1Of(const std::string& text) {
    SHA1 sha;
    sha.addBytes(text.data(), static_cast<int>(text.size()));
    return sha.getFingerprint();
}

class WorldBestRecordTest : public ::testing::Test {
protected:
    void SetUp() override { GameSettings::getInstance().clear(); }
    void TearDown() override { GameSettings::getInstance().clear(); }
    void useService(const std::string& base) {
        GameSettings::getInstance().loadFromText("[services]\nrecord_service_url = " + base + "\n");
    }
    // Steps frames for a moment so the client's completions, which follow
    // the server's reply, reach the main thread.
    void settle() {
        for (int i = 0; i < 40; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            m_app.step(1);
        }
    }

    engine::testing::TestApp m_app;
    online_test::RecordServer m_server;
};

TEST_F(WorldBestRecordTest, SubmissionIsASignedPostWithAnEmptyBody) {
    useService(m_server.baseUrl());
    CWorldBestRecordManager::getInstance()->setBestRecord("Android_CorvelleLite", kKey, 9, 1234);
    const auto requests = m_server.waitFor(1);
    ASSERT_EQ(requests.size(), 1u);
    const std::string sign =
        sha1Of(std::string("sn=Android_CorvelleLite&type=9&record=1234&key=") + kKey);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target,
              "/api/WorldBestRecord/Set?sn=Android_CorvelleLite&type=9&record=1234&sign=" + sign);
    EXPECT_TRUE(requests[0].body.empty());
    EXPECT_NE(requests[0].headers.find("Content-Length: 0"), std::string::npos);
    EXPECT_EQ(requests[0].headers.find(kKey), std::string::npos);
    EXPECT_EQ(requests[0].target.find(kKey), std::string::npos);
    settle();
}

TEST_F(WorldBestRecordTest, NegativeScoreKeepsItsSignInTextAndAddress) {
    useService(m_server.baseUrl());
    CWorldBestRecordManager::getInstance()->setBestRecord("sn1", kKey, 3, -42);
    const auto requests = m_server.waitFor(1);
    ASSERT_EQ(requests.size(), 1u);
    const std::string sign = sha1Of(std::string("sn=sn1&type=3&record=-42&key=") + kKey);
    EXPECT_EQ(requests[0].target, "/api/WorldBestRecord/Set?sn=sn1&type=3&record=-42&sign=" + sign);
    settle();
}

TEST_F(WorldBestRecordTest, RefusedConnectionIsSilentAndLaterSubmissionsStillGo) {
    // A port nothing listens on: bind, read the port, close.
    int refusedPort = 0;
    {
        online_test::RecordServer closed;
        refusedPort = std::stoi(closed.baseUrl().substr(closed.baseUrl().rfind(':') + 1));
    }
    useService("http://127.0.0.1:" + std::to_string(refusedPort));
    CWorldBestRecordManager::getInstance()->setBestRecord("sn1", kKey, 1, 10);
    useService(m_server.baseUrl());
    CWorldBestRecordManager::getInstance()->setBestRecord("sn1", kKey, 1, 11);
    // The client sends one after another: the second arriving means the first ended.
    const auto requests = m_server.waitFor(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].target.find("record=11&"), std::string::npos);
    settle();
}

TEST_F(WorldBestRecordTest, NothingIsSentWithoutAServiceAddress) {
    useService("");
    CWorldBestRecordManager::getInstance()->setBestRecord("sn1", kKey, 1, 10);
    useService(m_server.baseUrl());
    CWorldBestRecordManager::getInstance()->setBestRecord("sn1", kKey, 1, 12);
    const auto requests = m_server.waitFor(1);
    settle();
    ASSERT_EQ(m_server.waitFor(2, 0.1).size(), 1u);
    EXPECT_NE(requests[0].target.find("record=12&"), std::string::npos);
}

}  // namespace
