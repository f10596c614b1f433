// Banner state and forwarding of the platform services to the host.
#include "platform/CPlatformDelegate.h"

#include "engine/engine.h"
#include "platform/CAndroidIosDelegate.h"
#include "platform/CJavaHelper.h"
#include "platform/HostClasses.h"

namespace {

// Passes platform requests on to CAndroidIosDelegate and remembers the last banner placement and
// visibility asked for. The constructor puts the FunctionLibrary class path into CJavaHelper,
// where the forwarded calls read it, so this delegate has to exist before they are made. When the
// host reports a banner, onBannerShow arms a short timer whose check hides the banner again if
// hiding was the last request.
CAndroidIosDelegate* host() {
    return CAndroidIosDelegate::getInstance();
}

}  // namespace

CPlatformDelegate* CPlatformDelegate::getInstance() {
    static CPlatformDelegate delegate;
    return &delegate;
}

CPlatformDelegate::CPlatformDelegate() {
    CJavaHelper::getInstance()->setClassName(kHostFunctionLibrary);
}

void CPlatformDelegate::startLoadBannerAd() {
    host()->startLoadBannerAd();
}

void CPlatformDelegate::setBannerIsAtTop(bool top) {
    m_isBannerAtTop = top;
    host()->setBannerIsAtTop(top);
}

void CPlatformDelegate::setBannerVisible(bool visible) {
    m_isBannerVisible = visible;
    host()->setBannerVisible(visible);
}

void CPlatformDelegate::doShowInterstitialAd() {
    host()->doShowInterstitialAd();
}

void CPlatformDelegate::doRequestFullAd() {
    host()->doRequestFullAd();
}

void CPlatformDelegate::doEventByName(const std::string& name) {
    host()->doEventByName(name);
}

void CPlatformDelegate::doEventVaule(const std::string& name, int value) {
    host()->doEventVaule(name, value);
}

void CPlatformDelegate::openWebUrl(const std::string& address) {
    host()->openWebUrl(address);
}

void CPlatformDelegate::doRate() {
    host()->doRate();
}

void CPlatformDelegate::doAlert(const std::string& message) {
    host()->doAlert(message);
}

void CPlatformDelegate::onBannerShow() {
    m_isBannerShown = true;
    auto* scheduler = engine::Director::getInstance()->getScheduler();
    // A check still pending from an earlier report is dropped first, so a second report within 0.1
    // s starts the wait afresh.
    scheduler->unschedule(schedule_selector(CPlatformDelegate::checkBannerVisibility), this);
    scheduler->schedule(schedule_selector(CPlatformDelegate::checkBannerVisibility), this, 0.1f,
                        false);
}

void CPlatformDelegate::checkBannerVisibility(float dt) {
    (void)dt;
    // The check takes itself off the scheduler, which would otherwise call it again every 0.1 s.
    engine::Director::getInstance()->getScheduler()->unschedule(
        schedule_selector(CPlatformDelegate::checkBannerVisibility), this);
    // Read when the timer fires, so a visibility request made during the wait counts.
    if (!m_isBannerVisible) {
        host()->setBannerVisible(false);
    }
}

void CPlatformDelegate::doVedioPlayCallBack() {}

void CPlatformDelegate::onFullAdClose() {}
