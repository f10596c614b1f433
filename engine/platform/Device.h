// The device's language and country. On desktop they come from the locale
// environment (LANGUAGE, then LC_ALL, then LANG: "zh_TW.UTF-8" gives "zh"
// and "TW"); an override (command-line option, host locale, test) wins.
#pragma once

#include <string>

namespace engine {

class Device {
public:
    // Lower-case ISO 639 language code ("en" when nothing is set).
    static std::string getLanguageCode();
    // Upper-case ISO 3166 country code, or "" when the locale has none.
    static std::string getCountryCode();
    // Forces a locale such as "pt_BR", "zh-TW" or "fr"; "" goes back to the environment.
    static void setLanguageOverride(const std::string& locale);
    // Splits a locale name into language and country codes.
    static void parseLocale(const std::string& locale, std::string* language, std::string* country);
};

}  // namespace engine
