// The process-wide owner of the colour themes: the list read from
// "data/theme_list.json" and the player's choice, kept under the settings
// key "theme". Tiles, the game scene and the theme selector ask it for the
// current colour name, colours and background index. A missing or broken
// list leaves no themes; every query then has a neutral answer (white, 0).
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/math/Color.h"
#include "progression/ThemeModel.h"

// Maps a colour name ("pink") to its type; case-sensitive, anything else is black.
THEME_TYPE parseThemeType(const char* name);

class ThemeManager : public engine::Ref {
public:
    // Most themes the list holds; entries past this are ignored.
    static constexpr int kMaxThemes = 10;

    // The single manager; the first call creates it and loads the list.
    static ThemeManager* getInstance();

    ~ThemeManager() override;

    virtual THEME_TYPE getCurrentThemeType() const { return m_currentThemeType; }
    // Makes type the current choice and stores it; the same type again does nothing.
    virtual void setCurrentThemeType(THEME_TYPE type);
    virtual int getThemeCount() const { return m_themeCount; }
    virtual void setThemeCount(int count) { m_themeCount = count; }

    // (Re)reads the theme list and the stored choice.
    void init();

    // The first theme of the list with that type, or null.
    ThemeModel* getTheme(THEME_TYPE type) const;
    // The current theme, or null when the list has none of the chosen type.
    ThemeModel* getTheme() const { return m_currentTheme; }
    // The list, entries 0 to getThemeCount()-1 valid.
    ThemeModel* const* getThemeList() const { return m_themeList; }

    // Colour name of the stored choice ("black" outside 0-6), even without a list entry.
    std::string getThemeStr() const;
    engine::Color3B getThemePressColor() const;
    engine::Color3B getThemeScoreColor() const;
    int getThemeBgIndex() const;

private:
    ThemeManager() = default;
    void clearList();
    void loadList(const std::string& text);

    static ThemeManager* _instance;

    THEME_TYPE m_currentThemeType = THEME_BLACK;  // the player's choice as stored
    int m_themeCount = 0;                         // filled entries of m_themeList
    ThemeModel* m_currentTheme = nullptr;         // entry of m_currentThemeType, may be null
    ThemeModel* m_themeList[kMaxThemes] = {};     // owned (retained), filled from the front
};
