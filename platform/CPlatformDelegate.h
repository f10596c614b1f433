// The one way screens reach the host's platform services: banner and
// interstitial ads, analytics events, web pages, alerts and the rating
// action. It keeps the little banner state the core needs and forwards every
// request to CAndroidIosDelegate. Main thread only.
#pragma once

#include <string>

#include "engine/base/Ref.h"

class CPlatformDelegate : public engine::Ref {
public:
    // The process-wide delegate (a function-local static, made on first use).
    static CPlatformDelegate* getInstance();

    void startLoadBannerAd();
    // Stores the flag and forwards it.
    void setBannerIsAtTop(bool top);
    // Stores the requested visibility and forwards it.
    void setBannerVisible(bool visible);
    void doShowInterstitialAd();
    void doRequestFullAd();
    void doEventByName(const std::string& name);
    void doEventVaule(const std::string& name, int value);
    void openWebUrl(const std::string& address);
    void doRate();
    void doAlert(const std::string& message);

    // Host report: the banner appeared. Marks it shown and, 0.1 s later on
    // the engine's scheduler, hides it again if the core wants it hidden.
    void onBannerShow();
    // Host report: a host video ended. Nothing to do in this game.
    void doVedioPlayCallBack();
    // Host report: an interstitial was closed. Nothing to do in this game.
    void onFullAdClose();

    bool getIsBannerShown() const { return m_isBannerShown; }
    bool getIsBannerAtTop() const { return m_isBannerAtTop; }

private:
    CPlatformDelegate();
    // The one-shot check after a banner report.
    void checkBannerVisibility(float dt);

    bool m_isBannerShown = false;   // the host has reported the banner shown
    bool m_isBannerAtTop = true;    // last placement asked for
    bool m_isBannerVisible = true;  // last visibility asked for by the core
};
