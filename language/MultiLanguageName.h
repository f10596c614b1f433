// One name in every interface language (song titles): filled from a JSON
// object with the keys "nameEN" ... "nameTH" and read back in the current
// language, falling back to English where a language has no name.
#pragma once

#include <rapidjson/document.h>

#include <string>
#include <utility>

#include "engine/base/Ref.h"
#include "language/LanguageType.h"

class MultiLanguageName : public engine::Ref {
public:
    MultiLanguageName() = default;
    ~MultiLanguageName() override = default;

    virtual std::string getNameEN() { return m_names[0]; }
    virtual void setNameEN(std::string name) { m_names[0] = std::move(name); }
    virtual std::string getNameCN() { return m_names[1]; }
    virtual void setNameCN(std::string name) { m_names[1] = std::move(name); }
    virtual std::string getNameTW() { return m_names[2]; }
    virtual void setNameTW(std::string name) { m_names[2] = std::move(name); }
    virtual std::string getNameFR() { return m_names[3]; }
    virtual void setNameFR(std::string name) { m_names[3] = std::move(name); }
    virtual std::string getNameIT() { return m_names[4]; }
    virtual void setNameIT(std::string name) { m_names[4] = std::move(name); }
    virtual std::string getNameDE() { return m_names[5]; }
    virtual void setNameDE(std::string name) { m_names[5] = std::move(name); }
    virtual std::string getNameES() { return m_names[6]; }
    virtual void setNameES(std::string name) { m_names[6] = std::move(name); }
    virtual std::string getNameNL() { return m_names[7]; }
    virtual void setNameNL(std::string name) { m_names[7] = std::move(name); }
    virtual std::string getNameRU() { return m_names[8]; }
    virtual void setNameRU(std::string name) { m_names[8] = std::move(name); }
    virtual std::string getNameKR() { return m_names[9]; }
    virtual void setNameKR(std::string name) { m_names[9] = std::move(name); }
    virtual std::string getNameJP() { return m_names[10]; }
    virtual void setNameJP(std::string name) { m_names[10] = std::move(name); }
    virtual std::string getNameHU() { return m_names[11]; }
    virtual void setNameHU(std::string name) { m_names[11] = std::move(name); }
    virtual std::string getNamePT() { return m_names[12]; }
    virtual void setNamePT(std::string name) { m_names[12] = std::move(name); }
    virtual std::string getNameAR() { return m_names[13]; }
    virtual void setNameAR(std::string name) { m_names[13] = std::move(name); }
    virtual std::string getNameNO() { return m_names[14]; }
    virtual void setNameNO(std::string name) { m_names[14] = std::move(name); }
    virtual std::string getNamePL() { return m_names[15]; }
    virtual void setNamePL(std::string name) { m_names[15] = std::move(name); }
    virtual std::string getNameVN() { return m_names[16]; }
    virtual void setNameVN(std::string name) { m_names[16] = std::move(name); }
    virtual std::string getNameTH() { return m_names[17]; }
    virtual void setNameTH(std::string name) { m_names[17] = std::move(name); }

    // A new record (reference count 1, owned by the caller) from the string
    // members "nameEN" ... "nameTH" of object; other members and other value
    // kinds are ignored, and a value that is not an object gives empty names.
    static MultiLanguageName* parse(const rapidjson::Value& object);

    // The name in the current language; English when that one is empty or the
    // current type is outside 0-17.
    std::string getName();

    // The name for a language type, with the same English fallback.
    std::string getNameForType(int type) const;

private:
    std::string m_names[kLanguageTypeCount];  // by language type, empty when unknown
};
