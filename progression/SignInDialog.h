// The daily sign-in offer: a panel whose big sign-in button (in the current
// language) collects today's gold and diamonds, with two rings pulsing
// around it. The owner gives it the offer and the confirm action; closing
// it any other way collects nothing. Shows the banner while it is open.
// Relies on BaseDialog, the home and language sheets and the atlas
// "img/number/over_gold_val.png".
#pragma once

#include "dialogs/BaseDialog.h"

class SignInDialog : public BaseDialog {
public:
    static SignInDialog* create();

    virtual int getGoldReward() const { return m_goldReward; }
    virtual void setGoldReward(int gold) { m_goldReward = gold; }
    virtual int getDiamondReward() const { return m_diamondReward; }
    virtual void setDiamondReward(int diamonds) { m_diamondReward = diamonds; }

    void onEnter() override;
    void onExit() override;

private:
    SignInDialog();
    void buildContent();
    // Starts one ring at the top picture's centre; it starts the next as it fades.
    void startRing();

    int m_goldReward = 0;
    int m_diamondReward = 0;
    bool m_isContentBuilt = false;  // a dialog that re-enters keeps its one button and rings
};
