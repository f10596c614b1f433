// The currency exchange: the gold face trades diamonds for gold at three
// fixed rates (1 for 100, 10 for 1000, 100 for 10000) and opens the diamond
// face when the player has too few diamonds; the diamond face gives 5
// diamonds for a watched rewarded video. Every change is stored at once and
// posted to the top bar ("gold_up" / "diamond_up"). A video that completes
// after the dialog was closed pays nothing.
// Relies on NinePNGBaseDialog, MySprite, the player state and CAdsDelegate.
#pragma once

#include "dialogs/NinePNGBaseDialog.h"

namespace engine {
class Label;
}  // namespace engine

// The face of the exchange dialog.
enum PURCHASE_TYPE {
    PURCHASE_GOLD = 0,     // diamonds for gold
    PURCHASE_DIAMOND = 1,  // a rewarded video for diamonds
};

class PurchaseDialog : public NinePNGBaseDialog {
public:
    // Diamonds the video gives.
    static constexpr int kVideoDiamonds = 5;

    static PurchaseDialog* create(PURCHASE_TYPE type);

    virtual PURCHASE_TYPE getPurchaseType() const { return m_purchaseType; }
    virtual void setPurchaseType(PURCHASE_TYPE type) { m_purchaseType = type; }

    void initView() override;
    void onExit() override;

    // Opens the diamond face ("purchase_diamond") over the running scene.
    void showDiamondPurchaseDialog();
    // The rows' buttons.
    void onItem1Callback(engine::Ref* sender);
    void onItem2Callback(engine::Ref* sender);
    void onItem3Callback(engine::Ref* sender);
    // One second after a video reward: the sound, the top bar and the count.
    void onDelayDiamondUpdate(float dt);

private:
    explicit PurchaseDialog(PURCHASE_TYPE type);
    void buildRow(int row);
    // A gold-face trade of the row's cost for its gain.
    void trade(int row);
    void onVideoViewed();
    void pulseCount(int count);
    // Posts "diamond_up" with the diamonds not yet shown, once.
    void postPendingDiamonds();

    PURCHASE_TYPE m_purchaseType = PURCHASE_GOLD;
    engine::Label* m_countLabel = nullptr;  // child of the panel; null without a font
    int m_pendingDiamonds = 0;              // paid, not yet shown on the top bar
};
