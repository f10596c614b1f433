// Class paths of the host toolkit, as the phone's host application declares
// them. The desktop host registers its handlers under the same paths.
#pragma once

// Banner, interstitial, analytics, alert, web page and rating calls.
constexpr const char* kHostFunctionLibrary = "cn/brakmoor/toolkit/FunctionLibrary";
// Rewarded videos.
constexpr const char* kHostRewardedAdsLibrary = "cn/brakmoor/toolkit/RewardedAdsLibrary";
// Sharing and game services: the core only answers their callbacks.
constexpr const char* kHostSocialShareLibrary = "cn/brakmoor/toolkit/SocialShareLibrary";
constexpr const char* kHostGameServiceLibrary = "cn/brakmoor/toolkit/GameServiceLibrary";
// The low-latency note player ("startPreload", "playSound"), in the host
// application's own package.
constexpr const char* kHostSoundNotePlayer = "org/corvelle/game/SoundNotePlayer";
