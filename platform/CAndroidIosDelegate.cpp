// One FunctionLibrary call per platform service.
#include "platform/CAndroidIosDelegate.h"

#include "platform/CJavaHelper.h"

namespace {

// Forwards each platform service to one static method of the host through the shared call helper.
// Each operation fetches the helper and its class path anew, then picks the helper function whose
// parameter kinds match the host method. The method names are looked up by the host at run time,
// so their spelling here must match the host's exactly.
CJavaHelper* helper() {
    return CJavaHelper::getInstance();
}

const std::string& libraryPath() {
    return helper()->getClassName();
}

}  // namespace

void CAndroidIosDelegate::startLoadBannerAd() {
    // CAdsDelegate calls a method of the same name on its own class path; the path alone separates
    // banners from rewarded videos.
    helper()->callStaticVoidVoidFunction(libraryPath(), "startLoadAds");
}

void CAndroidIosDelegate::setBannerIsAtTop(bool top) {
    helper()->callStaticVoidBoolFunction(libraryPath(), "setBannerIsTop", top);
}

void CAndroidIosDelegate::setBannerVisible(bool visible) {
    helper()->callStaticVoidBoolFunction(libraryPath(), "setBannerVisible", visible);
}

void CAndroidIosDelegate::doShowInterstitialAd() {
    helper()->callStaticVoidBoolFunction(libraryPath(), "doShowFullAd", true);
}

void CAndroidIosDelegate::doRequestFullAd() {
    helper()->callStaticVoidVoidFunction(libraryPath(), "doRequestFullAd");
}

void CAndroidIosDelegate::doEventByName(const std::string& name) {
    helper()->callStaticVoidStringFunction(libraryPath(), "doEventByName", name);
}

void CAndroidIosDelegate::doEventVaule(const std::string& name, int value) {
    // Unlike the other calls here, this one shows a message box when a transport is installed but
    // the call fails.
    helper()->callStaticVoidString_IntFunction(libraryPath(), "doEventVaule", name, value);
}

void CAndroidIosDelegate::openWebUrl(const std::string& address) {
    helper()->callStaticVoidStringFunction(libraryPath(), "openWebUrl", address);
}

void CAndroidIosDelegate::doRate() {
    helper()->callStaticVoidVoidFunction(libraryPath(), "doRate");
}

void CAndroidIosDelegate::doAlert(const std::string& message) {
    helper()->callStaticVoidStringFunction(libraryPath(), "alert", message);
}
