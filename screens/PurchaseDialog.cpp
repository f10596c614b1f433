// PurchaseDialog: the two faces' layout, the trades and the video reward.
#include "screens/PurchaseDialog.h"

#include <string>

#include "app/GameData.h"
#include "dialogs/MySprite.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/Label.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/NotificationCenter.h"
#include "engine/ui/Scale9Sprite.h"
#include "gui/qelSprite.h"
#include "language/CStrinCfg.h"
#include "language/MultiLangLabelTTF.h"
#include "language/MultiLanguageManager.h"
#include "platform/CAdsDelegate.h"
#include "platform/CPlatformDelegate.h"
#include "screens/CCInt.h"
#include "screens/TopBarLayer.h"
#include "songs/SongManager.h"

using engine::Vec2;

namespace {

struct Rate {
    int diamonds;  // cost
    int gold;      // gain
};
// Indexed by row - 1 for both the labels in buildRow and the payment in trade, so the price shown
// is the price taken. Each row gives 100 gold per diamond.
constexpr Rate kRates[3] = {{1, 100}, {10, 1000}, {100, 10000}};

const engine::Color3B kPriceColor(228, 121, 17);

std::string times(int n) {
    return "X " + std::to_string(n);
}

}  // namespace

PurchaseDialog* PurchaseDialog::create(PURCHASE_TYPE type) {
    auto* dialog = new PurchaseDialog(type);
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

PurchaseDialog::PurchaseDialog(PURCHASE_TYPE type) : m_purchaseType(type) {
    // Set in the constructor so that the size and the closer picture are known before create calls
    // init. The gold face is taller because it holds three rows instead of one.
    setBgSize(type == PURCHASE_DIAMOND ? engine::Size(664, 380) : engine::Size(664, 596));
    setCancelPNG("purchase/closer.png");
}

void PurchaseDialog::initView() {
    // The base class goes first, since the panel and the close button are fetched from it below.
    // buildRow uses the panel without a check and relies on the test here.
    NinePNGBaseDialog::initView();
    engine::ui::Scale9Sprite* panel = getBgSprite();
    if (panel == nullptr) {
        return;
    }
    const bool diamond = m_purchaseType == PURCHASE_DIAMOND;
    const float pw = panel->getContentSize().width;
    const float ph = panel->getContentSize().height;
    if (getCloseButton() != nullptr) {
        getCloseButton()->setOpacity(88);
    }

    engine::Sprite* header = qel_CreateSprite(diamond ? "purchase/buy_diamond_back_1.png"
                                                      : "purchase/buy_coin_back_1.png");
    header->setAnchorPoint(Vec2(0.5f, 1));
    header->setPosition(pw / 2, ph);
    // Scales the header to the panel's width, keeping its proportions: a picture 332 wide gets
    // factor 2 on the 664 panel. The test avoids a division by zero for an empty picture.
    if (header->getContentSize().width > 0) {
        header->setScale(pw / header->getContentSize().width);
    }
    panel->addChild(header);

    engine::Sprite* title = qel_CreateSprite(diamond ? "purchase/buy_diamond_title_en.png"
                                                     : "purchase/buy_coin_title_en.png");
    title->setPosition(389, ph - 85);
    panel->addChild(title);

    engine::Sprite* box = qel_CreateSprite("purchase/buy_info.png");
    box->setPosition(468, ph - 170);
    panel->addChild(box);
    const engine::Size bs = box->getContentSize();
    engine::Sprite* icon =
        qel_CreateSprite(diamond ? "purchase/buy_gem_1.png" : "purchase/buy_coin_1.png");
    // Centred on the box's left edge, so half of the icon sticks out.
    icon->setPosition(0, bs.height / 2);
    box->addChild(icon);
    GameData* data = GameData::getInstance();
    // Shows the balance of the currency this face sells. pulseCount updates the label after a
    // trade or a video.
    m_countLabel = engine::Label::createWithTTF(
        std::to_string(diamond ? data->getDiamondNum() : data->getGoldNum()),
        MultiLanguageManager::getInstance()->getLanguageFont(), 40);
    m_countLabel->setName("count");
    m_countLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_countLabel->setPosition(bs.width / 2, bs.height / 2);
    box->addChild(m_countLabel, 1);
    buildRow(1);
    if (!diamond) {
        buildRow(2);
        buildRow(3);
    }
}

// Expects row from 1 to 3; on the gold face any other value would read outside kRates. The diamond
// face uses row 1 alone.
void PurchaseDialog::buildRow(int row) {
    engine::ui::Scale9Sprite* panel = getBgSprite();
    const bool diamond = m_purchaseType == PURCHASE_DIAMOND;
    const float ph = panel->getContentSize().height;
    const std::string font = MultiLanguageManager::getInstance()->getLanguageFont();
    auto* item = engine::ui::Scale9Sprite::createWithSpriteFrameName("bg_grey.9.png",
                                                                     engine::Rect(10, 10, 30, 30));
    item->setName("row_" + std::to_string(row));
    item->setContentSize(engine::Size(640, 88));
    item->setAnchorPoint(Vec2(0.5f, 0.5f));
    // On the gold panel, 596 high, the rows are centred at 300, 188 and 76. The single row of the
    // diamond panel, 380 high, is at 84.
    item->setPosition(325, ph - 296 - 112 * (row - 1));
    panel->addChild(item);

    // The stack: row N shows N icons, each further one 15 points to the right.
    const char* stackFrame = diamond ? "purchase/buy_gem_2.png" : "purchase/buy_coin_2.png";
    engine::Sprite* stack = qel_CreateSprite(stackFrame);
    stack->setAnchorPoint(Vec2(0, 0.5f));
    stack->setPosition(25, 44);
    item->addChild(stack);
    // Row 3 adds two icons, at x = 15 and 30. They are children of the first icon, so their
    // positions count from its lower left corner.
    for (int k = 1; k < row; ++k) {
        engine::Sprite* more = qel_CreateSprite(stackFrame);
        more->setAnchorPoint(Vec2(0, 0.5f));
        more->setPosition(15.0f * k, stack->getContentSize().height / 2);
        stack->addChild(more);
    }
    // The diamond face takes its amount from the video reward, not from the rate table.
    const int amount = diamond ? kVideoDiamonds : kRates[row - 1].gold;
    engine::Label* gain = engine::Label::createWithTTF(times(amount), font, 36);
    gain->setName("gain");
    gain->setTextColor(engine::Color4B(0, 0, 0, 255));
    gain->setAnchorPoint(Vec2(0, 0.5f));
    gain->setPosition(155, 44);
    item->addChild(gain);

    // One lambda serves every row. It captures the row number by value, because the parameter ends
    // with buildRow while the button lives on.
    MySprite* button = MySprite::createWithSpriteFrameName(
        "purchase/buy_button_1.png",
        [this, row](engine::Ref* sender) {
            if (row == 1) {
                onItem1Callback(sender);
            }
            if (row == 2) {
                onItem2Callback(sender);
            }
            if (row == 3) {
                onItem3Callback(sender);
            }
        },
        CLICK_EFFECT_SHRINK);
    // Without its button the row still shows the stack and the gain, but nothing can be bought
    // there.
    if (button == nullptr) {
        return;
    }
    button->setName("buy");
    button->setPosition(640 - 137, 44);
    item->addChild(button, 1);
    const engine::Size b = button->getContentSize();
    if (!diamond) {
        engine::Sprite* gem = qel_CreateSprite("purchase/buy_gem_2.png");
        gem->setPosition(75, b.height / 2);
        button->addChild(gem);
        if (engine::Label* cost =
                engine::Label::createWithTTF(times(kRates[row - 1].diamonds), font, 36)) {
            cost->setName("cost");
            cost->setTextColor(engine::Color4B(kPriceColor));
            cost->setAnchorPoint(Vec2(0, 0.5f));
            cost->setPosition(115, b.height / 2);
            button->addChild(cost);
        }
        // The gold button is complete here; what follows is only for the free video.
        return;
    }
    // The video icon and "Free", centred together with an 8-point gap.
    engine::Sprite* video = qel_CreateSprite("purchase/buy_ad_1.png");
    video->setAnchorPoint(Vec2(1, 0.5f));
    button->addChild(video);
    MultiLangLabelTTF* free = MultiLangLabelTTF::create("btn_free", 36, kPriceColor);
    const float iw = video->getContentSize().width;
    const float tw = free != nullptr ? free->getContentSize().width : 0;
    // The icon is anchored at its right edge and the text at its left. With a button 228 wide, an
    // icon of 40 and a text of 80, the icon ends at 90 and the text starts at 98, which leaves 50
    // points free on both sides. Without a text its width counts as 0.
    video->setPosition((b.width + iw - tw - 8) / 2, b.height / 2);
    if (free != nullptr) {
        free->setName("free");
        free->setAnchorPoint(Vec2(0, 0.5f));
        free->setPosition((b.width + iw - tw + 8) / 2, b.height / 2);
        button->addChild(free);
    }
}

void PurchaseDialog::showDiamondPurchaseDialog() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    PurchaseDialog* dialog = PurchaseDialog::create(PURCHASE_DIAMOND);
    if (scene == nullptr || dialog == nullptr) {
        return;
    }
    dialog->setName("purchase_diamond");
    scene->addChild(dialog, 101);
}

void PurchaseDialog::pulseCount(int count) {
    // The label exists only once initView has found a panel.
    if (m_countLabel == nullptr) {
        return;
    }
    m_countLabel->setString(std::to_string(count));
    m_countLabel->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.0f),
                                                     engine::ScaleTo::create(0.1f, 0.9f), nullptr));
}

// Pays for one row of the gold face. With 12 diamonds and 500 gold, row 2 leaves 2 diamonds and
// 1500 gold. Row 3 would need 100, so it changes nothing and opens the diamond dialog instead.
// Having exactly the price is enough.
void PurchaseDialog::trade(int row) {
    const Rate& rate = kRates[row - 1];
    GameData* data = GameData::getInstance();
    if (data->getDiamondNum() < rate.diamonds) {
        showDiamondPurchaseDialog();
        return;
    }
    SongManager::getInstance()->playEffect("audio/bonus_diamond.mp3");
    data->setGoldNum(data->getGoldNum() + rate.gold);
    data->setDiamondNum(data->getDiamondNum() - rate.diamonds);
    auto* center = engine::NotificationCenter::getInstance();
    // The notifications carry the change, not the new balance: row 2 posts +1000 gold and -10
    // diamonds. They go out after both balances are stored, so an observer that reads GameData
    // finds the new values.
    center->postNotification(TopBarLayer::kGoldUp, CCInt::create(rate.gold));
    center->postNotification(TopBarLayer::kDiamondUp, CCInt::create(-rate.diamonds));
    // Gold is the right count here because trade is called only from the gold face.
    pulseCount(data->getGoldNum());
}

void PurchaseDialog::onItem1Callback(engine::Ref*) {
    // Row 1 exists on both faces: on the gold face it is the smallest trade, on the diamond face
    // the video.
    if (m_purchaseType == PURCHASE_GOLD) {
        trade(1);
        return;
    }
    CAdsDelegate* ads = CAdsDelegate::getInstance();
    if (!ads->isRewardedAdLoaded()) {
        CPlatformDelegate::getInstance()->doAlert(getLocalString("video_not_available"));
        return;
    }
    // The callback captures this, so onExit has to clear it. It is stored before the video starts,
    // ready for the report.
    ads->viewedCallback = [this] { onVideoViewed(); };
    ads->showReardedAd();
}

void PurchaseDialog::onItem2Callback(engine::Ref*) {
    if (m_purchaseType == PURCHASE_GOLD) {
        trade(2);
    }
}

void PurchaseDialog::onItem3Callback(engine::Ref*) {
    if (m_purchaseType == PURCHASE_GOLD) {
        trade(3);
    }
}

void PurchaseDialog::onVideoViewed() {
    // Counts only what the top bar has not been told yet. The balance itself is raised right here,
    // so no later step may add these diamonds again.
    m_pendingDiamonds += kVideoDiamonds;
    GameData* data = GameData::getInstance();
    data->setDiamondNum(data->getDiamondNum() + kVideoDiamonds);
    // Emptied at once: a second report of the same video pays nothing.
    CAdsDelegate::getInstance()->viewedCallback = nullptr;
    scheduleOnce(schedule_selector(PurchaseDialog::onDelayDiamondUpdate), 1.0f);
}

void PurchaseDialog::onDelayDiamondUpdate(float) {
    SongManager::getInstance()->playEffect("audio/bonus_diamond.mp3");
    // The top bar is told in either case; only this dialog's own label depends on the scene being
    // active.
    postPendingDiamonds();
    if (CAdsDelegate::getInstance()->getIsCurrentSceneActive()) {
        pulseCount(GameData::getInstance()->getDiamondNum());
    }
}

void PurchaseDialog::postPendingDiamonds() {
    if (m_pendingDiamonds == 0) {
        return;
    }
    const int diamonds = m_pendingDiamonds;
    // Set to zero before posting, so that a call made while observers run, or the later one from
    // onExit, does not announce the same diamonds twice.
    m_pendingDiamonds = 0;
    engine::NotificationCenter::getInstance()->postNotification(TopBarLayer::kDiamondUp,
                                                                CCInt::create(diamonds));
}

void PurchaseDialog::onExit() {
    // Stops the delayed update first, so it cannot run on a closed dialog; postPendingDiamonds
    // below then does the part of its work that must not be lost.
    unscheduleAllCallbacks();
    // Closed within the second after a paid video: the counters still learn
    // of the diamonds, at once and without the sound.
    postPendingDiamonds();
    // Drops the callback that onItem1Callback stored, which points to this dialog. A video that
    // ends after the dialog has closed pays nothing through it.
    CAdsDelegate::getInstance()->cleanRewardedCallbacks();
    NinePNGBaseDialog::onExit();
}
