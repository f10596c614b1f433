// The profile and settings page, the home scene's second page: a vertically
// scrolling column of five rows (privacy policy, language, rating, sound
// with its switch, and a rewarded video that pays 5 diamonds). The video row
// follows whether a video is ready and the language of the moment. Relies on
// SettingItem, Switcher, the player state, the song manager's click, the
// platform and rewarded-video delegates and the language screen.
#pragma once

#include "engine/2d/Layer.h"

namespace engine::extension {
class ScrollView;
}  // namespace engine::extension
class SettingItem;
class Switcher;

class PersonLayer : public engine::Layer {
public:
    // Diamonds a watched video pays.
    static constexpr int kVideoDiamonds = 5;

    // The page, auto-released; null when a row picture is missing.
    static PersonLayer* create();
    ~PersonLayer() override;

    // Leaving the stage drops a video reward still pending.
    void onExit() override;

    // Lays the rows out, 115 points apart from y = 200 (the flag is unused).
    void updateScrollView(bool animated = false);
    // Enables the video row with its +5 diamond hint when a video is ready,
    // else disables it with the "loading" title.
    void updateVideoAds();

    void onPrivacyClick(engine::Ref* sender);
    void onLanguageSetClick(engine::Ref* sender);
    void onRatingClick(engine::Ref* sender);
    void onVoiceChanged(bool on);
    void onVideoClick(engine::Ref* sender);
    // A second after a watched video: the sound and the +5 on the top bar.
    void doAniAfterVideo(float dt);

protected:
    PersonLayer() = default;

private:
    bool initPage();
    // The video reward, run when the host reports the video watched.
    void onVideoViewed();
    void dropPendingReward();

    engine::extension::ScrollView* m_scrollView = nullptr;  // child
    engine::Node* m_container = nullptr;                    // the scroll view's content
    float m_nextY = 0;                                      // layout cursor, points
    float m_viewHeight = 0;                                 // 0.946 of the window height
    SettingItem* m_privacyItem = nullptr;                   // children of the container
    SettingItem* m_languageItem = nullptr;
    SettingItem* m_ratingItem = nullptr;
    SettingItem* m_soundItem = nullptr;
    SettingItem* m_videoItem = nullptr;
    Switcher* m_soundSwitch = nullptr;  // child of the sound row
    bool m_isVideoPending = false;      // our reward sits in the ads delegate
};
