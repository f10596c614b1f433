// Colour names of the themes, shared by the theme list reader and the
// picture-name users.
#include "progression/ThemeModel.h"

namespace {
const char* const kThemeNames[kThemeTypeCount] = {"black", "pink", "yellow", "violet",
                                                  "blue",  "cyan", "green"};
}

const char* themeTypeName(int type) {
    if (type < 0 || type >= kThemeTypeCount) {
        return kThemeNames[THEME_BLACK];
    }
    return kThemeNames[type];
}
