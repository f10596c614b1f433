// The interface languages: their numbering (shared with the device-language
// query), their folder names under "language/", and the mapping from a
// device locale (language code, country code) to a language type.
#pragma once

#include <string>

enum LanguageType : int {
    LANGUAGE_ENGLISH = 0,
    LANGUAGE_CHINESE = 1,
    LANGUAGE_CHINESE_TRADITION = 2,
    LANGUAGE_FRENCH = 3,
    LANGUAGE_ITALIAN = 4,
    LANGUAGE_GERMAN = 5,
    LANGUAGE_SPANISH = 6,
    LANGUAGE_DUTCH = 7,
    LANGUAGE_RUSSIAN = 8,
    LANGUAGE_KOREAN = 9,
    LANGUAGE_JAPANESE = 10,
    LANGUAGE_HUNGARIAN = 11,
    LANGUAGE_PORTUGUESE = 12,
    LANGUAGE_ARABIC = 13,
    LANGUAGE_NORWEGIAN = 14,
    LANGUAGE_POLISH = 15,
    LANGUAGE_VIETNAMESE = 16,
    LANGUAGE_THAI = 17,
};

// Number of language types (0-17); Thai, the last, has no folder of its own.
constexpr int kLanguageTypeCount = 18;
// Number of language folders (types 0-16).
constexpr int kLanguageFolderCount = 17;

// Folder name of a type; "english" for Thai and for any value outside 0-16.
const char* languageFolderName(int type);

// Type named by a word of the language list; words it does not recognise give English.
int languageTypeFromListWord(const std::string& word);

// Type of a device locale: "zh" goes by country (TW/HK/SG/MO traditional, CN
// simplified, else English); other codes by the table; unknown codes English.
int languageTypeForLocale(const std::string& languageCode, const std::string& countryCode);

// Type of the device's current locale (engine::Device), the start-up default.
int getDeviceLanguageType();
