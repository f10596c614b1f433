// Device language and country from the locale environment.
#include "engine/platform/Device.h"

#include <cctype>
#include <cstdlib>
#include <mutex>

namespace engine {

namespace {
// Picks a locale name, from the override or else the environment, and splits it into codes.
// Nothing is cached: each query calls currentLocale() and parseLocale() again, so a new override
// shows at the next call.
std::mutex s_mutex;
std::string s_override;  // guarded by s_mutex

std::string currentLocale() {
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        if (!s_override.empty()) {
            return s_override;
        }
    }
    for (const char* name : {"LANGUAGE", "LC_ALL", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v) {
            std::string s(v);
            // LANGUAGE may list several ("fr:en"): the first one counts.
            auto colon = s.find(':');
            if (colon != std::string::npos) {
                s = s.substr(0, colon);
            }
            // A value such as ":en" has an empty first entry, so the next variable is tried.
            if (!s.empty()) {
                return s;
            }
        }
    }
    return "en";
}
}  // namespace

void Device::parseLocale(const std::string& locale, std::string* language, std::string* country) {
    std::string lang, ctry;
    size_t i = 0;
    while (i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i]))) {
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i++])));
    }
    // The subtags after the language: a four-letter script ("Hant" in
    // "zh_Hant_TW" or "zh-Hant-TW") is skipped, the next one is the country.
    while (i < locale.size() && (locale[i] == '_' || locale[i] == '-')) {
        ++i;
        std::string subtag;
        while (i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i]))) {
            subtag += static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i++])));
        }
        if (subtag.size() != 4) {
            ctry = subtag;
            break;
        }
    }
    // "C" and "POSIX" name no language.
    if (lang.empty() || lang == "c" || lang == "posix") {
        lang = "en";
        ctry.clear();
    }
    if (language) {
        *language = lang;
    }
    if (country) {
        *country = ctry;
    }
}

std::string Device::getLanguageCode() {
    std::string lang;
    parseLocale(currentLocale(), &lang, nullptr);
    return lang;
}

std::string Device::getCountryCode() {
    std::string country;
    parseLocale(currentLocale(), nullptr, &country);
    return country;
}

void Device::setLanguageOverride(const std::string& locale) {
    std::lock_guard<std::mutex> lock(s_mutex);
    s_override = locale;
}

}  // namespace engine
