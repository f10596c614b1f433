// Rewarded videos: asks the host to load, tells whether one is ready, asks
// it to show one, and carries the callbacks through which the host's
// reports reach the screen that offered the video. The offering screen sets
// its reward as the viewed callback just before showing; the reward empties
// it. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"

class CAdsDelegate : public engine::Ref {
public:
    // The process-wide delegate (a function-local static, made on first use).
    static CAdsDelegate* getInstance();

    ~CAdsDelegate() override;
    virtual bool getIsCurrentSceneActive() const { return m_isCurrentSceneActive; }
    virtual void setIsCurrentSceneActive(bool active) { m_isCurrentSceneActive = active; }

    // Asks the host to start loading rewarded videos.
    void startLoadAds();
    // True when the host can show a video now; false when it lacks the method.
    bool isRewardedAdLoaded();
    // Sets the active flag, then asks the host to show the video.
    void showReardedAd();
    // Empties the viewed, clicked and canceled callbacks.
    void cleanRewardedCallbacks();

    // Run the matching callback if set; the field is left as it is, and a
    // reward may empty or replace its own field while it runs.
    void runViewedCallback() { runCallback(viewedCallback); }
    void runClickedCallback() { runCallback(clickedCallback); }
    void runCanceledCallback() { runCallback(canceledCallback); }

    std::function<void()> viewedCallback;    // reward for a video watched to its end; may be empty
    std::function<void()> clickedCallback;   // click on the video; nothing sets it
    std::function<void()> canceledCallback;  // video closed without reward; may be empty

private:
    CAdsDelegate();
    static void runCallback(std::function<void()>& field);

    std::string m_classPath;              // "cn/brakmoor/toolkit/RewardedAdsLibrary"
    bool m_isCurrentSceneActive = false;  // set by showReardedAd, cleared by leaving scenes
};
