// The interface language: which languages the packaged data supports (the
// list "data/language_support.json"), which one is current (the saved choice
// "game_lang", else the device's), loading its texts and its sheet of
// pictures with text, and switching at run time with the notification
// "notify_language". Languages the list does not support show English.
#pragma once

#include <array>
#include <string>

#include "engine/base/Ref.h"
#include "language/CStrinCfg.h"
#include "language/LanguageType.h"

// One language of the language list, as the language screen shows it.
struct LanguageDisplayEntry {
    int type = LANGUAGE_ENGLISH;  // language type, 0-17
    std::string displayName;      // the language's own name ("Deutsch")
    bool supported = false;       // false: offered, but shows the English texts
};

class MultiLanguageManager : public engine::Ref {
public:
    // Name of the notification posted after a language change.
    static constexpr const char* kNotifyLanguage = "notify_language";
    // Settings key of the player's chosen language type.
    static constexpr const char* kLanguageKey = "game_lang";

    // The manager, created on first call and kept for the whole process.
    static MultiLanguageManager* getInstance();

    virtual int getCurLanguageType() const { return m_curLanguageType; }
    virtual void setCurLanguageType(int type) { m_curLanguageType = type; }
    virtual int getSupportLanguageCount() const { return m_supportLanguageCount; }
    virtual void setSupportLanguageCount(int count) { m_supportLanguageCount = count; }

    // Reads the language list at listPath, then loads the saved or device language.
    void init(const std::string& listPath);
    // Makes type current and loads its texts and pictures; save also stores it.
    void loadLanguage(int type, bool save);
    // loadLanguage(type, true), then posts "notify_language" once.
    void changeLanguage(int type);

    // Folder name of the current type ("english" above 16).
    std::string getCurLanguageString() const { return toString(m_curLanguageType); }
    // Folder name of type ("english" above 16).
    static std::string toString(int type) { return languageFolderName(type); }
    // True when a listed entry has this type and is marked supported.
    bool isLanguageSupport(int type) const;

    // Font file of the current language's labels.
    std::string getLanguageFont() const { return getLanguageFont(m_curLanguageType); }
    // Font file of type's labels ("fonts/arial.ttf" unless rebound).
    std::string getLanguageFont(int type) const;
    // Rebinds the font of one language type; other values are ignored.
    void bindLanguageFont(int type, const std::string& fontFile);

    // The language list; the first getSupportLanguageCount() entries are meaningful.
    const std::array<LanguageDisplayEntry, kLanguageTypeCount>& getDisplayNameList() const {
        return m_displayList;
    }

private:
    MultiLanguageManager();
    void readLanguageList(const std::string& listPath);

    static MultiLanguageManager* _instance;

    int m_curLanguageType = LANGUAGE_ENGLISH;  // 0 until a language is loaded; may be any int
    int m_supportLanguageCount = 0;            // filled entries of m_displayList, 0-18
    std::array<std::string, kLanguageTypeCount> m_languageFonts;         // by type
    std::array<LanguageDisplayEntry, kLanguageTypeCount> m_displayList;  // in list-file order
};
