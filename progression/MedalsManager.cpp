// Medal list loading, stored flags and the medal rules (see MedalsManager.h).
#include "progression/MedalsManager.h"

#include <rapidjson/document.h>

#include <utility>

#include "engine/engine.h"
#include "songs/StringSplit.h"

MedalsManager* MedalsManager::s_instance = nullptr;

namespace {

const char* const kMedalListFile = "data/medal_list.json";

// The storage key of one medal, for example "medal_4" for id 4. init() reads and saveRecord()
// writes through it, so changing the format would orphan flags already stored.
std::string medalKey(int id) {
    return "medal_" + std::to_string(id);
}

// A member of the wrong kind reads as empty/0: the list is packaged data the
// build checks, and a damaged copy must not stop the game.
int intOf(const rapidjson::Value& object, const char* key) {
    auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : 0;
}

std::string stringOf(const rapidjson::Value& object, const char* key) {
    auto it = object.FindMember(key);
    // Copies by length, so a zero character inside the JSON string does not cut the text short.
    return it != object.MemberEnd() && it->value.IsString()
               ? std::string(it->value.GetString(), it->value.GetStringLength())
               : std::string();
}

// A picture name; one that would leave the resource tree reads as none.
std::string pictureOf(const rapidjson::Value& object, const char* key) {
    std::string name = stringOf(object, key);
    return name.empty() || engine::FileUtils::isNameInsideFolder(name) ? name : std::string();
}

// A stored piece counts only when it reads as the integer 1.
bool storedFlag(const std::string& piece) {
    return leadingInt(piece) == 1;
}

}  // namespace

MedalsManager* MedalsManager::getInstance() {
    // The result of init() is ignored: when the list cannot be loaded, the manager still exists
    // with no medals, and loading is not tried again until destroyInstance() has run.
    if (!s_instance) {
        s_instance = new MedalsManager();
        s_instance->init();
    }
    return s_instance;
}

void MedalsManager::destroyInstance() {
    if (s_instance) {
        // Medals handed out by getMedalAt() belong to the manager, so pointers to them must not be
        // kept across this call.
        s_instance->release();
        s_instance = nullptr;
    }
}

MedalsManager::~MedalsManager() {
    // Walks the whole array, not just the counted part; unused slots are null from the start and
    // are skipped.
    for (MedalModel*& medal : m_medals) {
        if (medal) {
            medal->release();
        }
        medal = nullptr;
    }
}

bool MedalsManager::init() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(kMedalListFile)) {
        return false;
    }
    std::string text = files->getStringFromFile(kMedalListFile);
    rapidjson::Document doc;
    // Without recursion: a deeply nested file cannot overflow the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        return false;
    }
    // as_const selects the const FindMember, so its iterator has the same type as the MemberEnd()
    // it is compared with.
    auto list = std::as_const(doc).FindMember("medal_list");
    if (list == std::as_const(doc).MemberEnd() || !list->value.IsArray()) {
        return false;
    }
    engine::UserDefault* store = engine::UserDefault::getInstance();
    for (const rapidjson::Value& item : list->value.GetArray()) {
        // Entries after the ninth medal are ignored, because the array has no slot for them.
        if (m_medalsCount >= kMaxMedals) {
            break;
        }
        // An entry that is not an object takes up no slot, so positions stay without gaps.
        if (!item.IsObject()) {
            continue;
        }
        // The array takes over the reference from new; the destructor releases it.
        auto* medal = new MedalModel();
        medal->setID(intOf(item, "id"));
        medal->setIcon(pictureOf(item, "icon"));
        medal->setmIconDisabled(pictureOf(item, "icon_disable"));
        medal->setBackground(pictureOf(item, "bg"));
        medal->setNameEN(stringOf(item, "nameEN"));
        medal->setNameCN(stringOf(item, "nameCN"));
        medal->setNameTW(stringOf(item, "nameTW"));
        medal->setNamePT(stringOf(item, "namePT"));
        medal->setNameAR(stringOf(item, "nameAR"));
        medal->setNameES(stringOf(item, "nameES"));
        medal->setRewardType(intOf(item, "reward_type"));
        medal->setRewardVal(intOf(item, "reward_val"));
        medal->setRewardedDiamond(intOf(item, "reward_diamond"));
        medal->setRewardedGold(intOf(item, "reward_gold"));
        // The id must be set before this line, since the key is built from it. An empty text means
        // nothing was stored, and both flags keep their default of false.
        std::string stored = store->getStringForKey(medalKey(medal->getID()).c_str(), "");
        if (!stored.empty()) {
            std::vector<std::string> pieces = split(stored, ";");
            medal->setIsEnable(storedFlag(pieces[0]));
            // "1;0" reads as enabled and not received; a lone "1" has no second piece and leaves
            // the received flag false.
            if (pieces.size() > 1) {
                medal->setIsRecieved(storedFlag(pieces[1]));
            }
        }
        // The slot is filled as the count grows, so positions below m_medalsCount are non-null,
        // which setEnable() relies on.
        m_medals[m_medalsCount++] = medal;
    }
    return true;
}

bool MedalsManager::setEnable(int id, bool flag) {
    for (int i = 0; i < m_medalsCount; ++i) {
        if (m_medals[i]->getID() == id) {
            m_medals[i]->setIsEnable(flag);
            // Stored at once, even when the flag did not change.
            saveRecord(m_medals[i]);
            return true;
        }
    }
    return false;
}

void MedalsManager::saveRecord(MedalModel* medal) {
    if (!medal) {
        return;
    }
    // Both flags go into one value, so enabling a medal also writes back its received flag:
    // enabled but not received gives "1;0".
    std::string value =
        std::string(medal->getIsEnable() ? "1" : "0") + ";" + (medal->getIsRecieved() ? "1" : "0");
    engine::UserDefault::getInstance()->setStringForKey(medalKey(medal->getID()).c_str(), value);
}

MedalModel* MedalsManager::getMedalAt(int position) const {
    return position >= 0 && position < m_medalsCount ? m_medals[position] : nullptr;
}

void MedalsManager::checkRecordMedals(int threeCrownSongs, int playedSongs, int bestScore) {
    struct Rule {
        int value;
        int atLeast;
        int medal;
    };
    // Each row is value, threshold, medal id. With 10 three-crown songs, 7 played and a best score
    // of 120, medals 4, 5, 6 and 8 are enabled. The rows are independent, and a lower value later
    // does not take a medal back.
    const Rule rules[] = {{threeCrownSongs, 5, 4}, {threeCrownSongs, 10, 5}, {playedSongs, 5, 6},
                          {playedSongs, 10, 7},    {bestScore, 100, 8},      {bestScore, 500, 9}};
    for (const Rule& rule : rules) {
        if (rule.value >= rule.atLeast) {
            setEnable(rule.medal, true);
        }
    }
}

void MedalsManager::checkSignInMedals(int continuousDays) {
    // The highest threshold is tested first and only one medal is enabled per call: 7 days enables
    // medal 2 and leaves medals 1 and 3 as they were.
    if (continuousDays >= 10) {
        setEnable(3, true);
    } else if (continuousDays >= 5) {
        setEnable(2, true);
    } else if (continuousDays >= 3) {
        setEnable(1, true);
    }
}
