// Natives of org.corvelle.jvmtest.PhoneActivity: what SDL's phone activity
// does natively, for a desktop JVM. nativeRunMain opens the program's library
// and calls its entry by name with argv, as SDL's activity does on its frame
// thread; the push functions put the events SDL makes of the phone's touch
// and key reports into SDL's queue (SDL_PushEvent may be called from any
// thread).
#include <SDL.h>
#include <dlfcn.h>
#include <jni.h>

#include <string>
#include <vector>

namespace {

// Copies a Java string into a std::string. A null reference, or characters the JVM could not
// provide, becomes an empty string.
std::string text(JNIEnv* env, jstring value) {
    if (value == nullptr) {
        return "";
    }
    const char* chars = env->GetStringUTFChars(value, nullptr);
    std::string out = chars != nullptr ? chars : "";
    if (chars != nullptr) {
        env->ReleaseStringUTFChars(value, chars);
    }
    return out;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL Java_org_corvelle_jvmtest_PhoneActivity_nativeRunMain(
    JNIEnv* env, jclass, jstring library, jstring function, jobjectArray arguments) {
    const std::string path = text(env, library);
    // RTLD_GLOBAL lets libraries loaded later resolve symbols against this one.
    void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_GLOBAL);
    if (handle == nullptr) {
        return -1;
    }
    using Entry = int (*)(int, char**);
    auto entry = reinterpret_cast<Entry>(dlsym(handle, text(env, function).c_str()));
    if (entry == nullptr) {
        return -1;
    }

    // The library path takes the place of argv[0], so two Java arguments give an argc of 3; a null
    // array gives 1.
    std::vector<std::string> args{path};
    const jsize count = arguments != nullptr ? env->GetArrayLength(arguments) : 0;
    for (jsize i = 0; i < count; ++i) {
        auto* arg = static_cast<jstring>(env->GetObjectArrayElement(arguments, i));
        args.push_back(text(env, arg));
        // Local references otherwise last until this native method returns, which is not before
        // the entry function itself has finished.
        env->DeleteLocalRef(arg);
    }
    // Pointers are collected only once args is complete, because a growing vector moves its
    // strings and would leave earlier pointers dangling. args must also outlive the call to entry.
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    // C programs expect argv[argc] to be null; the terminator is not counted in argc.
    argv.push_back(nullptr);
    return entry(static_cast<int>(args.size()), argv.data());
}

// Action 0 is a press and any other value a release. Coordinates go through unscaled, so the
// caller supplies SDL's normalised 0 to 1 range.
JNIEXPORT jboolean JNICALL Java_org_corvelle_jvmtest_PhoneActivity_pushFinger(JNIEnv*, jclass,
                                                                              jint action,
                                                                              jlong fingerId,
                                                                              jfloat x, jfloat y) {
    SDL_Event event{};
    event.type = action == 0 ? SDL_FINGERDOWN : SDL_FINGERUP;
    event.tfinger.timestamp = SDL_GetTicks();
    // The touch device is fixed, so fingers differ only by fingerId; a release must repeat the id
    // of its press.
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = fingerId;
    event.tfinger.x = x;
    event.tfinger.y = y;
    event.tfinger.pressure = action == 0 ? 1.0f : 0.0f;
    // SDL copies the event, so a local is enough. A result other than 1 means it was filtered out
    // or failed, and both report false.
    return SDL_PushEvent(&event) == 1 ? JNI_TRUE : JNI_FALSE;
}

// Scancode and keycode are not derived from each other, so the caller passes a matching pair.
// Modifiers and repeat stay zero.
JNIEXPORT jboolean JNICALL Java_org_corvelle_jvmtest_PhoneActivity_pushKey(JNIEnv*, jclass,
                                                                           jboolean down,
                                                                           jint scancode,
                                                                           jint keycode) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.timestamp = SDL_GetTicks();
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    event.key.keysym.sym = keycode;
    return SDL_PushEvent(&event) == 1 ? JNI_TRUE : JNI_FALSE;
}

// This only queues the request; the program ends when its own event handling acts on it.
JNIEXPORT jboolean JNICALL Java_org_corvelle_jvmtest_PhoneActivity_pushQuit(JNIEnv*, jclass) {
    SDL_Event event{};
    event.type = SDL_QUIT;
    return SDL_PushEvent(&event) == 1 ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
