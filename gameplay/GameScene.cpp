// The game scene: view building, the field's callbacks, crowns, tips, bonus
// counters, the relive offer and the results hand-over.
#include "gameplay/GameScene.h"

#include <cstdio>
#include <string>

#include "app/GameConfig.h"
#include "app/GameData.h"
#include "dialogs/MySprite.h"
#include "engine/2d/ActionInstant.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/Label.h"
#include "engine/2d/LabelAtlas.h"
#include "engine/2d/ParticleSystem.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/ui/Scale9Sprite.h"
#include "gameplay/GameOverScene.h"
#include "gameplay/GameReliveDialog.h"
#include "gui/qelSprite.h"
#include "language/CStrinCfg.h"
#include "language/MultiLanguageManager.h"
#include "platform/CAdsDelegate.h"
#include "platform/CPlatformDelegate.h"
#include "progression/SignInManager.h"
#include "progression/ThemeManager.h"
#include "progression/ThemeSelectSlider.h"
#include "songs/SongManager.h"
#include "songs/SongModel.h"
#include "songs/SongRecordManager.h"
#include "songs/SongRecordModel.h"

using engine::Vec2;

namespace {

// A static inside a function is built on first use, so the maker can be set at any time, even
// during static initialisation. It is empty until setHomeSceneMaker is called.
GameScene::SceneMaker& homeSceneMaker() {
    static GameScene::SceneMaker maker;
    return maker;
}

// Index 3 gives "img/game_bg_3.jpg". The longest int needs 28 bytes with the terminator, so the
// 48-byte buffer never cuts a name.
std::string backgroundFile(int index) {
    char name[48];
    std::snprintf(name, sizeof name, "img/game_bg_%d.jpg", index);
    return name;
}

// The field's sheets and the scene's own; loading a sheet twice is harmless.
void loadSheets() {
    auto* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("img/block.plist");
    frames->addSpriteFramesWithFile("img/game.plist");
}

// A pulse to `to` and back to `rest` in 2 × half seconds.
engine::Sequence* pulse(float to, float rest, float half) {
    return engine::Sequence::create(engine::ScaleTo::create(half, to),
                                    engine::ScaleTo::create(half, rest), nullptr);
}

}  // namespace

void GameScene::setHomeSceneMaker(const SceneMaker& maker) {
    homeSceneMaker() = maker;
}

// Null when no maker has been set, or when the maker itself returns null; leaveToHome treats both
// as having nowhere to go.
engine::Scene* GameScene::makeHomeScene() {
    return homeSceneMaker() ? homeSceneMaker()() : nullptr;
}

// With the home scene loaded, it waits below on the director's stack and a pop uncovers it.
// Otherwise a new one takes the place of the running scene. False means that nothing changed and
// the caller may try again.
bool GameScene::leaveToHome() {
    engine::Director* director = engine::Director::getInstance();
    if (GameData::getInstance()->getIsMainSceneLoaded()) {
        director->popScene();
        return true;
    }
    engine::Scene* home = makeHomeScene();
    if (home == nullptr) {
        return false;
    }
    director->replaceScene(home);
    return true;
}

GameScene* GameScene::create() {
    auto* scene = new GameScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->setName("GameScene");
    scene->autorelease();
    return scene;
}

// The rewarded-video callbacks live in the ads delegate and can outlast the scene. They hold their
// own copy of m_alive and read the flag through it, so clearing it here tells them not to touch
// the scene any more.
GameScene::~GameScene() {
    *m_alive = false;
}

void GameScene::onEnter() {
    GameData::getInstance()->setBannterAdsVisible(false);
    CSceneEx::onEnter();
    // The banner is hidden on each entry, but the start of the run is recorded and the view built
    // only on the first. Returning to this scene must not record a second start or add a second
    // field.
    if (m_isViewBuilt) {
        return;
    }
    const int songId = SongManager::getInstance()->getCurSongID();
    SongRecordManager* records = SongRecordManager::getInstance();
    records->startGamePlay(songId);
    records->saveIsPlayStarted(songId, true);
    buildView();
}

void GameScene::onExit() {
    // This also cancels the delayed steps set with scheduleOnce, such as the one that ends the run
    // after a video, so none of them fires once the scene has been left.
    unscheduleAllCallbacks();
    CAdsDelegate::getInstance()->setIsCurrentSceneActive(false);
    CSceneEx::onExit();
}

void GameScene::onKeyPressed(engine::EventKeyboard::KeyCode, engine::Event*) {}

void GameScene::onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) {}

// ---- view -------------------------------------------------------------------

void GameScene::buildView() {
    m_isViewBuilt = true;
    loadSheets();
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    m_bg = qel_CreateSprite(backgroundFile(ThemeManager::getInstance()->getThemeBgIndex()));
    m_bg->setScale(GameConfig::getInstance()->getBgScale());
    m_bg->setPosition(win.width * 0.5f, win.height * 0.5f);
    m_bg->setName("bg");
    addChild(m_bg, -1);

    // The field can be null, and the rest of the scene tests for that before using it. Its
    // callbacks are all set before it is added as a child, so nothing it reports on entering is
    // lost.
    m_field = BlocksLayer::create(static_cast<int>(win.width), static_cast<int>(win.height), 4, 4);
    if (m_field != nullptr) {
        m_field->setName("field");
        m_field->setScoredCallback(
            [this](BlocksLayer* field, int total) { onScoreIncreasing(field, total); });
        m_field->setGameOverCallback([this](BlocksLayer* field) { onGameOver(field); });
        m_field->setGameStartCallback([this](BlocksLayer* field) { onGameStart(field); });
        m_field->setGameChangeCallback(
            [this](BlocksLayer* field, EGAME_MODE mode) { onGameModeChanged(field, mode); });
        addChild(m_field);
    }

    const struct {
        const char* file;
        float x;
    } particles[] = {{"particle/game_bg_1.plist", 0.0f}, {"particle/game_bg_2.plist", win.width}};
    // The effects stand in the two bottom corners, at x 0 and at the full width. They share layer
    // -1 with the background but are added after it, so they draw over it and behind the field.
    for (const auto& p : particles) {
        auto* effect = engine::ParticleSystemQuad::create(p.file);
        effect->setPosition(p.x, 0.0f);
        effect->setScale(2.0f);
        effect->setAutoRemoveOnFinish(true);
        addChild(effect, -1);
    }

    const float scoreY = win.height * 0.94f;
    m_scoreLabel = engine::LabelAtlas::create("0", "img/number/game_score.png", 54, 68, '0');
    m_scoreLabel->setName("score");
    m_scoreLabel->setColor(engine::Color3B(255, 255, 255));
    m_scoreLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_scoreLabel->setPosition(win.width * 0.5f, scoreY);
    addChild(m_scoreLabel, 1);

    m_crownBar = engine::Sprite::create();
    m_crownBar->setName("crown_bar");
    m_crownBar->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_crownBar->setContentSize(engine::Size(win.width * 0.375f, win.height * 0.07f));
    m_crownBar->setPosition(win.width * 0.5f, win.height * 0.88f);
    // The bar has no picture of its own. Cascading passes its opacity on to the crowns, which is
    // what lets the single FadeOut in showCrowns hide all of them.
    m_crownBar->setCascadeOpacityEnabled(true);
    addChild(m_crownBar, 2);
    for (int i = 0; i < 3; ++i) {
        m_crowns[i] = qel_CreateSprite("crown_l.png");
        m_crowns[i]->setName("crown_" + std::to_string(i));
        m_crowns[i]->setVisible(false);
        m_crownBar->addChild(m_crowns[i]);
    }
    // One width serves for all three crowns, since they use the same picture; showCrowns needs it
    // to centre the row.
    m_crownWidth = m_crowns[0]->getContentSize().width;

    // Both counters start hidden and are shown by onGameModeChanged for the bonus part only.
    m_goldCounter =
        makeCounter("block_gold_icon.png", win.width * 0.74f, scoreY, "gold_counter", &m_goldLabel);
    m_diamondCounter = makeCounter("block_diamond_icon.png", win.width * 0.24f, scoreY,
                                   "diamond_counter", &m_diamondLabel);

    m_tipsBg = qel_CreateSprite("img/tips_bg.png");
    m_tipsBg->setName("tips");
    m_tipsBg->setCascadeOpacityEnabled(true);
    // At 1.3 times the screen height the tip waits above the visible area, from where showTips
    // slides it in.
    m_tipsBg->setPosition(win.width * 0.5f, win.height * 1.3f);
    addChild(m_tipsBg, 2);

    // buildSongInfoBar uses the record without testing it, so this check is its precondition. When
    // the bar is not built, its members stay null, which is why later code tests them.
    if (SongRecordManager::getInstance()->getRecord(SongManager::getInstance()->getCurSongID())) {
        buildSongInfoBar(win);
    }
}

// Returns the glow sprite, already a child of the scene, and hands the number's label out through
// the last parameter. Icon and label are children of the glow, so showing, hiding or moving the
// glow takes both along.
engine::Sprite* GameScene::makeCounter(const char* icon, float x, float y, const char* name,
                                       engine::LabelAtlas** label) {
    engine::Sprite* light = qel_CreateSprite("block_diamond_light.png");
    light->setName(name);
    // This scale applies to the children too, which is why the label below is set to 4.0: it ends
    // up at 4.0 × 0.3 = 1.2 on screen, a 55 pixel cell drawn 66 high.
    light->setScale(0.3f);
    light->setPosition(x, y);
    light->setVisible(false);
    addChild(light, 1);
    const engine::Size size = light->getContentSize();
    engine::Sprite* iconSprite = qel_CreateSprite(icon);
    iconSprite->setPosition(size.width * 0.5f, size.height * 0.5f);
    light->addChild(iconSprite);
    *label = engine::LabelAtlas::create("0", "img/info_number.png", 23, 55, '.');
    (*label)->setName("value");
    (*label)->setScale(4.0f);
    (*label)->setColor(engine::Color3B(255, 255, 255));
    (*label)->setAnchorPoint(Vec2(0.0f, 0.5f));
    (*label)->setPosition(size.width, size.height * 0.5f);
    light->addChild(*label);
    return light;
}

void GameScene::buildSongInfoBar(const engine::Size& win) {
    SongRecordModel* record =
        SongRecordManager::getInstance()->getRecord(SongManager::getInstance()->getCurSongID());
    const float h = GameData::getInstance()->getBlockUnitHeight();
    // The second rectangle is the part that stretches. It leaves a border of one pixel on each
    // side, so for a bar of 1080 by 480 the middle is 1078 by 478.
    auto* bar = engine::ui::Scale9Sprite::create("img/game_songinfo_bg.png",
                                                 engine::Rect(0, 0, win.width, h),
                                                 engine::Rect(1, 1, win.width - 2, h - 2));
    m_songInfoBar = bar;
    bar->setName("song_info");
    bar->setContentSize(engine::Size(win.width, h));
    bar->setColor(engine::Color3B(255, 255, 255));
    bar->setOpacity(200);
    // Needed for the fade in onGameStart, which runs on the bar alone but has to take the title,
    // icons and best score with it.
    bar->setCascadeOpacityEnabled(true);
    bar->setAnchorPoint(Vec2(0.0f, 0.0f));
    bar->setPosition(0.0f, 0.0f);
    addChild(bar);
    const engine::Size size = bar->getContentSize();

    engine::Sprite* songIcon = qel_CreateSprite("song_info/song_icon.png");
    songIcon->setPosition(size.width * 0.064f, size.height * 0.7625f);
    bar->addChild(songIcon);
    engine::Label* title = engine::Label::createWithTTF(
        record->getTitle(), MultiLanguageManager::getInstance()->getLanguageFont(), 39);
    title->setName("title");
    title->setTextColor(engine::Color4B(17, 181, 172, 255));
    title->setAnchorPoint(Vec2(0.0f, 0.5f));
    title->setPosition(size.width * 0.131f, size.height * 0.7625f);
    bar->addChild(title);
    engine::Sprite* recordIcon = qel_CreateSprite("song_info/record_icon.png");
    recordIcon->setPosition(size.width * 0.064f, size.height * 0.5f);
    bar->addChild(recordIcon);
    auto* best = engine::LabelAtlas::create(std::to_string(record->getBestScore()),
                                            "img/number/song_info_best_score.png", 36, 54, '0');
    best->setName("best");
    best->setAnchorPoint(Vec2(0.0f, 0.5f));
    best->setPosition(size.width * 0.131f, size.height * 0.5f);
    bar->addChild(best);

    // The selector is a child of the bar and is destroyed with it, so m_themeSelector must be
    // cleared whenever the bar goes.
    ThemeSelectSlider* selector = ThemeSelectSlider::create();
    if (selector != nullptr) {
        m_themeSelector = selector;
        selector->setName("theme_selector");
        selector->setBgVisible(false);
        selector->setPositionY(0.0f);
        selector->setOnThemeSliderCallback([this](THEME_TYPE type) { onThemeSelect(type); });
        bar->addChild(selector, 1);
    }

    // The back button belongs to the scene and not to the bar, so it outlives the bar and
    // onGameStart has to hide it separately.
    MySprite* back = MySprite::create(
        "img/back.png", [this](engine::Ref*) { onkeyBack(); }, CLICK_EFFECT_SHRINK);
    if (back != nullptr) {
        m_backButton = back;
        back->setName("back");
        back->setPosition(70.0f, win.height * 0.94f);
        back->setTouchAreaSizeScale(2.0f);
        back->setIsOnlyOnceClick(true);
        addChild(back, 1);
    }

    // In the first song the player gets neither a choice of theme nor a way back. The mode is read
    // here once, while the view is built, so it has to be set before the scene is first entered.
    if (m_gameMode == GAME_MODE_FIRST_SONG) {
        if (m_themeSelector != nullptr) {
            m_themeSelector->setVisible(false);
        }
        if (m_backButton != nullptr) {
            m_backButton->setVisible(false);
        }
    }
}

// ---- the field's callbacks ----------------------------------------------------

void GameScene::onGameStart(BlocksLayer*) {
    // A repeated start report changes nothing; the bar has already been given its removal sequence
    // and the pointers are gone.
    if (m_hasStarted) {
        return;
    }
    m_hasStarted = true;
    if (m_songInfoBar != nullptr) {
        // The bar's picture (the size of a row) goes with it.
        m_songInfoBar->runAction(
            engine::Sequence::create(engine::FadeOut::create(0.1f), engine::CallFunc::create([] {
                                         engine::Director::getInstance()->dropPicturesLeftUnused();
                                     }),
                                     engine::RemoveSelf::create(), nullptr));
        // The bar lives on until its fade ends and RemoveSelf takes it away, but the pointers are
        // cleared at once so that nothing can reach it or the selector afterwards.
        m_songInfoBar = nullptr;
        m_themeSelector = nullptr;
    }
    if (m_backButton != nullptr) {
        m_backButton->setVisible(false);
    }
}

void GameScene::onScoreIncreasing(BlocksLayer*, int total) {
    if (m_scoreLabel != nullptr) {
        m_scoreLabel->setString(std::to_string(total));
        // Points can arrive faster than the 0.2 seconds of a pulse. Stopping the old one and
        // resetting the scale keeps two pulses from driving the label at the same time.
        m_scoreLabel->stopAllActions();
        m_scoreLabel->setScale(1.0f);
        m_scoreLabel->runAction(pulse(1.1f, 1.0f, 0.1f));
    }
    SongModel* song = SongManager::getInstance()->getSong();
    if (song != nullptr) {
        for (int k = 1; k <= 3; ++k) {
            const int threshold = song->getCrownScore(k - 1);
            // A crown shows only on the step that crosses its threshold. With thresholds 100, 200
            // and 300, a jump from 95 to 210 passes for k = 1 and k = 2; the second showCrowns
            // call replaces the first, so two crowns appear.
            if (m_lastScore < threshold && total >= threshold) {
                showCrowns(k);
            }
        }
    }
    // Updated after the loop, which needs the previous total for its comparison. It is also the
    // score that gameOver records, pays for and shows.
    m_lastScore = total;
}

void GameScene::showCrowns(int count) {
    if (m_crownBar == nullptr) {
        return;
    }
    // Only three crown sprites exist, so count is held to 0 to 3. The row is centred from count,
    // and a larger value would push the visible crowns off centre.
    if (count < 0) {
        count = 0;
    }
    if (count > 3) {
        count = 3;
    }
    // The previous showing ends faded out, so the opacity must be restored or the new crowns would
    // stay invisible.
    m_crownBar->setOpacity(255);
    const float c = m_crownWidth;
    const engine::Size bar = m_crownBar->getContentSize();
    for (int i = 0; i < 3; ++i) {
        if (i < count) {
            m_crowns[i]->setAnchorPoint(Vec2(0.5f, 0.5f));
            // Each crown takes a slot of its width plus 5, and the row of slots is centred in the
            // bar. For a bar 400 wide, crowns 75 wide and a count of 2, the row starts at 120 and
            // the crowns centre at 160 and 240, evenly about 200.
            m_crowns[i]->setPosition(
                (bar.width - count * (c + 5)) * 0.5f + (2 * i + 1) * (c + 5) * 0.5f,
                bar.height * 0.5f);
            m_crowns[i]->setVisible(true);
        } else {
            m_crowns[i]->setVisible(false);
        }
    }
    // A showing lasts 0.3 + 0.6 + 4.0 + 1.0 = 5.9 seconds. A crown earned within that time
    // restarts it from full size instead of being cut off by the older fade.
    m_crownBar->stopAllActions();
    m_crownBar->setScale(1.0f);
    m_crownBar->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.3f, 1.2f), engine::ScaleTo::create(0.6f, 1.0f),
        engine::DelayTime::create(4.0f), engine::FadeOut::create(1.0f), nullptr));
}

void GameScene::onGameModeChanged(BlocksLayer*, EGAME_MODE mode) {
    // Only the bonus and endless modes change the view; other modes leave the tip and counters as
    // they are. Hiding the counters does not clear the counts, which gameOver still pays.
    if (mode == GAME_MODE_BONUS) {
        showTips("game_tips_bonus_time", 38);
        if (m_goldCounter != nullptr) {
            m_goldCounter->setVisible(true);
        }
        if (m_diamondCounter != nullptr) {
            m_diamondCounter->setVisible(true);
        }
        SongManager::getInstance()->playEffect("audio/bouns_time.mp3");
    } else if (mode == GAME_MODE_ENDLESS) {
        showTips("game_tips_endless", 38);
        if (m_goldCounter != nullptr) {
            m_goldCounter->setVisible(false);
        }
        if (m_diamondCounter != nullptr) {
            m_diamondCounter->setVisible(false);
        }
    }
}

void GameScene::showTips(const std::string& key, float fontSize) {
    if (m_tipsBg == nullptr) {
        return;
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // A new tip takes over from one still on screen: its text and actions go first, and below the
    // opacity and position return to the start of the slide.
    m_tipsBg->removeAllChildren();
    m_tipsBg->stopAllActions();
    const engine::Size size = m_tipsBg->getContentSize();
    // The text box is 30 smaller than the background each way, which leaves a margin of 15 on
    // every side once it is centred.
    engine::Label* label = engine::Label::createWithTTF(
        getLocalString(key), MultiLanguageManager::getInstance()->getLanguageFont(), fontSize,
        engine::Size(size.width - 30, size.height - 30), engine::TextHAlignment::CENTER,
        engine::TextVAlignment::CENTER);
    label->setName("text");
    label->setTextColor(engine::Color4B(32, 180, 242, 255));
    label->setPosition(size.width * 0.5f, size.height * 0.5f);
    m_tipsBg->addChild(label);
    // The wait of 3.3 seconds equals the background's 0.3 of sliding plus 3.0 of standing still,
    // so text and background begin their one-second fade together.
    label->runAction(engine::Sequence::create(engine::DelayTime::create(3.3f),
                                              engine::FadeOut::create(1.0f), nullptr));
    m_tipsBg->setOpacity(255);
    m_tipsBg->setPosition(win.width * 0.5f, win.height * 1.3f);
    m_tipsBg->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.3f, Vec2(win.width * 0.5f, win.height * 0.93f)),
        engine::DelayTime::create(3.0f), engine::FadeOut::create(1.0f), nullptr));
}

void GameScene::pokeGold(const Vec2& point) {
    // The count rises at once, while the label follows when the icon lands. A run that ends with
    // icons still in flight therefore pays for them too.
    ++m_goldCount;
    flyBonusIcon(point, "block_gold_icon.png", m_goldCounter, m_goldLabel, &m_goldCount);
}

void GameScene::pokeDiamond(const Vec2& point) {
    ++m_diamondCount;
    flyBonusIcon(point, "block_diamond_icon.png", m_diamondCounter, m_diamondLabel,
                 &m_diamondCount);
}

// The point must be in the scene's coordinates, because the icon is added to the scene and flies
// to the counter's position there. The count comes as a pointer so that it is read on landing:
// after two quick pickups the first icon to land already shows 2.
void GameScene::flyBonusIcon(const Vec2& point, const char* icon, engine::Sprite* counter,
                             engine::LabelAtlas* label, const int* count) {
    engine::Sprite* flying = qel_CreateSprite(icon);
    flying->setPosition(point);
    addChild(flying, 1);
    // With no counter to fly to, the icon shrinks and fades where it appeared.
    const Vec2 target = counter != nullptr ? counter->getPosition() : point;
    auto* done = engine::CallFunc::create([label, count] {
        if (label == nullptr) {
            return;
        }
        label->setString(std::to_string(*count));
        label->stopAllActions();
        label->setScale(4.0f);
        label->runAction(pulse(4.4f, 4.0f, 0.2f));
    });
    // Moving and shrinking share the first second. The fade takes another 0.3, and only then does
    // the label change, 1.3 seconds after the pickup. The final scale of 0.3 equals the counter's
    // own, so the icon arrives at the size of the one it meets.
    flying->runAction(
        engine::Spawn::create(engine::Sequence::create(engine::MoveTo::create(1.0f, target),
                                                       engine::FadeOut::create(0.3f), done,
                                                       engine::RemoveSelf::create(), nullptr),
                              engine::ScaleTo::create(1.0f, 0.3f), nullptr));
}

void GameScene::onThemeSelect(THEME_TYPE type) {
    ThemeManager* themes = ThemeManager::getInstance();
    // The theme must be set first: both the background index and the field's changeTheme come
    // after it and are meant to see the new choice.
    themes->setCurrentThemeType(type);
    if (m_bg != nullptr) {
        // The size is taken before the texture changes and put back as the texture rectangle, so
        // the scale and position given in buildView still fit the new picture.
        const engine::Size size = m_bg->getContentSize();
        m_bg->setTexture(backgroundFile(themes->getThemeBgIndex()));
        m_bg->setTextureRect(engine::Rect(0, 0, size.width, size.height));
    }
    if (m_field != nullptr) {
        m_field->changeTheme();
    }
}

// ---- the end of a run -----------------------------------------------------------

void GameScene::onGameOver(BlocksLayer*) {
    if (m_isOver) {
        return;
    }
    // The first song is never interrupted by an offer; its end leads straight to the results.
    if (m_gameMode == GAME_MODE_FIRST_SONG) {
        gameOver();
        return;
    }
    // One relive is allowed per run. At the second end, a run continued for a video now shows that
    // video, but only if one is loaded; otherwise, and after a diamond relive, the results follow
    // directly.
    if (m_reliveCount >= 1) {
        if (m_isVideoRelived && CAdsDelegate::getInstance()->isRewardedAdLoaded()) {
            showReliveVideo();
        } else {
            gameOver();
        }
        return;
    }
    offerRelive();
}

void GameScene::showReliveVideo() {
    CAdsDelegate* ads = CAdsDelegate::getInstance();
    // One report decides the video: the other callback goes with it, so no
    // later video (whose screen sets only its own viewed callback) can
    // reach this run. A report after the scene has gone only does what
    // needs no scene.
    ads->viewedCallback = [this, alive = m_alive] {
        CAdsDelegate* delegate = CAdsDelegate::getInstance();
        GameData::getInstance()->setGameFailTimes(1);
        CPlatformDelegate::getInstance()->doEventByName("video_ads_relive");
        // The flag has to be tested first, since reading it through the captured copy needs no
        // scene. The delayed call belongs to the scene's scheduler, so leaving within that second
        // cancels it.
        if (*alive && delegate->getIsCurrentSceneActive()) {
            scheduleOnce([this](float) { gameOver(); }, 1.0f, "relive_video_viewed");
        }
        delegate->canceledCallback = nullptr;
        // Last: this closure is the field being emptied.
        delegate->viewedCallback = nullptr;
    };
    // Only this scene sets a cancelled callback, so a stale one also hears
    // the cancel of a later screen's video: it then only goes, leaving that
    // screen's viewed callback in place.
    ads->canceledCallback = [this, alive = m_alive] {
        CAdsDelegate* delegate = CAdsDelegate::getInstance();
        if (*alive && isRunning()) {
            // Cancelling does not lead to gameOver but takes the path of the back button, where
            // onkeyBack chooses between pausing the field and leaving.
            scheduleOnce([this](float) { onkeyBack(); }, 0.5f, "relive_video_cancelled");
            delegate->viewedCallback = nullptr;
        }
        delegate->canceledCallback = nullptr;
    };
    // Both callbacks are in place before the video is requested, so a report that comes at once
    // still finds them.
    ads->showReardedAd();
}

void GameScene::offerRelive() {
    const bool diamonds = GameData::getInstance()->hasEnoughDiamondForRelive();
    const bool video = CAdsDelegate::getInstance()->isRewardedAdLoaded();
    if (!diamonds && !video) {
        gameOver();
        return;
    }
    // Having neither option was dealt with above, so the last branch can only mean that a video is
    // loaded and the diamonds are too few.
    const GAME_RELIVE_TYPE type = diamonds && video ? RELIVE_BOTH
                                  : diamonds        ? RELIVE_DIAMOND
                                                    : RELIVE_VIDEO;
    GameReliveDialog* dialog = GameReliveDialog::create(type);
    // The field has already ended, so without a dialog nothing else would bring the run to its
    // close.
    if (dialog == nullptr) {
        gameOver();
        return;
    }
    dialog->setName("relive");
    // The dialog passes itself as the sender and has by then set its type to the option taken, so
    // RELIVE_BOTH is not what arrives from its two buttons.
    dialog->setConfirmCallback([this](engine::Ref* sender) {
        auto* offer = dynamic_cast<GameReliveDialog*>(sender);
        if (offer != nullptr) {
            onReliveConfirmed(offer->getReliveType());
        }
    });
    // Closing the offer and letting its countdown run out both arrive here.
    dialog->setDismissCallback([this](engine::Ref*) { gameOver(); });
    // The scene's other children sit at 2 or lower, so 101 puts the offer above everything.
    addChild(dialog, 101);
}

void GameScene::onReliveConfirmed(int reliveType) {
    if (m_isOver || m_field == nullptr) {
        return;
    }
    // Diamonds are paid now, before the field goes on. A video relive costs nothing at this point
    // and only leaves the mark that onGameOver looks at later.
    if (reliveType == RELIVE_DIAMOND) {
        SongManager::getInstance()->playEffect("audio/unlock_song.mp3");
        GameData::getInstance()->useDiamondRelive();
        m_field->reliveGame();
    } else if (reliveType == RELIVE_VIDEO) {
        // The video is shown at the next end of this run.
        m_isVideoRelived = true;
        m_field->reliveGame();
        showTips("game_tips_video_revive", 29);
    }
    ++m_reliveCount;
}

// Closes the run once, in a fixed order: the record is finished, the totals are updated, the
// rewards are paid, and then the results open. The offer, the video and the field can all lead
// here, so the flag is set before any of that work.
void GameScene::gameOver() {
    if (m_isOver) {
        return;
    }
    m_isOver = true;
    SongRecordManager* records = SongRecordManager::getInstance();
    records->finishGamePlay(m_lastScore);
    GameData* data = GameData::getInstance();
    if (m_field != nullptr) {
        const int tiles = m_field->getCurPlayedBlockCount();
        data->setBestTiles(tiles);
        data->setBestRate(m_field->getCurPlayedBestSpeed());
        // The total grows by this run's tiles: 1200 before and 85 played make 1285. The guard on
        // m_isOver keeps the same run from being added twice.
        data->setTotalTiles(data->getTotalTiles() + tiles);
    }

    SongRecordModel* record = records->getRecord(SongManager::getInstance()->getCurSongID());
    // This return comes before the rewards, because their size depends on the record's difficulty.
    if (record == nullptr) {
        // Nothing to show results for: back to where the run came from.
        scheduleOnce([this](float) { leaveScene(); }, 1.0f, "leave_without_results");
        return;
    }
    const float d = record->getDifficult();
    // Both products are cut down to whole numbers. A score of 450 at difficulty 1.5 with 7 gold
    // and 1 diamond picked up gives 7 + 675 = 682 gold and 1 + 2 = 3 diamonds, the 2 coming from
    // 675 / 300 = 2.25.
    const int rewardGold = m_goldCount + static_cast<int>(m_lastScore * d);
    const int rewardDiamonds = m_diamondCount + static_cast<int>(m_lastScore * d / 300.0f);
    // The rewards are credited before the results scene is made, so the player has them even when
    // create returns null.
    data->setGoldNum(data->getGoldNum() + rewardGold);
    data->setDiamondNum(data->getDiamondNum() + rewardDiamonds);

    GameOverScene* results = GameOverScene::create(GAME_OVER_RUN);
    if (results != nullptr) {
        // The values must be set before openResults, since the results scene builds its view when
        // it is first entered.
        results->setScore(m_lastScore);
        results->setRecord(record);
        results->setRewardDiamond(rewardDiamonds);
        results->setRewardGold(rewardGold);
        // Once the home scene is loaded the flag keeps its default of false, even for a run in
        // first-song mode.
        if (!data->getIsMainSceneLoaded()) {
            results->setIsFromFirstSong(m_gameMode == GAME_MODE_FIRST_SONG);
        }
        openResults(results);
    }
    if (m_gameMode == GAME_MODE_FIRST_SONG) {
        data->setIsFirstSongGuided(true);
        // Finishing the first song counts as today's sign-in (without its reward).
        SignInManager::getInstance()->signIn();
    }
}

void GameScene::openResults(engine::Scene* results) {
    engine::Director* director = engine::Director::getInstance();
    // Set before the scenes change, so a late call to leaveScene cannot pop or replace a second
    // time.
    m_hasLeft = true;
    if (GameData::getInstance()->getIsMainSceneLoaded()) {
        // Popping this scene first puts the results directly above the home scene, so a single pop
        // from there leads home. Without a loaded home scene the results simply take this scene's
        // place.
        director->popScene();
        director->pushScene(results);
    } else {
        director->replaceScene(results);
    }
}

void GameScene::onkeyBack() {
    SongManager::getInstance()->playClickEffect();
    // During play the first press only pauses. A press while paused, or before the field has
    // started, leaves, and it does so without gameOver, so that path credits no rewards.
    if (m_field != nullptr && m_field->getIsStarted() && !m_field->getIsPaused()) {
        m_field->pauseGame();
        return;
    }
    leaveScene();
}

void GameScene::leaveScene() {
    if (!m_hasLeft) {
        // The flag takes the outcome of the attempt: if no home scene could be made it stays
        // false, and a later press can try again.
        m_hasLeft = leaveToHome();
    }
}
