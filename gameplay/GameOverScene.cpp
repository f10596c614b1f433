// The results screen: its view, the world-best submission, the rewarded
// video for extra diamonds, the like heart, home and replay, and the paced
// rating request.
#include "gameplay/GameOverScene.h"

#include <cstdio>
#include <string>

#include "app/GameConfig.h"
#include "app/GameData.h"
#include "app/GameSettings.h"
#include "dialogs/MySprite.h"
#include "dialogs/RateData.h"
#include "dialogs/RateUsDialog.h"
#include "engine/2d/ActionInstant.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/Label.h"
#include "engine/2d/LabelAtlas.h"
#include "engine/2d/ParticleSystem.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "gameplay/FirstSongRewardLayer.h"
#include "gameplay/GameScene.h"
#include "gui/qelSprite.h"
#include "language/MultiLangLabelTTF.h"
#include "language/MultiLanguageManager.h"
#include "online/CWorldBestRecordManager.h"
#include "platform/CAdsDelegate.h"
#include "platform/CPlatformDelegate.h"
#include "screens/LikeButton.h"
#include "songs/SongManager.h"
#include "songs/SongRecordManager.h"
#include "songs/SongRecordModel.h"

using engine::Vec2;

namespace {

// The labels in buildVideoButton and afterVideoAdsViewed spell this amount out as "/5", so a
// change here needs those strings changed too.
constexpr int kVideoDiamonds = 5;  // paid for one watched video

// Rises and bounces every second or so: the diamond hint on video buttons.
engine::Action* getDiamondJumpAni(float height) {
    using namespace engine;
    // One round lasts 1.8 s: a wait of 1 s, a squash, a rise and a fall of 0.2 s each, then a
    // half-height hop of two 0.1 s moves. The moves add up to zero, so the node does not drift
    // over the repeats. The scales are absolute and end at 1, so a node with another scale of its
    // own would lose it.
    return RepeatForever::create(
        Sequence::create(DelayTime::create(1.0f), ScaleTo::create(0.2f, 1.0f, 0.8f),
                         Spawn::create(ScaleTo::create(0.2f, 1.0f, 1.2f),
                                       MoveBy::create(0.2f, Vec2(0, height)), nullptr),
                         Spawn::create(ScaleTo::create(0.2f, 1.0f, 1.0f),
                                       MoveBy::create(0.2f, Vec2(0, -height)), nullptr),
                         MoveBy::create(0.1f, Vec2(0, height * 0.5f)),
                         MoveBy::create(0.1f, Vec2(0, -height * 0.5f)), nullptr));
}

engine::LabelAtlas* numberLabel(int value, const char* atlas, int w, int h,
                                const engine::Color3B& color) {
    // The atlas finds a glyph by its distance from '0', so the value must not be negative: a minus
    // sign comes before '0' and has no cell.
    auto* label = engine::LabelAtlas::create(std::to_string(value), atlas, w, h, '0');
    label->setColor(color);
    return label;
}

}  // namespace

GameOverScene* GameOverScene::create(GameOverType type) {
    auto* scene = new GameOverScene();
    // Stored before init runs, so the type is already in place during initialisation.
    scene->m_overType = type;
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->setName("GameOverScene");
    // The banner starts loading after the first run; later results pace
    // interstitials once the first song has been guided.
    GameData* data = GameData::getInstance();
    // The first results screen just starts the banner loading and asks for no interstitial; from
    // the next one on, the interstitial is requested if the first song has been guided.
    if (data->getIsBannerAdsStarted()) {
        if (data->getIsFirstSongGuided()) {
            data->showInterstitialAd(false);
        }
    } else {
        data->setIsBannerAdsStarted(true);
        CPlatformDelegate::getInstance()->startLoadBannerAd();
    }
    scene->autorelease();
    return scene;
}

void GameOverScene::onEnter() {
    CSceneEx::onEnter();
    // Guards the score saving and the counting below as well as the nodes: coming back on stage
    // must not save, count or schedule again.
    if (m_isViewBuilt) {
        return;
    }
    buildView();
    SongManager::getInstance()->playEffect("audio/game_over.mp3");
    // After the first song the gift takes the place of the usual extras, so this path leaves
    // before the banner is shown, the song is counted for the day and the rating is considered.
    if (m_isFromFirstSong) {
        scheduleOnce([this](float) { showFirstSongReward(); }, 0.5f, "first_song_reward");
        CPlatformDelegate::getInstance()->doEventByName("first_song_over");
        return;
    }
    GameData::getInstance()->setBannterAdsVisible(true);
    RateData::getInstance()->playOneSongToday();
    if (RateUsDialog::shouldShow()) {
        scheduleOnce([this](float) { showRating(); }, 0.5f, "rate_us");
    }
}

void GameOverScene::onExit() {
    unscheduleAllCallbacks();
    CAdsDelegate* ads = CAdsDelegate::getInstance();
    // The callback set in onVideoAdsClick holds a raw this, so it is given up as the scene leaves
    // the stage.
    ads->cleanRewardedCallbacks();
    ads->setIsCurrentSceneActive(false);
    CSceneEx::onExit();
}

void GameOverScene::onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) {}

// ---- view -------------------------------------------------------------------

void GameOverScene::buildView() {
    m_isViewBuilt = true;
    auto* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("img/game.plist");
    frames->addSpriteFramesWithFile("img/home_2.plist");
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    engine::Sprite* bg = qel_CreateSprite("img/home_bg.jpg");
    bg->setName("bg");
    bg->setScale(GameConfig::getInstance()->getBgScale());
    bg->setPosition(win.width * 0.5f, win.height * 0.5f);
    addChild(bg, -1);
    for (float y : {0.8f, 0.5f}) {
        auto* effect = engine::ParticleSystemQuad::create("particle/home_bg_1.plist");
        effect->setPosition(win.width * 0.5f, win.height * y);
        effect->setAutoRemoveOnFinish(true);
        addChild(effect);
    }
    // Without a record the screen is just the background. The builders below use m_record and
    // m_panel unchecked, so none of them may run in that case.
    if (m_record == nullptr) {
        return;
    }

    // Must be read before the save on the next line; afterwards the store could already hold this
    // run's score and buildBestLine could not tell a new best from an old one.
    const int bestBefore = m_record->getBestScore();
    SongRecordManager::getInstance()->saveBestScore(m_record->getID(), m_score);
    // buildPanel lights the crowns from this number, so it has to be set first.
    setCrownNum(m_record->getCrownCountByScore(m_score));

    m_panel = qel_CreateSprite("img/dialog_game_over.png");
    m_panel->setName("panel");
    // Anchored at its top edge, the panel hangs down from 95 % of the window's height;
    // buildVideoButton relies on this to find the bottom edge.
    m_panel->setAnchorPoint(Vec2(0.5f, 1.0f));
    m_panel->setPosition(win.width * 0.5f, win.height * 0.95f);
    addChild(m_panel);

    // The player's own songs (MIDI files) have no world best: no one else
    // plays them, and their IDs are this player's alone.
    if (!m_record->getIsOwnSong() && m_record->getWorldBestRecord() < m_score) {
        CWorldBestRecordManager::getInstance()->setBestRecord(
            kWorldBestAppId, GameSettings::getInstance().getUserSecurityKey(), m_record->getID(),
            m_score);
        m_record->setWorldBestRecord(m_score);
    }

    buildPanel();
    buildBestLine(static_cast<float>(bestBefore));
    buildRewards();
    buildVideoButton();
    buildButtons();
}

void GameOverScene::buildPanel() {
    const engine::Size panel = m_panel->getContentSize();
    // Made just to measure a crown's width; it is never added to a parent, so the autorelease pool
    // disposes of it.
    engine::Sprite* probe = qel_CreateSprite("over/crown.png");
    const float c = probe->getContentSize().width;
    for (int i = 0; i < 3; ++i) {
        // Crowns are lit from the left: with m_crownNum at 2, the first two are lit and the third
        // is the disabled picture.
        engine::Sprite* crown =
            qel_CreateSprite(i < m_crownNum ? "over/crown.png" : "over/crown_disable.png");
        crown->setName("crown_" + std::to_string(i));
        crown->setAnchorPoint(Vec2(0.5f, 0.5f));
        // Each crown gets a slot of its width plus 5, and the three slots are centred together.
        // With a panel of 600 and crowns of 75, the slots are 80 wide and start at 180, so the
        // centres lie at 220, 300 and 380.
        crown->setPosition((panel.width - 3 * (c + 5)) * 0.5f + (2 * i + 1) * (c + 5) * 0.5f,
                           panel.height * 0.855f);
        m_panel->addChild(crown);
    }

    engine::Label* title = engine::Label::createWithTTF(
        m_record->getTitle(), MultiLanguageManager::getInstance()->getLanguageFont(), 35);
    title->setName("title");
    title->setTextColor(engine::Color4B(255, 255, 255, 255));
    title->setPosition(panel.width * 0.5f, panel.height * 0.713f);
    m_panel->addChild(title);

    auto* score = engine::LabelAtlas::create(std::to_string(m_score), "img/number/over_score.png",
                                             80, 139, '0');
    score->setName("score");
    score->setAnchorPoint(Vec2(0.5f, 0.5f));
    score->setPosition(panel.width * 0.5f, panel.height * 0.54f);
    m_panel->addChild(score);
}

void GameOverScene::buildBestLine(float bestBefore) {
    const engine::Size panel = m_panel->getContentSize();
    const float y = panel.height * 0.246f;
    // A new best must beat the old one: after a best of 120, a score of 121 shows the badge, while
    // 120 shows the line with the old best.
    if (bestBefore < static_cast<float>(m_score)) {
        engine::Sprite* badge = qel_CreateSprite("img/over_new_record_bg.png");
        badge->setName("new_best");
        badge->setPosition(panel.width * 0.5f, y);
        m_panel->addChild(badge);
        auto* text = MultiLangLabelTTF::create("over_new_best", 40, engine::Color3B(255, 255, 255));
        if (text != nullptr) {
            const engine::Size size = badge->getContentSize();
            text->setAnchorPoint(Vec2(0.5f, 0.5f));
            text->setPosition(size.width * 0.5f, size.height * 0.5f);
            badge->addChild(text);
        }
        return;
    }
    auto* label = MultiLangLabelTTF::create("over_best_record", 37, engine::Color3B(81, 127, 182));
    auto* value = numberLabel(static_cast<int>(bestBefore), "img/number/over_record.png", 28, 36,
                              engine::Color3B(64, 201, 124));
    const float a = label != nullptr ? label->getContentSize().width : 0.0f;
    const float v = value != nullptr ? value->getContentSize().width : 0.0f;
    // Centres label and value as a pair with a gap of 10. With a label of 200, a three-digit value
    // of 84 and a panel of 600, q is 58: the label ends at 353, the value starts at 363, and the
    // pair spans 153 to 447. A missing part counts as width 0.
    const float q = (a - v) * 0.5f;
    if (label != nullptr) {
        label->setName("best_label");
        label->setAnchorPoint(Vec2(1.0f, 0.5f));
        label->setPosition(q + panel.width * 0.5f - 5, y);
        m_panel->addChild(label);
    }
    if (value != nullptr) {
        value->setName("best_value");
        value->setAnchorPoint(Vec2(0.0f, 0.5f));
        value->setPosition(q + panel.width * 0.5f + 5, y);
        m_panel->addChild(value);
    }
}

void GameOverScene::buildRewards() {
    const engine::Size panel = m_panel->getContentSize();
    const struct {
        const char* item;
        float x;
        int value;
        engine::Color3B color;
        const char* name;
    } rewards[] = {
        {"over/gold_item.png", 0.255f, m_rewardGold, engine::Color3B(255, 189, 61), "gold"},
        {"over/diamond_item.png", 0.745f, m_rewardDiamond, engine::Color3B(7, 153, 244), "diamond"},
    };
    for (const auto& r : rewards) {
        engine::Sprite* item = qel_CreateSprite(r.item);
        item->setName(r.name);
        item->setPosition(panel.width * r.x, panel.height * 0.088f);
        m_panel->addChild(item);
        auto* value = numberLabel(r.value, "img/number/over_gold_val.png", 21, 25, r.color);
        if (value == nullptr) {
            continue;
        }
        const engine::Size size = item->getContentSize();
        value->setName("value");
        // Anchored at its right edge, so longer numbers grow to the left and stay clear of the
        // item's border.
        value->setAnchorPoint(Vec2(1.0f, 0.5f));
        value->setPosition(size.width * 0.9f, size.height * 0.5f);
        item->addChild(value);
        // Remembered so that afterVideoAdsViewed can raise the number shown. The label belongs to
        // its item in the node tree and is not retained here. The names are compared as strings,
        // since comparing the pointers would not compare the text.
        if (std::string(r.name) == "diamond") {
            m_diamondValue = value;
        }
    }
}

void GameOverScene::buildVideoButton() {
    // Asked once, while the view is built: an ad that finishes loading later brings no button to
    // this screen.
    if (!CAdsDelegate::getInstance()->isRewardedAdLoaded()) {
        return;
    }
    MySprite* button = MySprite::create(
        "img/over_ads_bg.png", [this](engine::Ref* sender) { onVideoAdsClick(sender); },
        CLICK_EFFECT_SHRINK);
    if (button == nullptr) {
        return;
    }
    m_videoButton = button;
    button->setName("video_ads");
    const engine::Size size = button->getContentSize();
    const Vec2 panelAt = m_panel->getPosition();
    // The panel's position is its top edge, so its height is taken off to reach the bottom. With
    // the top at 1800, a height of 900 and a button of 100, the centre is at 830 and the button's
    // top at 880, 20 below the panel.
    button->setPosition(panelAt.x,
                        panelAt.y - m_panel->getContentSize().height - size.height * 0.5f - 20.0f);
    addChild(button);

    engine::Sprite* diamond = qel_CreateSprite("person/info_diamond_small.png");
    diamond->setName("video_desc");
    diamond->setAnchorPoint(Vec2(0.0f, 0.5f));
    diamond->setPosition(size.width * 0.189f, size.height * 0.5f);
    button->addChild(diamond);
    diamond->runAction(getDiamondJumpAni(15.0f));
    // The atlas starts at '/', which sits directly before '0' in the character order, so '/' takes
    // cell 0 and '5' takes cell 6.
    auto* price = engine::LabelAtlas::create("/5", "img/number/person_info_ads.png", 26, 32, '/');
    price->setName("video_price");
    price->setColor(engine::Color3B(28, 197, 248));
    price->setAnchorPoint(Vec2(0.0f, 0.5f));
    price->setPosition(diamond->getPositionX() + diamond->getContentSize().width + 10,
                       diamond->getPositionY());
    button->addChild(price);
    // An action drives a single node, so the price needs its own; started together with equal
    // timing, the two jump in step.
    price->runAction(getDiamondJumpAni(15.0f));
}

void GameOverScene::buildButtons() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float y = win.height * 0.186f;
    const struct {
        const char* frame;
        float x;
        const char* name;
        void (GameOverScene::*handler)(engine::Ref*);
    } buttons[] = {{"over/home.png", 0.22f, "home", &GameOverScene::onHomeClick},
                   {"over/replay.png", 0.5f, "replay", &GameOverScene::onReplayClick}};
    for (const auto& b : buttons) {
        // Copied to a local so that the lambda holds the handler by value; the buttons array is
        // gone by the time a button is clicked.
        auto handler = b.handler;
        MySprite* button = MySprite::createWithSpriteFrameName(
            b.frame, [this, handler](engine::Ref* sender) { (this->*handler)(sender); },
            CLICK_EFFECT_GRAY);
        if (button == nullptr) {
            continue;
        }
        button->setName(b.name);
        button->setIsOnlyOnceClick(true);
        button->setPosition(win.width * b.x, y);
        addChild(button);
    }
    LikeButton* like =
        LikeButton::create(m_record->getIsLiked(), "over/like_enable.png", "over/like_disable.png");
    if (like != nullptr) {
        like->setName("like");
        like->setPosition(win.width * 0.78f, y);
        like->setIsLikeUpdateCallback(
            [this](LikeButton* button, bool liked) { onLike(button, liked); });
        addChild(like);
    }
}

// ---- handlers ----------------------------------------------------------------

void GameOverScene::onLike(LikeButton*, bool liked) {
    if (m_record == nullptr) {
        return;
    }
    // Both places are updated: the record in memory, from which buildButtons sets the heart on the
    // next results screen, and the store.
    m_record->setIsLiked(liked);
    SongRecordManager::getInstance()->saveIsLike(m_record->getID(), liked);
}

void GameOverScene::onHomeClick(engine::Ref*) {
    if (m_hasLeft) {
        return;
    }
    SongManager::getInstance()->playClickEffect();
    // The guard takes the result of the call, so it closes only if leaving was accepted; it then
    // also turns away the replay and gift handlers.
    m_hasLeft = GameScene::leaveToHome();
}

void GameOverScene::showFirstSongReward() {
    FirstSongRewardLayer* layer = FirstSongRewardLayer::create();
    if (layer == nullptr) {
        return;
    }
    layer->setStartCallback(
        [this](FirstSongRewardLayer*, SongRecordModel* record) { onFirstRewardStart(record); });
    layer->setOnDismissCallback([this](FirstSongRewardLayer*) { onFirstRewardDismiss(); });
    // The high order puts the gift above the panel and the buttons, which are added at the default
    // order 0.
    addChild(layer, 101);
    GameData* data = GameData::getInstance();
    // Paid as soon as the gift appears, whether or not the player opens it or presses receive; if
    // the layer could not be made, the return above skips the payment.
    data->setDiamondNum(data->getDiamondNum() + kFirstSongDiamonds);
}

void GameOverScene::switchToRun(GameScene* run) {
    m_hasLeft = true;
    engine::Director* director = engine::Director::getInstance();
    // With the home scene loaded, the stack goes from home, results to home and then to home, run,
    // so leaving the run can return to home. Otherwise there is nothing underneath, and the run
    // takes the place of the results. Callers must check the run for null first, since the results
    // scene is given up here.
    if (GameData::getInstance()->getIsMainSceneLoaded()) {
        director->popScene();  // the run goes over the home scene, as the song list pushes it
        director->pushScene(run);
    } else {
        director->replaceScene(run);
    }
}

void GameOverScene::onFirstRewardStart(SongRecordModel* record) {
    if (m_hasLeft || record == nullptr) {
        return;
    }
    // Loaded before the run is created, because GameScene::create takes no song and has to find
    // the choice in the song manager.
    SongManager::getInstance()->loadSong(record->getID());
    GameScene* run = GameScene::create();
    if (run == nullptr) {
        return;
    }
    switchToRun(run);
    CPlatformDelegate::getInstance()->doEventByName("first_song_reward_play");
}

void GameOverScene::onFirstRewardDismiss() {
    if (m_hasLeft) {
        return;
    }
    // The guard and the event wait for this result, so a refused departure is not counted and the
    // player can try again.
    if (!GameScene::leaveToHome()) {
        return;
    }
    m_hasLeft = true;
    CPlatformDelegate::getInstance()->doEventByName("first_song_reward_get");
}

void GameOverScene::onReplayClick(engine::Ref*) {
    if (m_hasLeft) {
        return;
    }
    SongManager* songs = SongManager::getInstance();
    // Replay resets the song manager instead of loading a song, so the current song stays chosen
    // and its ID can still be read for the event below.
    songs->reset();
    GameScene* run = GameScene::create();
    if (run == nullptr) {
        return;
    }
    switchToRun(run);
    char event[32];
    // The ID is padded to at least three digits: 7 gives "song_007_replay". Even the longest int
    // needs 24 characters with the terminator, so the text fits the buffer.
    std::snprintf(event, sizeof event, "song_%03d_replay", songs->getCurSongID());
    CPlatformDelegate::getInstance()->doEventByName(event);
}

void GameOverScene::onVideoAdsClick(engine::Ref*) {
    CAdsDelegate* ads = CAdsDelegate::getInstance();
    // Set before the ad is shown, so that the callback is in place however soon the viewing is
    // reported.
    ads->viewedCallback = [this] {
        CAdsDelegate* delegate = CAdsDelegate::getInstance();
        CPlatformDelegate::getInstance()->doEventByName("video_ads_game_over");
        // While the scene is active, the payment waits a second and plays with its animation.
        // Otherwise the diamonds are paid right here, without touching the scene's nodes, as a
        // callback scheduled on an inactive scene would not run.
        if (delegate->getIsCurrentSceneActive()) {
            scheduleOnce([this](float dt) { afterVideoAdsViewed(dt); }, 1.0f, "video_reward");
        } else {
            SongManager::getInstance()->playEffect("audio/bonus_diamond.mp3");
            GameData* data = GameData::getInstance();
            data->setDiamondNum(data->getDiamondNum() + kVideoDiamonds);
        }
        // Last: this closure is the field being emptied.
        delegate->viewedCallback = nullptr;
    };
    ads->showReardedAd();
}

void GameOverScene::afterVideoAdsViewed(float) {
    SongManager::getInstance()->playEffect("audio/bonus_diamond.mp3");
    if (m_videoButton != nullptr) {
        // Removing the button limits the screen to one paid video. Its parent may hold the last
        // reference, so the pointer is cleared at once.
        m_videoButton->removeFromParent();
        m_videoButton = nullptr;
    }
    GameData* data = GameData::getInstance();
    // The balance is raised before the check for the label, so the player is paid even if there is
    // no number to update.
    data->setDiamondNum(data->getDiamondNum() + kVideoDiamonds);
    if (m_diamondValue == nullptr) {
        return;
    }
    // Shows this run's diamonds plus the video's, not the player's balance: a reward of 2 becomes
    // 7.
    m_diamondValue->setString(std::to_string(m_rewardDiamond + kVideoDiamonds));
    auto* plus = engine::LabelAtlas::create("/5", "img/number/person_info_ads.png", 26, 32, '/');
    plus->setName("video_plus");
    plus->setScale(0.8f);
    plus->setColor(m_diamondValue->getColor());
    plus->setCascadeOpacityEnabled(true);
    plus->setAnchorPoint(Vec2(1.0f, 0.5f));
    // Shares the right edge of the value and starts one label height above it, so the two do not
    // overlap.
    plus->setPosition(m_diamondValue->getPositionX(),
                      m_diamondValue->getPositionY() + m_diamondValue->getContentSize().height);
    m_diamondValue->getParent()->addChild(plus, 2);
    // The rise takes 1 s, and the fade runs from 0.5 s to 1.5 s. Spawn lasts as long as its
    // longest part, so the label removes itself after 1.5 s, when it is fully faded.
    plus->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveBy::create(1.0f, Vec2(0, 10)),
                              engine::Sequence::create(engine::DelayTime::create(0.5f),
                                                       engine::FadeOut::create(1.0f), nullptr),
                              nullptr),
        engine::RemoveSelf::create(), nullptr));
}

void GameOverScene::showRating() {
    RateUsDialog* dialog = RateUsDialog::create();
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // A dialog that is not added to a scene is simply dropped, and the request does not appear
    // this time.
    if (dialog == nullptr || running == nullptr) {
        return;
    }
    // The lambda captures nothing, so it does not depend on this scene still being alive when the
    // player confirms.
    dialog->setConfirmCallback([](engine::Ref*) { CPlatformDelegate::getInstance()->doRate(); });
    running->addChild(dialog, 501);
}
