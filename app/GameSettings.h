// Settings that are not player state: service addresses, the picture key,
// the user-security constant and the desktop ad simulation. They come from
// config/corvelle.ini (packaged as "config/corvelle.ini" in the resource
// tree); each value can be overridden by its environment variable. Values
// marked secret are never printed or logged.
#pragma once

#include <map>
#include <string>

class GameSettings {
public:
    // The process-wide settings, loaded from the file given to load() (or
    // from the environment alone when nothing was loaded).
    static GameSettings& getInstance();

    // Reads an INI file ("[section]", "key = value", ";" or "#" comments).
    // Returns false, keeping the earlier values, when the file cannot be read.
    bool load(const std::string& path);
    // Parses INI text; lines that are not sections or key = value are skipped.
    void loadFromText(const std::string& text);

    // "section.key" as text: the environment variable wins over the file;
    // `fallback` when neither has it.
    std::string getString(const std::string& name, const std::string& fallback = "") const;
    // The same read as an integer (decimal or 0x hex); fallback when not a number.
    int getInt(const std::string& name, int fallback) const;
    // The same read as a flag (true/false, yes/no, on/off, 1/0).
    bool getBool(const std::string& name, bool fallback) const;
    // The environment variable that overrides "section.key", or "" when none.
    static std::string envNameFor(const std::string& name);

    // The low 8 bits XOR-code the protected pictures.
    int getPictureKey() const { return getInt("content.picture_key", 0x5A); }
    // Addresses of the web pages and the record service.
    std::string getPrivacyPolicyUrl() const { return getString("services.privacy_policy_url"); }
    std::string getStorePageUrl() const { return getString("services.store_page_url"); }
    std::string getRecordServiceUrl() const { return getString("services.record_service_url"); }
    // The 20-character text mixed into world-best signatures. Secret.
    std::string getUserSecurityKey() const { return getString("security.user_security_key"); }

    // True once a file or text has given any value.
    bool hasValues() const { return !m_values.empty(); }
    // Forgets every value read from a file (tests).
    void clear() { m_values.clear(); }

private:
    std::map<std::string, std::string> m_values;  // "section.key" -> value as written in the file
};
