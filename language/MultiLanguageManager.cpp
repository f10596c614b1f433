// Language list parsing (RapidJSON), start-up choice and language loading:
// the old language's sheet frames leave the sprite-frame cache, the new
// language's sheet and text table come in. The text table is merged, not
// replaced (see CStrinCfg).
#include "language/MultiLanguageManager.h"

#include <rapidjson/document.h>

#include <cstdio>

#include "engine/engine.h"

namespace {

// Keeps the current language and swaps the resources that belong to it. init reads the language
// list first, because loadLanguage consults it to decide between a language's own folder and the
// English one. A switch at run time goes through changeLanguage, which loads everything and only
// then notifies the observers.
const char* const kDefaultFont = "fonts/arial.ttf";

std::string sheetPath(const std::string& folder) {
    return "language/" + folder + "/multilanguage.plist";
}
std::string texturePath(const std::string& folder) {
    return "language/" + folder + "/multilanguage.png";
}
std::string tablePath(const std::string& folder) {
    return "language/" + folder + "/config/strMap.xml";
}

}  // namespace

MultiLanguageManager* MultiLanguageManager::_instance = nullptr;

MultiLanguageManager* MultiLanguageManager::getInstance() {
    if (_instance == nullptr) {
        _instance = new MultiLanguageManager();
    }
    return _instance;
}

MultiLanguageManager::MultiLanguageManager() {
    // Fills all 18 slots, so a type that is never rebound still has a font.
    m_languageFonts.fill(kDefaultFont);
}

void MultiLanguageManager::readLanguageList(const std::string& listPath) {
    // Emptied before the file is looked at, so a missing or malformed list leaves no entries;
    // every language then counts as unsupported and shows English.
    m_supportLanguageCount = 0;
    m_displayList = {};
    auto* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(listPath)) {
        return;
    }
    std::string text = files->getStringFromFile(listPath);
    rapidjson::Document doc;
    // Without recursion: a deeply nested file cannot overflow the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsArray() || doc.Empty()) {
        return;
    }
    for (const rapidjson::Value& element : doc.GetArray()) {
        // Guards the fixed array of 18 entries. Skipped elements do not count towards the limit.
        if (m_supportLanguageCount >= kLanguageTypeCount) {
            break;
        }
        if (!element.IsObject()) {
            continue;
        }
        auto type = element.FindMember("type");
        auto name = element.FindMember("name");
        if (type == element.MemberEnd() || !type->value.IsString()) {
            continue;
        }
        if (name == element.MemberEnd() || !name->value.IsString()) {
            continue;
        }
        auto support = element.FindMember("support");
        // A slot is taken only once type and name have proved usable, so the filled entries stay
        // without gaps.
        LanguageDisplayEntry& entry = m_displayList[m_supportLanguageCount++];
        entry.type = languageTypeFromListWord(type->value.GetString());
        entry.displayName.assign(name->value.GetString(), name->value.GetStringLength());
        // A missing "support" member means supported; if present, only the JSON value true counts,
        // so 1 or "true" gives false.
        entry.supported = support == element.MemberEnd() || support->value.IsTrue();
    }
}

void MultiLanguageManager::init(const std::string& listPath) {
    readLanguageList(listPath);
    int type =
        engine::UserDefault::getInstance()->getIntegerForKey(kLanguageKey, getDeviceLanguageType());
    // Not saved: until the player chooses a language, each start follows the device again.
    loadLanguage(type, false);
}

void MultiLanguageManager::loadLanguage(int type, bool save) {
    // Read before m_curLanguageType changes below; later it would name the new language.
    std::string oldFolder = getCurLanguageString();
    if (engine::Director::getInstance()->getTextureCache()->getTextureForKey(
            texturePath(oldFolder)) != nullptr) {
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheetPath(oldFolder));
    }

    m_curLanguageType = type;
    if (save) {
        engine::UserDefault::getInstance()->setIntegerForKey(kLanguageKey, type);
    }

    std::string folder = "english";
    // Only the folder falls back. With type 5 listed but unsupported, m_curLanguageType stays 5,
    // and so does the font choice, while texts and pictures come from "english".
    if (isLanguageSupport(type) && type <= LANGUAGE_VIETNAMESE) {
        folder = toString(type);
    }

    auto* files = engine::FileUtils::getInstance();
    if (files->isFileExist(sheetPath(folder))) {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheetPath(folder));
    }

    CStrinCfg* table = CSingleton<CStrinCfg>::getInstance();
    // loadString takes no path, so the file has to be set before it.
    CStrinCfg::setStringFile(tablePath(folder));
    table->loadString();
}

// The order matters: observers re-read texts and font during the post and would otherwise pick up
// the old language.
void MultiLanguageManager::changeLanguage(int type) {
    loadLanguage(type, true);
    engine::NotificationCenter::getInstance()->postNotification(kNotifyLanguage);
}

// If a type is listed twice, one supported entry is enough.
bool MultiLanguageManager::isLanguageSupport(int type) const {
    for (int i = 0; i < m_supportLanguageCount; ++i) {
        if (m_displayList[i].type == type && m_displayList[i].supported) {
            return true;
        }
    }
    return false;
}

// The current type is stored unchecked, so values outside 0-17 are caught here before indexing.
std::string MultiLanguageManager::getLanguageFont(int type) const {
    if (type < 0 || type >= kLanguageTypeCount) {
        return kDefaultFont;
    }
    return m_languageFonts[type];
}

// Labels already on screen keep their font until their next refresh.
void MultiLanguageManager::bindLanguageFont(int type, const std::string& fontFile) {
    if (type < 0 || type >= kLanguageTypeCount) {
        return;
    }
    m_languageFonts[type] = fontFile;
}
