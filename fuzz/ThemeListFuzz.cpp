// Fuzz target "theme_list": the theme list ("data/theme_list.json") read by
// the theme manager, each theme then chosen once.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "progression/ThemeManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::app();
    fuzz::writeResource("data/theme_list.json", fuzz::text(data, size));
    ThemeManager* themes = ThemeManager::getInstance();
    themes->init();
    for (int type = 0; type < 12; ++type) {
        themes->getTheme(static_cast<THEME_TYPE>(type));
    }
    themes->getThemeBgIndex();
    themes->getThemePressColor();
    themes->getThemeStr();
    return 0;
}
