// The settings page: five rows in a scroll view, the sound switch, the video
// offer and its reward, the video row refreshed on language changes.
#include "screens/PersonLayer.h"

#include <algorithm>

#include "app/GameData.h"
#include "app/GameSettings.h"
#include "engine/2d/ActionInstant.h"
#include "engine/2d/LabelAtlas.h"
#include "engine/base/Director.h"
#include "engine/base/NotificationCenter.h"
#include "engine/extension/ScrollView.h"
#include "gui/qelSprite.h"
#include "language/LanguageSetScene.h"
#include "language/MultiLangLabelTTF.h"
#include "language/MultiLanguageManager.h"
#include "platform/CAdsDelegate.h"
#include "platform/CPlatformDelegate.h"
#include "screens/SettingItem.h"
#include "screens/Switcher.h"
#include "songs/SongManager.h"

namespace {

constexpr float kRowSpacing = 115;  // points between two rows' centres
constexpr float kFirstRowY = 200;   // the bottom row's centre in the container
constexpr float kHalfRow = 57.5f;   // half the spacing, above the top row
const engine::Color3B kArrowColour(252, 115, 161);
const engine::Color3B kPlusColour(28, 197, 248);

// A row with icon frame and a localised title of size 32.
SettingItem* makeRow(const char* icon, const char* titleKey, bool arrow,
                     const MySprite::ClickCallback& action) {
    // The title is a key, not a text, which lets updateTitleStringKey swap the wording of a row
    // later.
    MultiLangLabelTTF* title = MultiLangLabelTTF::create(titleKey, 32, engine::Color3B::WHITE);
    return SettingItem::create(qel_CreateSprite(icon), action, title, arrow, kArrowColour);
}

}  // namespace

PersonLayer* PersonLayer::create() {
    auto* layer = new PersonLayer();
    if (!layer->init() || !layer->initPage()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

PersonLayer::~PersonLayer() {
    // The language observer added in initPage captures this, so it must not outlive the page. This
    // also runs when create deletes a page whose initPage failed.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    dropPendingReward();
}

void PersonLayer::onExit() {
    dropPendingReward();
    Layer::onExit();
}

// The ads delegate is shared with other screens, so its callbacks are cleared only while
// m_isVideoPending says that the stored one belongs to this page.
void PersonLayer::dropPendingReward() {
    // A video that ends after the page has gone pays nothing through it.
    if (!m_isVideoPending) {
        return;
    }
    m_isVideoPending = false;
    CAdsDelegate::getInstance()->cleanRewardedCallbacks();
}

bool PersonLayer::initPage() {
    setName("person_layer");
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Needed before the scroll view is created and before updateScrollView, which both read it.
    m_viewHeight = win.height * 0.946f;
    m_container = engine::Node::create();

    // Turns a member function into the callback a row expects. The handler is captured by value,
    // because the parameter is gone once bind has returned.
    auto bind = [this](void (PersonLayer::*handler)(engine::Ref*)) {
        return [this, handler](engine::Ref* sender) { (this->*handler)(sender); };
    };
    m_privacyItem = makeRow("person/item_icon_privacy.png", "setting_privacy", false,
                            bind(&PersonLayer::onPrivacyClick));
    m_languageItem = makeRow("person/item_icon_language.png", "language", true,
                             bind(&PersonLayer::onLanguageSetClick));
    m_ratingItem = makeRow("person/item_icon_rating.png", "setting_rating", false,
                           bind(&PersonLayer::onRatingClick));
    // The row itself has no action; the switch added to it below does the work.
    m_soundItem = makeRow("person/item_icon_sound_on.png", "setting_sound", false, nullptr);
    m_videoItem = makeRow("person/item_icon_video.png", "setting_video_ads", false,
                          bind(&PersonLayer::onVideoClick));
    // The two arrays are paired by index, so a new row needs its name at the same place, the
    // loop's count raised, and an entry in both row lists of updateScrollView.
    SettingItem* rows[] = {m_privacyItem, m_languageItem, m_ratingItem, m_soundItem, m_videoItem};
    const char* names[] = {"privacy", "language", "rating", "sound", "video"};
    for (int i = 0; i < 5; ++i) {
        // One missing row fails the whole page. Later code uses the row pointers without checking
        // them and relies on this.
        if (rows[i] == nullptr) {
            return false;
        }
        rows[i]->setName(names[i]);
        rows[i]->setPositionX(win.width * 0.5f);
        m_container->addChild(rows[i]);
    }

    const bool voiceOn = GameData::getInstance()->getIsVoiceEnable();
    m_soundSwitch = Switcher::create(voiceOn ? SWITCHER_ON : SWITCHER_OFF);
    // Unlike the rows, the switch is optional: without it the page still opens and the sound row
    // stays plain.
    if (m_soundSwitch != nullptr) {
        const engine::Size row = m_soundItem->getContentSize();
        m_soundSwitch->setName("switch");
        m_soundSwitch->setAnchorPoint(engine::Vec2(1, 0.5f));
        // With the anchor at the middle of its right edge, the switch ends at 96.7% of the row's
        // width, which is x = 580.2 in a row 600 wide.
        m_soundSwitch->setPosition(row.width * 0.967f, row.height * 0.5f);
        m_soundSwitch->setChangedCallback([this](bool on) { onVoiceChanged(on); });
        m_soundItem->addChild(m_soundSwitch, 1);
    }

    m_scrollView =
        engine::extension::ScrollView::create(engine::Size(win.width, m_viewHeight), m_container);
    m_scrollView->setDirection(engine::extension::ScrollView::Direction::VERTICAL);
    addChild(m_scrollView);
    // Has to follow the creation of m_scrollView, whose size and offset it sets.
    updateScrollView(false);

    engine::NotificationCenter::getInstance()->addObserver(
        this, [this](engine::Ref*) { updateVideoAds(); }, MultiLanguageManager::kNotifyLanguage,
        nullptr);
    return true;
}

void PersonLayer::updateScrollView(bool) {
    m_nextY = kFirstRowY;
    // Laid out from the bottom up, so privacy is the lowest row and video the highest. The centres
    // come out at 200, 315, 430, 545 and 660.
    for (SettingItem* row :
         {m_privacyItem, m_languageItem, m_ratingItem, m_soundItem, m_videoItem}) {
        row->setPositionY(m_nextY);
        m_nextY += kRowSpacing;
    }
    // The loop leaves the cursor one step too far, at 775, and this brings it back to 660. Adding
    // the half row then gives a column height of 717.5.
    m_nextY -= kRowSpacing;  // the top row's centre
    // A column shorter than the view is padded below to the view's height,
    // the rows raised with it: the scroll view keeps a short content at its
    // bottom edge, and the first touch would drop the column there.
    const float column = m_nextY + kHalfRow;
    // In a window 1000 high the view is 946, so the pad is 228.5. The top row's centre rises to
    // 888.5 and its slot ends exactly at 946. A column taller than the view gets no pad.
    const float pad = std::max(0.0f, m_viewHeight - column);
    if (pad > 0) {
        for (SettingItem* row :
             {m_privacyItem, m_languageItem, m_ratingItem, m_soundItem, m_videoItem}) {
            row->setPositionY(row->getPositionY() + pad);
        }
        m_nextY += pad;
    }
    const engine::Size content(engine::Director::getInstance()->getWinSize().width, column + pad);
    m_container->setContentSize(content);
    m_scrollView->setContentSize(content);
    // Shows the top of the column first. A padded column is as high as the view and gets offset 0;
    // with a view of 600 the column of 717.5 gets -117.5, which hides the lowest part until the
    // user scrolls.
    m_scrollView->setContentOffset(engine::Vec2(0, m_viewHeight - content.height));
}

void PersonLayer::updateVideoAds() {
    // This method runs again and again, so the hint of the previous run is removed first, or the
    // pictures would pile up. The names must match the ones set further down.
    for (const char* name : {"video_desc", "video_desc_2"}) {
        if (engine::Node* old = m_videoItem->getChildByName(name)) {
            old->stopAllActions();
            m_videoItem->removeChild(old);
        }
    }
    // The old hint is already gone here, so a waiting row shows only its title.
    if (!CAdsDelegate::getInstance()->isRewardedAdLoaded()) {
        m_videoItem->setEnabled(false);
        m_videoItem->setTexture("img/setting_item_bg_disable.png");
        m_videoItem->updateTitleStringKey("setting_ads_waiting");
        return;
    }
    m_videoItem->setEnabled(true);
    m_videoItem->setTexture("img/setting_item_bg.png");
    m_videoItem->updateTitleStringKey("setting_video_ads");

    engine::Sprite* diamond = qel_CreateSprite("person/info_diamond_small.png");
    diamond->setName("video_desc");
    m_videoItem->addDescription(diamond);
    // The atlas starts at '/', and the digits follow it directly in character order. The text "/5"
    // therefore draws the first cell, used as the plus sign, and then the seventh. Each cell is 26
    // by 32.
    auto* plus = engine::LabelAtlas::create("/" + std::to_string(kVideoDiamonds),
                                            "img/number/person_info_ads.png", 26, 32, '/');
    plus->setName("video_desc_2");
    plus->setColor(kPlusColour);
    plus->setAnchorPoint(engine::Vec2(0, 0.5f));
    // Reads the diamond's position, so it has to come after addDescription. With the diamond at x
    // = 300 and 40 wide, the number starts at 345.
    plus->setPosition(diamond->getPositionX() + diamond->getContentSize().width + 5,
                      diamond->getPositionY());
    m_videoItem->addChild(plus);
    // The diamond hint's jump animation joins here once the results scene shares it.
}

void PersonLayer::onPrivacyClick(engine::Ref*) {
    CPlatformDelegate::getInstance()->openWebUrl(GameSettings::getInstance().getPrivacyPolicyUrl());
}

void PersonLayer::onLanguageSetClick(engine::Ref*) {
    if (LanguageSetScene* scene = LanguageSetScene::create()) {
        engine::Director::getInstance()->pushScene(scene);
    }
}

void PersonLayer::onRatingClick(engine::Ref*) {
    CPlatformDelegate::getInstance()->doRate();
}

void PersonLayer::onVoiceChanged(bool on) {
    // The new setting is stored before the click is requested. Switching the sound off requests
    // none.
    GameData::getInstance()->setIsVoiceEnable(on);
    if (on) {
        SongManager::getInstance()->playClickEffect();
    }
}

void PersonLayer::onVideoClick(engine::Ref*) {
    CAdsDelegate* ads = CAdsDelegate::getInstance();
    // Asked again at the tap, because the row shows the state of the last updateVideoAds and the
    // video may have gone since.
    if (!ads->isRewardedAdLoaded()) {
        return;
    }
    // The callback and the flag are both set before the video is shown, so a report or an exit
    // during the video finds them in place.
    ads->viewedCallback = [this] { onVideoViewed(); };
    m_isVideoPending = true;
    ads->showReardedAd();
}

void PersonLayer::onVideoViewed() {
    GameData* data = GameData::getInstance();
    // The diamonds are credited at once, 12 becoming 17. Only the sound waits for the timer, so
    // leaving the page within that second costs the player nothing.
    data->setDiamondNum(data->getDiamondNum() + kVideoDiamonds);
    CAdsDelegate::getInstance()->viewedCallback = nullptr;
    // With the reward paid, a later exit no longer touches the delegate, where another screen may
    // have put its own callback by then.
    m_isVideoPending = false;
    scheduleOnce([this](float dt) { doAniAfterVideo(dt); }, 1.0f, "video_reward");
    CPlatformDelegate::getInstance()->doEventByName("video_ads_setting");
}

void PersonLayer::doAniAfterVideo(float) {
    SongManager::getInstance()->playEffect("audio/bonus_diamond.mp3");
    // "diamond_up" with +5 for the top bar is posted here once its payload type exists.
}
