// Device locale parsing, the settable clock, the shared random engine and
// the message box without a display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <vector>

#include "engine/platform/MessageBox.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestApp.h"

using namespace engine;

// Checks the platform helpers through state that belongs to the whole process: environment
// variables, the settable clock, the shared random engine and the SDL video subsystem. Each test
// therefore sets what it depends on before it asks for a result, and the order of those calls is
// part of the check. Values such as TZ and LANG stay set after the test that wrote them.
TEST(Device, LanguageAndCountryFromTheLocale) {
    struct Case {
        const char* locale;
        const char* language;
        const char* country;
    };
    const std::vector<Case> cases = {
        {"zh_TW.UTF-8", "zh", "TW"}, {"zh-CN", "zh", "CN"}, {"pt_BR", "pt", "BR"}, {"fr", "fr", ""},
        {"de_DE@euro", "de", "DE"},  {"C", "en", ""},       {"POSIX", "en", ""},   {"", "en", ""},
    };
    for (const auto& c : cases) {
        std::string lang, country;
        Device::parseLocale(c.locale, &lang, &country);
        EXPECT_EQ(lang, c.language) << c.locale;
        EXPECT_EQ(country, c.country) << c.locale;
    }
}

TEST(Device, EnvironmentOrderAndOverride) {
    setenv("LANGUAGE", "ja_JP:en", 1);
    setenv("LANG", "ko_KR.UTF-8", 1);
    EXPECT_EQ(Device::getLanguageCode(), "ja");
    EXPECT_EQ(Device::getCountryCode(), "JP");
    // LANGUAGE has just won over LANG. With it gone, LC_ALL is cleared too, since a value from the
    // machine running the test could otherwise hide ko_KR.
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
    EXPECT_EQ(Device::getLanguageCode(), "ko");
    Device::setLanguageOverride("zh_HK");
    EXPECT_EQ(Device::getLanguageCode(), "zh");
    EXPECT_EQ(Device::getCountryCode(), "HK");
    // An empty override hands the choice back to the environment, so LANG's "ko" shows again.
    Device::setLanguageOverride("");
    EXPECT_EQ(Device::getLanguageCode(), "ko");
}

TEST(MessageBox, WithoutADisplayItIsLoggedAndNeverBlocks) {
    engine::testing::LogCapture log;
    // SDL video not started, then on the dummy driver: no box either way.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        EXPECT_FALSE(messageBox("function not exist!", "doEventVaule"));
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    EXPECT_FALSE(messageBox("function not exist!", "doEventVaule"));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The message is the first argument and the title the second, but the log puts the title
    // first.
    EXPECT_TRUE(log.contains("doEventVaule: function not exist!"));
}

TEST(Clock, FrozenClockCrossesMidnightAndTheNewYear) {
    setenv("TZ", "UTC", 1);
    tzset();
    // 2026-12-31 23:59:59 UTC, a Thursday.
    Clock::setFixedTime(1798761599.0);
    // Kept to show that advance() moves the monotonic clock together with the wall clock: one
    // second more on both.
    double mono = Clock::monotonic();
    Clock::Date d = Clock::localDate();
    EXPECT_EQ(d.year, 2026);
    EXPECT_EQ(d.month, 12);
    EXPECT_EQ(d.day, 31);
    EXPECT_EQ(d.weekday, 4);
    EXPECT_EQ(d.hour, 23);
    Clock::advance(1.0);
    d = Clock::localDate();
    EXPECT_EQ(d.year, 2027);
    EXPECT_EQ(d.month, 1);
    EXPECT_EQ(d.day, 1);
    EXPECT_EQ(d.weekday, 5);
    EXPECT_DOUBLE_EQ(Clock::monotonic(), mono + 1.0);
    EXPECT_DOUBLE_EQ(Clock::now(), 1798761600.0);
    Clock::clearFixedTime();
    EXPECT_GT(Clock::now(), 1.7e9);
}

TEST(Random, SeedingRepeatsTheSequence) {
    seedRandom(99);
    std::vector<unsigned> first;
    first.reserve(5);
    for (int i = 0; i < 5; ++i) {
        first.push_back(engine::random()());
    }
    seedRandom(99);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(engine::random()(), first[static_cast<size_t>(i)]);
    }
    for (int i = 0; i < 100; ++i) {
        // Both bounds belong to the range, so 2, 3 and 4 are all valid.
        int v = randomInt(2, 4);
        EXPECT_GE(v, 2);
        EXPECT_LE(v, 4);
    }
}
