// The home scene's top bar: the player's gold and diamond counters in two
// boxes that open the currency exchange. The counters change when the
// exchange posts "gold_up" / "diamond_up" (a CCInt with the signed change):
// the new count pulses and the change floats up beside it.
// Relies on MySprite, the home sheet, the top bar digit atlas and GameData.
#pragma once

#include "engine/2d/LabelAtlas.h"
#include "engine/2d/Node.h"

class MySprite;

class TopBarLayer : public engine::Node {
public:
    static constexpr const char* kGoldUp = "gold_up";
    static constexpr const char* kDiamondUp = "diamond_up";
    // The digit atlas: cells 19 x 30 from "." (plus), "/" (minus), then 0-9.
    static constexpr const char* kDigits = "img/number/home_top_diamond_gold.png";

    static TopBarLayer* create();
    bool init() override;
    ~TopBarLayer() override;

    // Both labels show the current counts.
    void updateView();
    // The observers of "diamond_up" and "gold_up".
    void onDiamondUpdated(engine::Ref* value);
    void onGoldUpdated(engine::Ref* value);
    // The boxes' actions: the exchange dialog's diamond / gold face.
    void onDiamondCallback(engine::Ref* sender);
    void onGoldCallback(engine::Ref* sender);

private:
    TopBarLayer() = default;
    // Fills a counter box: icon on its left edge, plus sign, centred label.
    engine::LabelAtlas* fillBox(MySprite* box, const char* icon);
    // The change animation of one counter (see the class comment).
    void animateChange(engine::Ref* value, MySprite* box, engine::LabelAtlas* label, int count);

    MySprite* m_diamondBox = nullptr;  // children from here on; boxes may be null
    MySprite* m_goldBox = nullptr;     // without their frame
    engine::LabelAtlas* m_diamondLabel = nullptr;
    engine::LabelAtlas* m_goldLabel = nullptr;
};
