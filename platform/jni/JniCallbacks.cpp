// The native methods the host classes declare, under their JNI names. Each
// hands its report to HostCallbacks, which runs it on the engine's main
// thread; none does any work on the caller's thread.
#include <jni.h>

#include "platform/HostCallbacks.h"
#include "platform/jni/JniHostTransport.h"

extern "C" {

// Receives the Java side's reports and passes each one on with a single HostCallbacks call. The VM
// finds these functions by name: "Java_", then the package and class with underscores for dots,
// then the method, so a rename has to be made on both sides. C linkage keeps the C++ compiler from
// changing those names. The environment is used only where a Java string has to be read.
JNIEXPORT void JNICALL Java_cn_brakmoor_toolkit_FunctionLibrary_onBannerShow(JNIEnv*, jclass) {
    HostCallbacks::onBannerShow();
}

// The spelling has to match the Java declaration letter for letter, "Vedio" included, or the VM
// cannot link the method when Java calls it.
JNIEXPORT void JNICALL Java_cn_brakmoor_toolkit_FunctionLibrary_onVedioAdEnd(JNIEnv*, jclass) {
    HostCallbacks::onVedioAdEnd();
}

JNIEXPORT void JNICALL Java_cn_brakmoor_toolkit_FunctionLibrary_onInterstitialClosed(JNIEnv*,
                                                                                     jclass) {
    HostCallbacks::onInterstitialClosed();
}

// The three rewarded reports end in CAdsDelegate, each in a callback of its own.
JNIEXPORT void JNICALL Java_cn_brakmoor_toolkit_RewardedAdsLibrary_onRewardedAdViewed(JNIEnv*,
                                                                                      jclass) {
    HostCallbacks::onRewardedAdViewed();
}

JNIEXPORT void JNICALL Java_cn_brakmoor_toolkit_RewardedAdsLibrary_onRewardedAdClicked(JNIEnv*,
                                                                                       jclass) {
    HostCallbacks::onRewardedAdClicked();
}

JNIEXPORT void JNICALL Java_cn_brakmoor_toolkit_RewardedAdsLibrary_onRewardedAdCanceled(JNIEnv*,
                                                                                        jclass) {
    HostCallbacks::onRewardedAdCanceled();
}

JNIEXPORT void JNICALL Java_cn_brakmoor_toolkit_SocialShareLibrary_onShareSuccess(JNIEnv*, jclass) {
    HostCallbacks::onShareSuccess();
}

JNIEXPORT void JNICALL Java_cn_brakmoor_toolkit_SocialShareLibrary_onShareError(JNIEnv* env, jclass,
                                                                                jstring message) {
    // The jstring is a local reference, valid only during this native call, so its text is copied
    // before anything is queued. A null message becomes an empty string.
    HostCallbacks::onShareError(JniHostTransport::fromJavaString(env, message));
}

JNIEXPORT void JNICALL Java_cn_brakmoor_toolkit_SocialShareLibrary_onInviteSuccess(JNIEnv*,
                                                                                   jclass) {
    HostCallbacks::onInviteSuccess();
}

// The game service reports carry no data and are only counted once they reach the main thread.
JNIEXPORT void JNICALL Java_cn_brakmoor_toolkit_GameServiceLibrary_onFinish(JNIEnv*, jclass) {
    HostCallbacks::onFinish();
}

JNIEXPORT void JNICALL Java_cn_brakmoor_toolkit_GameServiceLibrary_onUnFinished(JNIEnv*, jclass) {
    HostCallbacks::onUnFinished();
}

JNIEXPORT void JNICALL Java_cn_brakmoor_toolkit_GameServiceLibrary_onGameServiceConnected(JNIEnv*,
                                                                                          jclass) {
    HostCallbacks::onGameServiceConnected();
}

// The prefix follows the class path in kHostSoundNotePlayer: "org/corvelle/game/SoundNotePlayer"
// becomes "org_corvelle_game_SoundNotePlayer".
JNIEXPORT void JNICALL Java_org_corvelle_game_SoundNotePlayer_onPreloadCompleted(JNIEnv*, jclass) {
    HostCallbacks::onPreloadCompleted();
}

}  // extern "C"
