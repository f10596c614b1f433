// Rewarded-video calls and report callbacks.
#include "platform/CAdsDelegate.h"

#include "platform/CJavaHelper.h"
#include "platform/HostClasses.h"

CAdsDelegate* CAdsDelegate::getInstance() {
    static CAdsDelegate delegate;
    return &delegate;
}

CAdsDelegate::CAdsDelegate() : m_classPath(kHostRewardedAdsLibrary) {}

CAdsDelegate::~CAdsDelegate() = default;

void CAdsDelegate::startLoadAds() {
    CJavaHelper::getInstance()->callStaticVoidVoidFunction(m_classPath, "startLoadAds");
}

bool CAdsDelegate::isRewardedAdLoaded() {
    return CJavaHelper::getInstance()->callStaticBoolVoidFunction(m_classPath,
                                                                  "isRewardedAdLoaded");
}

void CAdsDelegate::showReardedAd() {
    m_isCurrentSceneActive = true;
    CJavaHelper::getInstance()->callStaticVoidVoidFunction(m_classPath, "showReardedAd");
}

void CAdsDelegate::cleanRewardedCallbacks() {
    viewedCallback = nullptr;
    clickedCallback = nullptr;
    canceledCallback = nullptr;
}

void CAdsDelegate::runCallback(std::function<void()>& field) {
    if (!field) {
        return;
    }
    // Run a copy: the field stays set (emptying it is the reward's job), and
    // the running callable survives the reward emptying or replacing it.
    std::function<void()> running = field;
    running();
}
