// INI reader with environment overrides for the non-player settings.
#include "app/GameSettings.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Every setting the game knows and the variable that overrides it.
const std::map<std::string, std::string> kEnvNames = {
    {"content.picture_key", "CORVELLE_PICTURE_KEY"},
    {"services.privacy_policy_url", "CORVELLE_PRIVACY_POLICY_URL"},
    {"services.store_page_url", "CORVELLE_STORE_PAGE_URL"},
    {"services.record_service_url", "CORVELLE_RECORD_SERVICE_URL"},
    {"security.user_security_key", "CORVELLE_USER_SECURITY_KEY"},
    {"ads.videos_available", "CORVELLE_ADS_AVAILABLE"},
    {"ads.video_outcome", "CORVELLE_ADS_OUTCOME"},
    {"ads.video_seconds", "CORVELLE_ADS_VIDEO_SECONDS"},
    {"ads.interstitial_seconds", "CORVELLE_ADS_INTERSTITIAL_SECONDS"},
    {"ads.rewarded_methods", "CORVELLE_ADS_REWARDED_METHODS"},
    {"ads.late_report_seconds", "CORVELLE_ADS_LATE_REPORT_SECONDS"},
    {"keys.lane1", "CORVELLE_KEYS_LANE1"},
    {"keys.lane2", "CORVELLE_KEYS_LANE2"},
    {"keys.lane3", "CORVELLE_KEYS_LANE3"},
    {"keys.lane4", "CORVELLE_KEYS_LANE4"},
    {"records.host", "CORVELLE_RECORDS_HOST"},
    {"records.port", "CORVELLE_RECORDS_PORT"},
    {"records.database", "CORVELLE_RECORDS_DATABASE"},
    {"records.threads", "CORVELLE_RECORDS_THREADS"},
    {"records.rate_limit", "CORVELLE_RECORDS_RATE_LIMIT"},
    {"records.rate_burst", "CORVELLE_RECORDS_RATE_BURST"},
    {"records.app_ids", "CORVELLE_RECORDS_APP_IDS"},
    {"records.type_min", "CORVELLE_RECORDS_TYPE_MIN"},
    {"records.type_max", "CORVELLE_RECORDS_TYPE_MAX"},
    {"records.record_max", "CORVELLE_RECORDS_RECORD_MAX"},
};

// Text without leading and trailing blanks.
std::string trim(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    // The cast matters because isspace() is undefined for negative values, which a plain char may
    // hold for non-ASCII bytes. For text of blanks only, begin reaches end, the second loop does
    // not run and the result is empty.
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) {
        ++begin;
    }
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) {
        --end;
    }
    return text.substr(begin, end - begin);
}

std::string lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

}  // namespace

GameSettings& GameSettings::getInstance() {
    // Built on the first call and empty until load() or loadFromText() fills it; environment
    // overrides work even before that.
    static GameSettings settings;
    return settings;
}

bool GameSettings::load(const std::string& path) {
    // Binary mode leaves line endings untouched; the carriage return of a CRLF file is removed
    // later by trim(). A file that cannot be opened leaves the values already held as they were.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    loadFromText(text.str());
    return true;
}

// Adds to the values already held instead of clearing them, so a second text overrides the names
// it repeats and keeps the rest.
void GameSettings::loadFromText(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    std::string section;
    while (std::getline(lines, line)) {
        line = trim(line);
        // Comment marks count only at the start of a line; in "a = b ; c" the value is "b ; c".
        if (line.empty() || line[0] == ';' || line[0] == '#') {
            continue;
        }
        if (line.front() == '[' && line.back() == ']') {
            // The two brackets guarantee at least two characters, so the length cannot wrap. "[]"
            // gives an empty section, and the keys after it are stored without a prefix.
            section = trim(line.substr(1, line.size() - 2));
            continue;
        }
        // Splits at the first equals sign, so a value may contain more of them, as an address with
        // a query does.
        const size_t eq = line.find('=');
        if (eq == std::string::npos) {
            continue;
        }
        const std::string key = trim(line.substr(0, eq));
        if (key.empty()) {
            continue;
        }
        std::string name = section;
        if (!name.empty()) {
            name += '.';
        }
        name += key;
        // Under "[keys]", the line "lane1 = D" is stored as "keys.lane1" with "D". A repeated name
        // keeps its last value, and an empty value is stored as such.
        m_values[name] = trim(line.substr(eq + 1));
    }
}

std::string GameSettings::envNameFor(const std::string& name) {
    auto it = kEnvNames.find(name);
    // An empty result means the name has no override, which makes getString() skip the
    // environment.
    return it == kEnvNames.end() ? std::string() : it->second;
}

std::string GameSettings::getString(const std::string& name, const std::string& fallback) const {
    const std::string env = envNameFor(name);
    if (!env.empty()) {
        // Looked up on each call and ahead of the file. A variable that is set but empty still
        // wins here, and getInt() and getBool() then give their fallback.
        if (const char* value = std::getenv(env.c_str())) {
            return value;
        }
    }
    auto it = m_values.find(name);
    return it == m_values.end() ? fallback : it->second;
}

int GameSettings::getInt(const std::string& name, int fallback) const {
    const std::string text = getString(name);
    if (text.empty()) {
        return fallback;
    }
    char* end = nullptr;
    // Base 0 lets the prefix choose the notation: "0x1F" is 31, and "010" is octal 8.
    const long value = std::strtol(text.c_str(), &end, 0);
    // The whole text must be a number, so "12px" gives the fallback rather than 12. Environment
    // text is not trimmed, so a trailing blank there has the same effect.
    if (end == text.c_str() || *end != '\0') {
        return fallback;
    }
    return static_cast<int>(value);
}

bool GameSettings::getBool(const std::string& name, bool fallback) const {
    const std::string text = lower(getString(name));
    if (text == "true" || text == "yes" || text == "on" || text == "1") {
        return true;
    }
    if (text == "false" || text == "no" || text == "off" || text == "0") {
        return false;
    }
    // Reached for empty text and for words outside both lists, so a misspelt value acts like a
    // missing one.
    return fallback;
}
