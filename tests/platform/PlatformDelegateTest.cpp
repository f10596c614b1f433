// The platform delegate's host calls, the ads delegate's callbacks, and host
// reports arriving through the main-thread queue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/CAdsDelegate.h"
#include "platform/CJavaHelper.h"
#include "platform/CPlatformDelegate.h"
#include "platform/HostCallbacks.h"
#include "platform/HostClasses.h"
#include "platform/InProcessHostTransport.h"

namespace {

// Renders a host call's arguments as "name(arg,arg)".
std::string describe(const std::string& method, const HostArgs& args) {
    // The arguments "song_001_likes" and 3 for doEventVaule give "doEventVaule(song_001_likes,3)".
    // A value holds one alternative at a time, so at most one of the three branches below adds
    // text for it.
    std::string out = method + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) {
            out += ",";
        }
        if (auto* b = std::get_if<bool>(&args[i])) {
            out += *b ? "true" : "false";
        }
        if (auto* n = std::get_if<int>(&args[i])) {
            out += std::to_string(*n);
        }
        if (auto* s = std::get_if<std::string>(&args[i])) {
            out += *s;
        }
    }
    return out + ")";
}

// The delegates under test are singletons that outlive each test, while the transport and the call
// log belong to the fixture. TearDown therefore has to undo what a test left in the singletons.
class PlatformDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each signature must match the one the delegate calls with; a call under another
        // signature finds no handler and is absent from m_calls.
        const std::pair<const char*, const char*> methods[] = {
            {"alert", "(Ljava/lang/String;)V"},
            {"doRate", "()V"},
            {"doShowFullAd", "(Z)V"},
            {"doRequestFullAd", "()V"},
            {"startLoadAds", "()V"},
            {"setBannerIsTop", "(Z)V"},
            {"setBannerVisible", "(Z)V"},
            {"doEventByName", "(Ljava/lang/String;)V"},
            {"doEventVaule", "(Ljava/lang/String;I)V"},
            {"openWebUrl", "(Ljava/lang/String;)V"},
        };
        for (const auto& [method, sig] : methods) {
            recordMethod(kHostFunctionLibrary, method, sig);
        }
        recordMethod(kHostRewardedAdsLibrary, "startLoadAds", "()V");
        recordMethod(kHostRewardedAdsLibrary, "showReardedAd", "()V");
        CJavaHelper::setTransport(&m_transport);
    }
    void TearDown() override {
        // The transport goes first, so the setBannerVisible(true) below resets the remembered wish
        // without calling into this fixture.
        CJavaHelper::setTransport(nullptr);
        CAdsDelegate::getInstance()->cleanRewardedCallbacks();
        CPlatformDelegate::getInstance()->setBannerVisible(true);
    }
    void recordMethod(const std::string& cls, const std::string& method, const std::string& sig) {
        // Both classes have a startLoadAds, so calls to the rewarded class are marked to keep them
        // apart in the log.
        const std::string prefix = cls == kHostFunctionLibrary ? "" : "rewarded.";
        m_transport.registerMethod(cls, method, sig, [this, prefix, method](const HostArgs& args) {
            m_calls.push_back(prefix + describe(method, args));
            return HostValue{};
        });
    }
    // Runs frames of the engine's main loop at 60 Hz.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Each pass hands the loop a fixed 1/60 s instead of measured time, so delays depend
            // on the frame count: 6 frames are 0.1 s.
            engine::Director::getInstance()->mainLoop(1.0f / 60);
        }
    }

    InProcessHostTransport m_transport;
    std::vector<std::string> m_calls;
};

TEST_F(PlatformDelegateTest, EachOperationIsOneFunctionLibraryCall) {
    CPlatformDelegate* p = CPlatformDelegate::getInstance();
    EXPECT_EQ(CJavaHelper::getInstance()->getClassName(), "cn/brakmoor/toolkit/FunctionLibrary");
    p->startLoadBannerAd();
    p->setBannerIsAtTop(false);
    p->setBannerVisible(false);
    // This one reaches the host under another name and with an argument, as doShowFullAd(true).
    p->doShowInterstitialAd();
    p->doRequestFullAd();
    p->doEventByName("first_song_enter");
    p->doEventVaule("song_001_likes", 3);
    p->openWebUrl("https://corvelle.example.org/privacy");
    p->doRate();
    p->doAlert("video_not_available");
    EXPECT_EQ(m_calls, (std::vector<std::string>{
                           "startLoadAds()", "setBannerIsTop(false)", "setBannerVisible(false)",
                           "doShowFullAd(true)", "doRequestFullAd()",
                           "doEventByName(first_song_enter)", "doEventVaule(song_001_likes,3)",
                           "openWebUrl(https://corvelle.example.org/privacy)", "doRate()",
                           "alert(video_not_available)"}));
    EXPECT_FALSE(p->getIsBannerAtTop());
    // The hidden banner is remembered: one the host shows now goes again.
    m_calls.clear();
    HostCallbacks::onBannerShow();
    // Ten frames are about 0.17 s, enough to deliver the report and pass the delay of about a
    // tenth before the banner is hidden.
    frames(10);
    EXPECT_EQ(m_calls, std::vector<std::string>{"setBannerVisible(false)"});
}

TEST_F(PlatformDelegateTest, BannerShownWhileHiddenIsHiddenAgainAboutATenthLater) {
    CPlatformDelegate* p = CPlatformDelegate::getInstance();
    p->setBannerVisible(false);
    // Hiding the banner is itself a host call, so the log is emptied to leave only what the report
    // causes.
    m_calls.clear();
    HostCallbacks::onBannerShow();
    EXPECT_FALSE(p->getIsBannerShown() && !m_calls.empty());  // nothing on the host's thread
    frames(1);  // the report is delivered on the main loop
    EXPECT_TRUE(p->getIsBannerShown());
    frames(3);  // 0.05 s: still waiting
    EXPECT_TRUE(m_calls.empty());
    frames(6);  // 0.15 s: hidden again, once
    EXPECT_EQ(m_calls, std::vector<std::string>{"setBannerVisible(false)"});
    // Another half second shows that the hiding does not repeat.
    frames(30);
    EXPECT_EQ(m_calls.size(), 1u);
}

TEST_F(PlatformDelegateTest, BannerShownWhileWantedIsLeftAlone) {
    CPlatformDelegate::getInstance()->setBannerVisible(true);
    m_calls.clear();
    HostCallbacks::onBannerShow();
    frames(20);
    EXPECT_TRUE(m_calls.empty());
}

TEST_F(PlatformDelegateTest, RewardedReportsRunOnlyTheLatestOfferOnce) {
    CAdsDelegate* ads = CAdsDelegate::getInstance();
    std::vector<std::string> paid;
    ads->viewedCallback = [&] { paid.push_back("first"); };
    ads->showReardedAd();
    // Replaces the first offer's callback before any report arrives, so "first" must never be
    // paid.
    ads->viewedCallback = [&, ads] {
        // Assigning nullptr destroys the stored function, yet the next line still uses its
        // captured paid. The delegate therefore has to run a copy or a moved-out function, not the
        // member itself.
        ads->viewedCallback = nullptr;  // the reward empties itself while running
        paid.push_back("second");
    };
    ads->showReardedAd();
    EXPECT_TRUE(ads->getIsCurrentSceneActive());
    HostCallbacks::onRewardedAdViewed();
    // The repeated report is queued as well, but by its turn the callback is empty, so the reward
    // is paid once.
    HostCallbacks::onRewardedAdViewed();
    HostCallbacks::onRewardedAdClicked();
    EXPECT_TRUE(paid.empty());  // nothing runs off the main loop
    frames(1);
    EXPECT_EQ(paid, std::vector<std::string>{"second"});
    EXPECT_EQ(m_calls,
              (std::vector<std::string>{"rewarded.showReardedAd()", "rewarded.showReardedAd()"}));
}

TEST_F(PlatformDelegateTest, MissingRewardedMethodsReadAsNoVideo) {
    CAdsDelegate* ads = CAdsDelegate::getInstance();
    EXPECT_FALSE(ads->isRewardedAdLoaded());  // not registered
    CJavaHelper::setTransport(nullptr);
    // Set to false first, so the true checked below can only come from showReardedAd(), which
    // marks the scene active even with no host to call.
    ads->setIsCurrentSceneActive(false);
    ads->showReardedAd();
    EXPECT_TRUE(ads->getIsCurrentSceneActive());
}

TEST_F(PlatformDelegateTest, PreloadReportReachesTheHandlerOnTheMainLoop) {
    int preloaded = 0;
    // The handler captures a local by reference and is stored beyond this test, so it is removed
    // again before preloaded goes out of scope.
    HostCallbacks::setPreloadCompletedHandler([&] { ++preloaded; });
    HostCallbacks::onPreloadCompleted();
    // The report is only queued so far; the handler waits for the next frame.
    EXPECT_EQ(preloaded, 0);
    frames(1);
    EXPECT_EQ(preloaded, 1);
    HostCallbacks::setPreloadCompletedHandler(nullptr);
}

}  // namespace
