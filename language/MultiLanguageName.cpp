// Parsing and lookup of names kept in every language.
#include "language/MultiLanguageName.h"

#include "language/MultiLanguageManager.h"

namespace {
// JSON member of each language type, in type order.
const char* const kNameKeys[kLanguageTypeCount] = {
    "nameEN", "nameCN", "nameTW", "nameFR", "nameIT", "nameDE", "nameES", "nameNL", "nameRU",
    "nameKR", "nameJP", "nameHU", "namePT", "nameAR", "nameNO", "namePL", "nameVN", "nameTH",
};
}  // namespace

// The loop index links each key to its slot, so kNameKeys must keep the type order. Missing
// members leave their slot empty, which the lookup treats as no name.
MultiLanguageName* MultiLanguageName::parse(const rapidjson::Value& object) {
    auto* record = new MultiLanguageName();
    if (!object.IsObject()) {
        return record;
    }
    for (int type = 0; type < kLanguageTypeCount; ++type) {
        auto it = object.FindMember(kNameKeys[type]);
        if (it != object.MemberEnd() && it->value.IsString()) {
            record->m_names[type].assign(it->value.GetString(), it->value.GetStringLength());
        }
    }
    return record;
}

std::string MultiLanguageName::getNameForType(int type) const {
    // With only "nameEN" and "nameFR" filled, type 3 gives the French name and type 5 the English
    // one; if English is empty too, the result is empty.
    if (type < 0 || type >= kLanguageTypeCount || m_names[type].empty()) {
        return m_names[LANGUAGE_ENGLISH];
    }
    return m_names[type];
}

std::string MultiLanguageName::getName() {
    return getNameForType(MultiLanguageManager::getInstance()->getCurLanguageType());
}
