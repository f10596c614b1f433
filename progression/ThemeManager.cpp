// Reads the theme list (RapidJSON) and keeps the current theme. Invalid list
// elements (not an object, no string "type", no integer "bg") are skipped so
// that a content typo never turns into an extra black theme.
#include "progression/ThemeManager.h"

#include <rapidjson/document.h>

#include <cstring>

#include "engine/engine.h"

namespace {

const char* const kThemeListFile = "data/theme_list.json";
const char* const kThemeKey = "theme";
const engine::Color3B kWhite(255, 255, 255);

// A colour from [r, g, b, ...]: low 8 bits of each of the first three integers;
// anything shorter or not all integers gives white.
engine::Color3B parseColor(const rapidjson::Value& object, const char* key) {
    auto it = object.FindMember(key);
    // FindMember needs a JSON object, which loadList() has checked before it calls here. A missing
    // key, a non-array and a short array all end in white.
    if (it == object.MemberEnd() || !it->value.IsArray() || it->value.Size() < 3) {
        return kWhite;
    }
    const rapidjson::Value& array = it->value;
    uint8_t rgb[3];
    for (rapidjson::SizeType i = 0; i < 3; ++i) {
        // A number written with a fraction, such as 1.0, is not an integer to RapidJSON and turns
        // the whole colour white.
        if (!array[i].IsInt64()) {
            return kWhite;
        }
        // Values outside 0-255 wrap rather than clamp: 300 becomes 44 and -1 becomes 255.
        rgb[i] = static_cast<uint8_t>(array[i].GetInt64() & 0xFF);
    }
    return engine::Color3B(rgb[0], rgb[1], rgb[2]);
}

}  // namespace

ThemeManager* ThemeManager::_instance = nullptr;

THEME_TYPE parseThemeType(const char* name) {
    if (name == nullptr) {
        return THEME_BLACK;
    }
    // Compares against themeTypeName(), so reading a name and printing one share a single table
    // and cannot drift apart.
    for (int type = 0; type < kThemeTypeCount; ++type) {
        if (std::strcmp(name, themeTypeName(type)) == 0) {
            return static_cast<THEME_TYPE>(type);
        }
    }
    return THEME_BLACK;
}

ThemeManager* ThemeManager::getInstance() {
    if (_instance == nullptr) {
        _instance = new ThemeManager();
        _instance->init();
    }
    return _instance;
}

ThemeManager::~ThemeManager() {
    clearList();
}

void ThemeManager::clearList() {
    // Walks every slot instead of the first m_themeCount, because setThemeCount() can change the
    // count without touching the list. The reference to the pointer lets the loop empty the slot
    // itself.
    for (ThemeModel*& model : m_themeList) {
        if (model != nullptr) {
            model->release();
        }
        model = nullptr;
    }
    m_themeCount = 0;
    // Points into the list without a reference of its own, so it must be dropped together with the
    // models.
    m_currentTheme = nullptr;
}

void ThemeManager::loadList(const std::string& text) {
    rapidjson::Document doc;
    // Without recursion: a deeply nested file cannot overflow the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    // Returning here leaves the list empty, since init() cleared it before the load.
    if (doc.HasParseError() || !doc.IsArray() || doc.Empty()) {
        return;
    }
    for (const rapidjson::Value& element : doc.GetArray()) {
        // Only accepted elements use up a slot; skipped ones do not count towards the limit.
        if (m_themeCount >= kMaxThemes) {
            break;
        }
        if (!element.IsObject()) {
            continue;
        }
        auto type = element.FindMember("type");
        auto bg = element.FindMember("bg");
        if (type == element.MemberEnd() || !type->value.IsString()) {
            continue;
        }
        if (bg == element.MemberEnd() || !bg->value.IsInt()) {
            continue;
        }
        auto* model = new ThemeModel();
        model->setType(parseThemeType(type->value.GetString()));
        model->setBgIndex(bg->value.GetInt());
        model->setPressColor(parseColor(element, "press_color"));
        model->setScoreColor(parseColor(element, "score_color"));
        // The reference that came with new becomes the list's own and is given back by
        // clearList().
        m_themeList[m_themeCount++] = model;
    }
}

void ThemeManager::init() {
    clearList();
    auto* files = engine::FileUtils::getInstance();
    if (files->isFileExist(kThemeListFile)) {
        loadList(files->getStringFromFile(kThemeListFile));
    }
    // The stored number is taken unchecked. With 99, for example, getTheme() finds nothing, so the
    // colours are white, the background index is 0 and the name is "black".
    m_currentThemeType = static_cast<THEME_TYPE>(
        engine::UserDefault::getInstance()->getIntegerForKey(kThemeKey, THEME_BLACK));
    // Must follow loadList(), as the lookup searches the list just filled.
    m_currentTheme = getTheme(m_currentThemeType);
}

ThemeModel* ThemeManager::getTheme(THEME_TYPE type) const {
    for (int i = 0; i < m_themeCount; ++i) {
        // When a type is listed twice, the first entry wins here; the later one is still reachable
        // through getThemeList().
        if (m_themeList[i]->getType() == type) {
            return m_themeList[i];
        }
    }
    return nullptr;
}

void ThemeManager::setCurrentThemeType(THEME_TYPE type) {
    if (type == m_currentThemeType) {
        return;
    }
    m_currentThemeType = type;
    // May become null for a type that is not listed; the choice is stored all the same.
    m_currentTheme = getTheme(type);
    engine::UserDefault::getInstance()->setIntegerForKey(kThemeKey, type);
}

std::string ThemeManager::getThemeStr() const {
    return themeTypeName(m_currentThemeType);
}

engine::Color3B ThemeManager::getThemePressColor() const {
    return m_currentTheme != nullptr ? m_currentTheme->getPressColor() : kWhite;
}

engine::Color3B ThemeManager::getThemeScoreColor() const {
    return m_currentTheme != nullptr ? m_currentTheme->getScoreColor() : kWhite;
}

int ThemeManager::getThemeBgIndex() const {
    return m_currentTheme != nullptr ? m_currentTheme->getBgIndex() : 0;
}
