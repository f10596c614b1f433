// Language numbering tables and the device-locale mapping.
#include "language/LanguageType.h"

#include "engine/engine.h"

namespace {

// Turns language types into folder names, and list words or device locales into types, by
// searching constant tables. The folder table is indexed directly by type, so its order must match
// the LanguageType numbering, while the other two hold explicit pairs and may stand in any order.
// Each lookup ends in English when nothing fits, so callers need no error case.
const char* const kFolderNames[kLanguageFolderCount] = {
    "english",    "chinese", "chinese_tradition", "french", "italian",    "german",
    "spanish",    "dutch",   "russian",           "korean", "japanese",   "hungarian",
    "portuguese", "arabic",  "norwegian",         "polish", "vietnamese",
};

// Device language codes of the types other than the two Chinese ones.
struct LocaleCode {
    // A device language code in one table, a word of the language list in the other.
    const char* code;
    int type;
};
const LocaleCode kLocaleCodes[] = {
    {"en", LANGUAGE_ENGLISH},   {"fr", LANGUAGE_FRENCH},     {"it", LANGUAGE_ITALIAN},
    {"de", LANGUAGE_GERMAN},    {"es", LANGUAGE_SPANISH},    {"nl", LANGUAGE_DUTCH},
    {"ru", LANGUAGE_RUSSIAN},   {"ko", LANGUAGE_KOREAN},     {"ja", LANGUAGE_JAPANESE},
    {"hu", LANGUAGE_HUNGARIAN}, {"pt", LANGUAGE_PORTUGUESE}, {"ar", LANGUAGE_ARABIC},
    {"nb", LANGUAGE_NORWEGIAN}, {"pl", LANGUAGE_POLISH},     {"vi", LANGUAGE_VIETNAMESE},
    {"th", LANGUAGE_THAI},
};

// The words the language list may use for a language; others mean English.
// Every folder has its word (a list naming Thai by any word gets English).
const LocaleCode kListWords[] = {
    {"english", LANGUAGE_ENGLISH},
    {"chinese", LANGUAGE_CHINESE},
    {"chinese_tradition", LANGUAGE_CHINESE_TRADITION},
    {"spanish", LANGUAGE_SPANISH},
    {"portuguese", LANGUAGE_PORTUGUESE},
    {"arabic", LANGUAGE_ARABIC},
    {"russian", LANGUAGE_RUSSIAN},
    {"german", LANGUAGE_GERMAN},
    {"french", LANGUAGE_FRENCH},
    {"italian", LANGUAGE_ITALIAN},
    {"japanese", LANGUAGE_JAPANESE},
    {"korean", LANGUAGE_KOREAN},
    {"vietnamese", LANGUAGE_VIETNAMESE},
    {"dutch", LANGUAGE_DUTCH},
    {"hungarian", LANGUAGE_HUNGARIAN},
    {"norwegian", LANGUAGE_NORWEGIAN},
    {"polish", LANGUAGE_POLISH},
};

}  // namespace

// The range check comes first because the table has 17 entries: type 12 gives "portuguese", while
// 17 or -1 would index outside it and gets "english" instead.
const char* languageFolderName(int type) {
    if (type < 0 || type >= kLanguageFolderCount) {
        return kFolderNames[LANGUAGE_ENGLISH];
    }
    return kFolderNames[type];
}

// The comparison is exact and case-sensitive, so "german" gives 5 but "German" matches nothing and
// falls back to 0.
int languageTypeFromListWord(const std::string& word) {
    for (const LocaleCode& entry : kListWords) {
        if (word == entry.code) {
            return entry.type;
        }
    }
    return LANGUAGE_ENGLISH;
}

int languageTypeForLocale(const std::string& languageCode, const std::string& countryCode) {
    // Chinese is settled before the table, which has no "zh" entry. With "zh", "HK" gives 2, "CN"
    // gives 1, and an empty or other country gives 0.
    if (languageCode == "zh") {
        if (countryCode == "TW" || countryCode == "HK" || countryCode == "SG" ||
            countryCode == "MO") {
            return LANGUAGE_CHINESE_TRADITION;
        }
        return countryCode == "CN" ? LANGUAGE_CHINESE : LANGUAGE_ENGLISH;
    }
    for (const LocaleCode& entry : kLocaleCodes) {
        if (languageCode == entry.code) {
            return entry.type;
        }
    }
    return LANGUAGE_ENGLISH;
}

int getDeviceLanguageType() {
    std::string code = engine::Device::getLanguageCode();
    std::string country;
    // Only Chinese depends on the country, so it is queried just for that; for other codes the
    // empty string is passed and ignored.
    if (code == "zh") {
        country = engine::Device::getCountryCode();
        ENGINE_LOG_DEBUG("language", "Country Code: %s", country.c_str());
    }
    return languageTypeForLocale(code, country);
}
