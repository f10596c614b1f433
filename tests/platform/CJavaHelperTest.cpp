// Host call helpers: signatures, argument passing and the neutral results of
// methods the host lacks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/CJavaHelper.h"
#include "platform/InProcessHostTransport.h"

namespace {

// Drives the helper against an in-process transport that stands in for the host. Handlers
// registered under a class, method name and signature log each call and its arguments, and the
// tests compare those logs with what the helper was asked to do. Message boxes are collected
// separately, to tell a silent miss from a reported one. The transport is a static setting shared
// by all helpers, so each test sets or clears it before making calls.
const char* const kLib = "cn/brakmoor/toolkit/FunctionLibrary";

// Installs a fresh transport for each test and removes it afterwards.
class CJavaHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        CJavaHelper::setTransport(&m_transport);
        m_transport.setMessageBoxHandler(
            [this](const std::string& message, const std::string& title) {
                m_boxes.push_back(title + ": " + message);
            });
    }
    // The static pointer refers to a member of this fixture, so it is cleared before that member
    // is destroyed.
    void TearDown() override { CJavaHelper::setTransport(nullptr); }

    // Registers a method that records its arguments and returns `result`.
    void record(const std::string& method, const std::string& signature,
                const HostValue& result = {}) {
        // The handler runs long after record() has returned, so it captures method, signature and
        // result by value; only the fixture is reached through this.
        m_transport.registerMethod(kLib, method, signature, [=, this](const HostArgs& args) {
            m_calls.push_back(method + signature);
            m_lastArgs = args;
            return result;
        });
    }

    CJavaHelper m_helper;
    InProcessHostTransport m_transport;
    std::vector<std::string> m_calls;
    HostArgs m_lastArgs;
    std::vector<std::string> m_boxes;
};

TEST_F(CJavaHelperTest, EachHelperCallsItsSignatureWithItsArguments) {
    record("startLoadAds", "()V");
    record("isLoaded", "()Z", HostValue(true));
    record("alert", "(Ljava/lang/String;)V");
    record("setBannerVisible", "(Z)V");
    record("doEventVaule", "(Ljava/lang/String;I)V");

    m_helper.callStaticVoidVoidFunction(kLib, "startLoadAds");
    EXPECT_TRUE(m_helper.callStaticBoolVoidFunction(kLib, "isLoaded"));
    m_helper.callStaticVoidStringFunction(kLib, "alert", "Ünïcode ✓");
    // m_lastArgs holds just the latest call's arguments, so each check has to come before the next
    // helper call.
    EXPECT_EQ(m_lastArgs, HostArgs{HostValue(std::string("Ünïcode ✓"))});
    m_helper.callStaticVoidBoolFunction(kLib, "setBannerVisible", false);
    EXPECT_EQ(m_lastArgs, HostArgs{HostValue(false)});
    m_helper.callStaticVoidString_IntFunction(kLib, "doEventVaule", "level", -3);
    EXPECT_EQ(m_lastArgs, (HostArgs{HostValue(std::string("level")), HostValue(-3)}));

    EXPECT_EQ(m_calls, (std::vector<std::string>{
                           "startLoadAds()V", "isLoaded()Z", "alert(Ljava/lang/String;)V",
                           "setBannerVisible(Z)V", "doEventVaule(Ljava/lang/String;I)V"}));
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(CJavaHelperTest, MissingMethodsGiveNeutralResults) {
    // Same names under other signatures or classes do not count as present.
    record("isLoaded", "()V");
    m_transport.registerMethod("cn/brakmoor/toolkit/RewardedAdsLibrary", "alert",
                               "(Ljava/lang/String;)V", [this](const HostArgs&) {
                                   m_calls.push_back("wrong class");
                                   return HostValue{};
                               });

    m_helper.callStaticVoidVoidFunction(kLib, "nothing");
    // The bool helper looks for "()Z" and only "()V" is registered, so the handler must not run
    // and the answer is false.
    EXPECT_FALSE(m_helper.callStaticBoolVoidFunction(kLib, "isLoaded"));
    m_helper.callStaticVoidStringFunction(kLib, "alert", "hi");
    m_helper.callStaticVoidBoolFunction(kLib, "setBannerVisible", true);
    EXPECT_TRUE(m_calls.empty());
    EXPECT_TRUE(m_boxes.empty());  // only the string+int helper complains

    m_helper.callStaticVoidString_IntFunction(kLib, "doEventVaule", "level", 1);
    EXPECT_EQ(m_boxes, std::vector<std::string>{"doEventVaule: function not exist!"});
}

TEST_F(CJavaHelperTest, BoolHelperReadsOnlyABoolTrueAsTrue) {
    // HostValue(1) holds an int, not a bool, so it must not be converted to true.
    record("isLoaded", "()Z", HostValue(1));  // a host answering the wrong type
    EXPECT_FALSE(m_helper.callStaticBoolVoidFunction(kLib, "isLoaded"));
}

TEST(CJavaHelperNoHost, WithoutTransportEverythingIsMissing) {
    // This test has no fixture, so it removes the transport itself instead of relying on what ran
    // before.
    CJavaHelper::setTransport(nullptr);
    CJavaHelper helper;
    helper.callStaticVoidVoidFunction(kLib, "startLoadAds");
    EXPECT_FALSE(helper.callStaticBoolVoidFunction(kLib, "isRewardedAdLoaded"));
    helper.callStaticVoidString_IntFunction(kLib, "doEventVaule", "x", 1);  // no crash, no box
}

TEST_F(CJavaHelperTest, HandlerMayUnregisterItselfWhileRunning) {
    // The handler still uses its captured this after removing its own registration, so the
    // transport has to keep the running function alive until it returns. The second call then
    // finds nothing, which leaves one entry.
    m_transport.registerMethod(kLib, "once", "()V", [this](const HostArgs&) {
        m_transport.unregisterMethod(kLib, "once", "()V");
        m_calls.push_back("once");
        return HostValue{};
    });
    m_helper.callStaticVoidVoidFunction(kLib, "once");
    m_helper.callStaticVoidVoidFunction(kLib, "once");
    EXPECT_EQ(m_calls, std::vector<std::string>{"once"});
}

}  // namespace
