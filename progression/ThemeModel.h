// One colour theme of the board: the tile colour (its type, also the word put
// into the tile and selector picture names), the game background's picture
// index and the two accent colours of a held long tile. Loaded from
// "data/theme_list.json" by ThemeManager, which owns every model.
#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Color.h"

// The colour themes. The underlying int is fixed so that a stored choice that
// names no theme (say 99 from an older build) is still a valid value.
enum THEME_TYPE : int {
    THEME_BLACK = 0,
    THEME_PINK = 1,
    THEME_YELLOW = 2,
    THEME_VIOLET = 3,
    THEME_BLUE = 4,
    THEME_CYAN = 5,
    THEME_GREEN = 6,
};

// Number of colour names; types at or above it (or below 0) name no colour.
constexpr int kThemeTypeCount = 7;

// The colour name of a type ("black" for a type outside 0-6).
const char* themeTypeName(int type);

class ThemeModel : public engine::Ref {
public:
    ThemeModel() = default;
    ~ThemeModel() override = default;

    virtual THEME_TYPE getType() const { return m_type; }
    virtual void setType(THEME_TYPE type) { m_type = type; }
    virtual int getBgIndex() const { return m_bgIndex; }
    virtual void setBgIndex(int index) { m_bgIndex = index; }
    virtual engine::Color3B getPressColor() const { return m_pressColor; }
    virtual void setPressColor(const engine::Color3B& color) { m_pressColor = color; }
    virtual engine::Color3B getScoreColor() const { return m_scoreColor; }
    virtual void setScoreColor(const engine::Color3B& color) { m_scoreColor = color; }

private:
    THEME_TYPE m_type = THEME_BLACK;
    int m_bgIndex = 0;                                              // selects "img/game_bg_%d.jpg"
    engine::Color3B m_pressColor = engine::Color3B(255, 255, 255);  // fill of a held long tile
    engine::Color3B m_scoreColor = engine::Color3B(255, 255, 255);  // score figures on a long tile
};
