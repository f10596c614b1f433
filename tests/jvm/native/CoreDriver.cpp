// Natives of org.corvelle.jvmtest.CoreDriver: the JVM test's handle on the
// core inside the bridge library (built only into the test's copy of it).
// BridgeTest steps the frames itself and calls invoke(); PhoneTest lets
// SDL_main run the frames and asks through query(), on the main thread.
#include <jni.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "app/GameData.h"
#include "app/SplashScene.h"
#include "engine/engine.h"
#include "language/MultiLanguageManager.h"
#include "platform/CAdsDelegate.h"
#include "platform/CJavaHelper.h"
#include "platform/CPlatformDelegate.h"
#include "platform/HostCallbacks.h"
#include "platform/HostClasses.h"
#include "platform/jni/JniHostTransport.h"
#include "songs/SongManager.h"

namespace {

// Lets a Java test drive the native core through three entry points. launch prepares storage, the
// view and the application and has to come first; step then advances the main loop, and invoke
// maps an operation name to one call into the core and returns its answer as text. Reports that
// arrive through callbacks are added to these globals, which the Java side reads back with later
// operations such as adsCounts and preloadSeen.
int g_viewed = 0, g_clicked = 0, g_canceled = 0;  // rewarded reports seen
int g_preloadSeen = 0;                            // "preload" notifications seen

// The first node named name below node, depth first, or null.
engine::Node* findNamed(engine::Node* node, const std::string& name) {
    for (engine::Node* child : node->getChildren()) {
        if (child->getName() == name) {
            return child;
        }
        if (engine::Node* found = findNamed(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// Runs one named core operation; returns its answer.
std::string invoke(const std::string& op, const std::string& arg) {
    CPlatformDelegate* platform = CPlatformDelegate::getInstance();
    CAdsDelegate* ads = CAdsDelegate::getInstance();
    CJavaHelper* helper = CJavaHelper::getInstance();
    if (op == "event") {
        platform->doEventByName(arg);
    } else if (op == "eventValue") {
        platform->doEventVaule(arg, 7);
    } else if (op == "alert") {
        platform->doAlert(arg);
    } else if (op == "openWebUrl") {
        platform->openWebUrl(arg);
    } else if (op == "rate") {
        platform->doRate();
    } else if (op == "showInterstitial") {
        platform->doShowInterstitialAd();
    } else if (op == "requestFullAd") {
        platform->doRequestFullAd();
    } else if (op == "startLoadBanner") {
        platform->startLoadBannerAd();
    } else if (op == "bannerShown") {
        return platform->getIsBannerShown() ? "true" : "false";
    } else if (op == "pacing") {
        GameData::getInstance()->showInterstitialAd(false);
    } else if (op == "missingBool") {
        return helper->callStaticBoolVoidFunction(kHostFunctionLibrary, "noSuchMethod") ? "true"
                                                                                        : "false";
    } else if (op == "missingStringInt") {
        helper->callStaticVoidString_IntFunction(kHostFunctionLibrary, "noSuchMethod", "x", 1);
    } else if (op == "adsIsLoaded") {
        return ads->isRewardedAdLoaded() ? "true" : "false";
    } else if (op == "adsStartLoad") {
        ads->startLoadAds();
    } else if (op == "adsShow") {
        ads->showReardedAd();
    } else if (op == "adsArm") {
        ads->viewedCallback = [] { ++g_viewed; };
        ads->clickedCallback = [] { ++g_clicked; };
        ads->canceledCallback = [] { ++g_canceled; };
    } else if (op == "adsCounts") {
        return "viewed=" + std::to_string(g_viewed) + " clicked=" + std::to_string(g_clicked) +
               " canceled=" + std::to_string(g_canceled);
    } else if (op == "notesPreload") {
        helper->callStaticVoidVoidFunction(kHostSoundNotePlayer, "startPreload");
    } else if (op == "playSound") {
        helper->callStaticVoidStringFunction(kHostSoundNotePlayer, "playSound", arg);
    } else if (op == "preloadSeen") {
        return std::to_string(g_preloadSeen);
    } else if (op == "delivered") {
        return std::to_string(HostCallbacks::deliveredCount());
    } else if (op == "scene") {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene != nullptr ? scene->getName() : "(none)";
    } else if (op == "screenPoint") {
        // Where the first node named arg below the running scene (depth
        // first) sits on the window, as "x,y" normalised to the frame (0..1,
        // y down), or "".
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        engine::Node* node = scene != nullptr ? findNamed(scene, arg) : nullptr;
        engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
        if (node == nullptr || view == nullptr) {
            return "";
        }
        const engine::Rect box = node->getBoundingBox();
        const engine::Vec2 centre =
            node->getParent()->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMidY()));
        const engine::Vec2 frame = view->convertDesignToFrame(centre);
        return std::to_string(frame.x / view->getFrameSize().width) + "," +
               std::to_string(frame.y / view->getFrameSize().height);
    } else if (op == "preloaded") {
        return SongManager::getInstance()->getIsNotesPreloaded() ? "true" : "false";
    } else if (op == "startLanguage") {
        // What the splash does: read the list, start in the saved or device language.
        MultiLanguageManager* languages = MultiLanguageManager::getInstance();
        languages->init("data/language_support.json");
        return languages->getCurLanguageString();
    } else {
        return "unknown op " + op;
    }
    return "";
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_org_corvelle_jvmtest_CoreDriver_launch(JNIEnv* env, jclass,
                                                                   jstring dataDir) {
    engine::UserDefault::setDataFolder(JniHostTransport::fromJavaString(env, dataDir));
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(engine::GLView::create(1080, 1920));
    engine::NotificationCenter::getInstance()->addObserver(
        nullptr, [](engine::Ref*) { ++g_preloadSeen; }, "preload", nullptr);
    engine::Application::getInstance()->applicationDidFinishLaunching();
    director->mainLoop(1.0f / 60);
    // The splash's loading step (which asks the host for the note samples
    // and the videos) runs when its logo load answers from the worker thread.
    for (int i = 0; i < 2000; ++i) {
        auto* splash = dynamic_cast<SplashScene*>(director->getRunningScene());
        if (splash == nullptr || splash->getIsLoaded()) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        director->mainLoop(1.0f / 60);
    }
}

JNIEXPORT void JNICALL Java_org_corvelle_jvmtest_CoreDriver_returningPlayer(JNIEnv*, jclass) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setBoolForKey("consent_dialog", true);
    store->setBoolForKey("first_song", true);
    engine::UserDefault::destroyInstance();  // SDL_main opens it again
}

JNIEXPORT void JNICALL Java_org_corvelle_jvmtest_CoreDriver_step(JNIEnv*, jclass, jint frames) {
    for (int i = 0; i < frames; ++i) {
        engine::Director::getInstance()->mainLoop(1.0f / 60);
    }
}

// Runs one operation on the engine's main thread (while SDL_main's frame
// loop runs there) and waits for its answer; "timeout" after 5 s.
JNIEXPORT jstring JNICALL Java_org_corvelle_jvmtest_CoreDriver_query(JNIEnv* env, jclass,
                                                                     jstring op, jstring arg) {
    auto answer = std::make_shared<std::promise<std::string>>();
    std::future<std::string> result = answer->get_future();
    engine::Director::getInstance()->runOnMainThread(
        [answer, op = JniHostTransport::fromJavaString(env, op),
         arg = JniHostTransport::fromJavaString(env, arg)] { answer->set_value(invoke(op, arg)); });
    std::string text = "timeout";
    if (result.wait_for(std::chrono::seconds(5)) == std::future_status::ready) {
        text = result.get();
    }
    return JniHostTransport::toJavaString(env, text);
}

// Makes one host call from a new native thread the JVM does not know, and
// says whether that thread is still attached to the JVM afterwards.
JNIEXPORT jstring JNICALL Java_org_corvelle_jvmtest_CoreDriver_callFromNativeThread(JNIEnv* env,
                                                                                    jclass,
                                                                                    jstring event) {
    JavaVM* vm = nullptr;
    env->GetJavaVM(&vm);
    const std::string name = JniHostTransport::fromJavaString(env, event);
    std::string state;
    std::thread worker([vm, &name, &state] {
        CJavaHelper::getInstance()->callStaticVoidStringFunction(kHostFunctionLibrary,
                                                                 "doEventByName", name);
        JNIEnv* after = nullptr;
        const jint status = vm->GetEnv(reinterpret_cast<void**>(&after), JNI_VERSION_1_6);
        state = status == JNI_EDETACHED ? "detached" : "attached";
    });
    worker.join();
    return JniHostTransport::toJavaString(env, state);
}

JNIEXPORT jstring JNICALL Java_org_corvelle_jvmtest_CoreDriver_invoke(JNIEnv* env, jclass,
                                                                      jstring op, jstring arg) {
    // Both Java strings are converted to std::string first, so invoke needs no JNI environment of
    // its own.
    const std::string answer = invoke(JniHostTransport::fromJavaString(env, op),
                                      JniHostTransport::fromJavaString(env, arg));
    return JniHostTransport::toJavaString(env, answer);
}

}  // extern "C"
