// One medal of the packaged medal list: identity, pictures, names in six
// languages, reward amounts, and the two stored flags (enabled, received).
#pragma once

#include <string>
#include <utility>

#include "engine/base/Ref.h"

// Kind of a medal's reward, as the list file gives it (no named values).
using MEDAL_REWARD_TYPE = int;

class MedalModel : public engine::Ref {
public:
    MedalModel() = default;
    ~MedalModel() override = default;

    virtual int getID() const { return m_id; }
    virtual void setID(int id) { m_id = id; }
    virtual MEDAL_REWARD_TYPE getRewardType() const { return m_rewardType; }
    virtual void setRewardType(MEDAL_REWARD_TYPE type) { m_rewardType = type; }
    virtual int getRewardVal() const { return m_rewardVal; }
    virtual void setRewardVal(int value) { m_rewardVal = value; }
    virtual std::string getIcon() const { return m_icon; }
    virtual void setIcon(std::string icon) { m_icon = std::move(icon); }
    virtual std::string getmIconDisabled() const { return m_iconDisabled; }
    virtual void setmIconDisabled(std::string icon) { m_iconDisabled = std::move(icon); }
    virtual std::string getBackground() const { return m_background; }
    virtual void setBackground(std::string background) { m_background = std::move(background); }
    virtual std::string getNameCN() const { return m_nameCN; }
    virtual void setNameCN(std::string name) { m_nameCN = std::move(name); }
    virtual std::string getNameEN() const { return m_nameEN; }
    virtual void setNameEN(std::string name) { m_nameEN = std::move(name); }
    virtual std::string getNameTW() const { return m_nameTW; }
    virtual void setNameTW(std::string name) { m_nameTW = std::move(name); }
    virtual std::string getNamePT() const { return m_namePT; }
    virtual void setNamePT(std::string name) { m_namePT = std::move(name); }
    virtual std::string getNameAR() const { return m_nameAR; }
    virtual void setNameAR(std::string name) { m_nameAR = std::move(name); }
    virtual std::string getNameES() const { return m_nameES; }
    virtual void setNameES(std::string name) { m_nameES = std::move(name); }
    virtual bool getIsEnable() const { return m_isEnable; }
    virtual void setIsEnable(bool enable) { m_isEnable = enable; }
    virtual bool getIsRecieved() const { return m_isRecieved; }
    virtual void setIsRecieved(bool received) { m_isRecieved = received; }
    virtual int getRewardedDiamond() const { return m_rewardedDiamond; }
    virtual void setRewardedDiamond(int diamonds) { m_rewardedDiamond = diamonds; }
    virtual int getRewardedGold() const { return m_rewardedGold; }
    virtual void setRewardedGold(int gold) { m_rewardedGold = gold; }

private:
    int m_id = 0;  // used by the rules and the key "medal_<id>"
    MEDAL_REWARD_TYPE m_rewardType = 0;
    int m_rewardVal = 0;
    std::string m_icon;          // picture when enabled
    std::string m_iconDisabled;  // picture while not enabled
    std::string m_background;    // picture behind the medal
    std::string m_nameCN, m_nameEN, m_nameTW, m_namePT, m_nameAR, m_nameES;
    bool m_isEnable = false;    // earned; never cleared once set
    bool m_isRecieved = false;  // stored with the enabled flag; set by no one here
    int m_rewardedDiamond = 0;
    int m_rewardedGold = 0;
};
