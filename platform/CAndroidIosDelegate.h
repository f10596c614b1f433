// The phone's implementation of the platform services: every operation is
// one static call of the host's FunctionLibrary, whose class path it reads
// from the CJavaHelper singleton. It keeps no state.
#pragma once

#include <string>

#include "gui/CSingleton.h"

class CAndroidIosDelegate : public CSingleton<CAndroidIosDelegate> {
public:
    void startLoadBannerAd();                               // "startLoadAds" ()V
    void setBannerIsAtTop(bool top);                        // "setBannerIsTop" (Z)V
    void setBannerVisible(bool visible);                    // "setBannerVisible" (Z)V
    void doShowInterstitialAd();                            // "doShowFullAd" (Z)V with true
    void doRequestFullAd();                                 // "doRequestFullAd" ()V
    void doEventByName(const std::string& name);            // "doEventByName"
    void doEventVaule(const std::string& name, int value);  // "doEventVaule"
    void openWebUrl(const std::string& address);            // "openWebUrl"
    void doRate();                                          // "doRate" ()V
    void doAlert(const std::string& message);               // "alert"
};
