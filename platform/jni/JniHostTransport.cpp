// Host calls through JNI.
#include "platform/jni/JniHostTransport.h"

#include <vector>

#include "engine/base/Utf8.h"
#include "engine/platform/MessageBox.h"

namespace {

// Encodes UTF-8 text as UTF-16 units; malformed sequences become U+FFFD.
std::vector<jchar> utf8ToUtf16(const std::string& text) {
    // Example: U+1F600 less 0x10000 is 0xF600; its top ten bits (0x3D) give 0xD83D and its low ten
    // bits (0x200) give 0xDE00. fromJavaString reverses the same sum.
    std::vector<jchar> out;
    out.reserve(text.size());
    for (char32_t cp : engine::decodeUtf8(text)) {
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<jchar>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<jchar>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<jchar>(cp));
        }
    }
    return out;
}

// Clears a pending Java exception; true when there was one.
bool clearException(JNIEnv* env) {
    // Most JNI functions must not be called while an exception is pending, so the callers below
    // clear it before they go on with other calls.
    if (!env->ExceptionCheck()) {
        return false;
    }
    env->ExceptionClear();
    return true;
}

}  // namespace

JniHostTransport::JniHostTransport(JavaVM* vm) : m_vm(vm) {}

jstring JniHostTransport::toJavaString(JNIEnv* env, const std::string& text) {
    // NewString with UTF-16 units is used because NewStringUTF expects Java's modified UTF-8,
    // which encodes characters above U+FFFF differently from standard UTF-8. The caller owns the
    // returned local reference.
    const std::vector<jchar> units = utf8ToUtf16(text);
    return env->NewString(units.data(), static_cast<jsize>(units.size()));
}

std::string JniHostTransport::fromJavaString(JNIEnv* env, jstring text) {
    std::string out;
    if (text == nullptr) {
        return out;
    }
    // The length counts UTF-16 units, not characters, and it bounds the loop because the array
    // from GetStringChars need not end in a zero.
    const jsize length = env->GetStringLength(text);
    const jchar* units = env->GetStringChars(text, nullptr);
    if (units == nullptr) {
        return out;
    }
    for (jsize i = 0; i < length; ++i) {
        char32_t cp = units[i];
        // The test of i + 1 comes before the read of units[i + 1], so a high surrogate at the very
        // end falls through to the U+FFFD branch.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < length && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            // The low half is already used up; without this step it would be read again as an
            // unpaired surrogate.
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        engine::appendUtf8(out, cp);
    }
    env->ReleaseStringChars(text, units);
    return out;
}

JniHostTransport::ScopedEnv::ScopedEnv(JavaVM* vm) : m_vm(vm) {
    if (m_vm == nullptr) {
        return;
    }
    const jint status = m_vm->GetEnv(reinterpret_cast<void**>(&m_env), JNI_VERSION_1_6);
    if (status == JNI_OK) {
        // m_attached stays false here, so the destructor does not detach a thread that Java or an
        // enclosing ScopedEnv attached.
        return;
    }
    m_env = nullptr;
    // A native thread the JVM does not know: attached for this call only.
    if (status == JNI_EDETACHED &&
        m_vm->AttachCurrentThread(reinterpret_cast<void**>(&m_env), nullptr) == JNI_OK) {
        m_attached = true;
    } else {
        m_env = nullptr;
    }
}

JniHostTransport::ScopedEnv::~ScopedEnv() {
    if (m_attached) {
        m_vm->DetachCurrentThread();
    }
}

// Goes through Thread.currentThread().getContextClassLoader(), so it has to run on a thread whose
// context loader knows the host classes. When a step fails before a loader is found, the loader
// kept earlier stays in place.
void JniHostTransport::captureClassLoader(JNIEnv* env) {
    jclass threadClass = env->FindClass("java/lang/Thread");
    if (threadClass == nullptr) {
        clearException(env);
        return;
    }
    jmethodID current =
        env->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;");
    jmethodID getLoader =
        env->GetMethodID(threadClass, "getContextClassLoader", "()Ljava/lang/ClassLoader;");
    jobject thread = current ? env->CallStaticObjectMethod(threadClass, current) : nullptr;
    if (clearException(env)) {
        thread = nullptr;
    }
    jobject loader = (thread && getLoader) ? env->CallObjectMethod(thread, getLoader) : nullptr;
    if (clearException(env)) {
        loader = nullptr;
    }
    if (loader != nullptr) {
        jclass loaderClass = env->GetObjectClass(loader);
        m_loadClass =
            env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        clearException(env);
        // A repeated capture replaces the old loader, whose global reference would otherwise never
        // be freed.
        if (m_classLoader != nullptr) {
            env->DeleteGlobalRef(m_classLoader);
        }
        // A local reference is valid only on this thread and until the native method returns; the
        // global one can be used later from other threads.
        m_classLoader = env->NewGlobalRef(loader);
        env->DeleteLocalRef(loaderClass);
        env->DeleteLocalRef(loader);
    }
    if (thread != nullptr) {
        env->DeleteLocalRef(thread);
    }
    env->DeleteLocalRef(threadClass);
}

// Tries FindClass first and the captured loader second. Returns a local reference that the caller
// deletes, or null with no exception pending.
jclass JniHostTransport::findClass(JNIEnv* env, const std::string& classPath) {
    jclass cls = env->FindClass(classPath.c_str());
    if (cls != nullptr) {
        return cls;
    }
    // The failed FindClass left an exception pending, which has to go before loadClass can be
    // called.
    clearException(env);
    if (m_classLoader == nullptr || m_loadClass == nullptr) {
        return nullptr;
    }
    // FindClass takes slashes but ClassLoader.loadClass takes dots:
    // "cn/brakmoor/toolkit/FunctionLibrary" becomes "cn.brakmoor.toolkit.FunctionLibrary".
    std::string dotted = classPath;
    for (char& c : dotted) {
        if (c == '/') {
            c = '.';
        }
    }
    jstring name = toJavaString(env, dotted);
    auto* found = static_cast<jclass>(env->CallObjectMethod(m_classLoader, m_loadClass, name));
    env->DeleteLocalRef(name);
    if (clearException(env)) {
        return nullptr;
    }
    return found;
}

bool JniHostTransport::callStatic(const std::string& classPath, const std::string& method,
                                  const std::string& signature, const HostArgs& args,
                                  HostValue* result) {
    // Declared first so that it is destroyed last: the thread stays attached until the references
    // below are released.
    ScopedEnv scoped(m_vm);
    JNIEnv* env = scoped.env();
    if (env == nullptr) {
        return false;
    }
    jclass cls = findClass(env, classPath);
    if (cls == nullptr) {
        return false;
    }
    jmethodID id = env->GetStaticMethodID(cls, method.c_str(), signature.c_str());
    if (id == nullptr) {
        clearException(env);
        env->DeleteLocalRef(cls);
        return false;
    }

    // The variant's type picks the jvalue field and the signature is not consulted, so args must
    // match it in number, order and type; JNI does not check this.
    std::vector<jvalue> values(args.size());
    // The strings made for this call are collected for release afterwards. A native thread that
    // stays attached does not return to Java, so its local references would pile up.
    std::vector<jobject> locals;
    for (size_t i = 0; i < args.size(); ++i) {
        if (const bool* b = std::get_if<bool>(&args[i])) {
            values[i].z = *b ? JNI_TRUE : JNI_FALSE;
        } else if (const int* n = std::get_if<int>(&args[i])) {
            values[i].i = *n;
        } else if (const std::string* s = std::get_if<std::string>(&args[i])) {
            jstring js = toJavaString(env, *s);
            values[i].l = js;
            locals.push_back(js);
        } else {
            // A monostate argument is passed as a null object reference.
            values[i].l = nullptr;
        }
    }

    // The return type is whatever follows the closing parenthesis.
    const std::string returns = signature.substr(signature.find(')') + 1);
    HostValue value;
    if (returns == "V") {
        env->CallStaticVoidMethodA(cls, id, values.data());
    } else if (returns == "Z") {
        value = env->CallStaticBooleanMethodA(cls, id, values.data()) == JNI_TRUE;
    } else if (returns == "I") {
        value = static_cast<int>(env->CallStaticIntMethodA(cls, id, values.data()));
    } else if (returns == "Ljava/lang/String;") {
        auto* text = static_cast<jstring>(env->CallStaticObjectMethodA(cls, id, values.data()));
        // Reading the string is not allowed while an exception is pending. A null string returned
        // without one becomes an empty text, not monostate.
        if (!env->ExceptionCheck()) {
            value = fromJavaString(env, text);
        }
        if (text != nullptr) {
            env->DeleteLocalRef(text);
        }
    }
    // A host method that throws counts as called; the exception stops here.
    if (clearException(env)) {
        // The caller then sees true with a monostate result, which differs from the false given
        // for a missing method.
        value = HostValue{};
    }

    for (jobject local : locals) {
        env->DeleteLocalRef(local);
    }
    env->DeleteLocalRef(cls);
    // Callers that do not need the return value may pass null.
    if (result != nullptr) {
        *result = std::move(value);
    }
    return true;
}

void JniHostTransport::showMessageBox(const std::string& message, const std::string& title) {
    engine::messageBox(message, title);
}

std::string JniHostTransport::deviceLocale() {
    ScopedEnv scoped(m_vm);
    JNIEnv* env = scoped.env();
    if (env == nullptr) {
        return "";
    }
    jclass localeClass = env->FindClass("java/util/Locale");
    if (localeClass == nullptr) {
        clearException(env);
        return "";
    }
    std::string locale;
    jmethodID getDefault =
        env->GetStaticMethodID(localeClass, "getDefault", "()Ljava/util/Locale;");
    jmethodID getLanguage = env->GetMethodID(localeClass, "getLanguage", "()Ljava/lang/String;");
    jmethodID getCountry = env->GetMethodID(localeClass, "getCountry", "()Ljava/lang/String;");
    jobject current = nullptr;
    // The calls are made only when all three lookups succeeded, since a null method ID must not be
    // passed to JNI.
    if (getDefault != nullptr && getLanguage != nullptr && getCountry != nullptr) {
        current = env->CallStaticObjectMethod(localeClass, getDefault);
    }
    if (clearException(env)) {
        current = nullptr;
    }
    if (current != nullptr) {
        auto* language = static_cast<jstring>(env->CallObjectMethod(current, getLanguage));
        if (clearException(env)) {
            language = nullptr;
        }
        auto* country = static_cast<jstring>(env->CallObjectMethod(current, getCountry));
        if (clearException(env)) {
            country = nullptr;
        }
        // A language or country that could not be read is null here, and fromJavaString turns null
        // into an empty text.
        locale = fromJavaString(env, language);
        const std::string countryCode = fromJavaString(env, country);
        // "ja" and "JP" give "ja_JP", and "ar" without a country stays "ar". A country without a
        // language is dropped, so the result is empty.
        if (!locale.empty() && !countryCode.empty()) {
            locale += "_" + countryCode;
        }
        if (language != nullptr) {
            env->DeleteLocalRef(language);
        }
        if (country != nullptr) {
            env->DeleteLocalRef(country);
        }
        env->DeleteLocalRef(current);
    }
    clearException(env);  // a failed method lookup leaves one pending
    env->DeleteLocalRef(localeClass);
    return locale;
}
