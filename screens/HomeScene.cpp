// HomeScene: layout, tab switching, the refresh on every entry, the sign-in
// offer and the back key's order of dialogs.
#include "screens/HomeScene.h"

#include "app/GameConfig.h"
#include "app/GameData.h"
#include "dialogs/QuitGameDialog.h"
#include "engine/2d/Layer.h"
#include "engine/2d/ParticleSystem.h"
#include "engine/base/Director.h"
#include "engine/base/NotificationCenter.h"
#include "gui/qelSprite.h"
#include "progression/MedalsManager.h"
#include "progression/SignInDialog.h"
#include "progression/SignInManager.h"
#include "screens/CCInt.h"
#include "screens/LevelLayer.h"
#include "screens/PersonLayer.h"
#include "screens/TabUiControl.h"
#include "screens/TopBarLayer.h"
#include "songs/SongManager.h"

using engine::Vec2;

// A scene whose init() fails is deleted at once; only a complete one is handed to the autorelease
// pool.
HomeScene* HomeScene::create() {
    auto* scene = new HomeScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

HomeScene::~HomeScene() {
    // onLogin() may still be waiting when the scene goes away early; it must not fire on a
    // destroyed object.
    unscheduleAllCallbacks();
}

bool HomeScene::init() {
    if (!CSceneEx::init()) {
        return false;
    }
    setName("HomeScene");
    GameData::getInstance()->setIsMainSceneLoaded(true);
    buildLayout();
    // Connected only after buildLayout(), since onTabActived() uses both pages. Without a tab bar
    // the song list simply stays in view.
    if (m_tabControl != nullptr) {
        m_tabControl->setTabCallback([this](int i) { onTabActived(i); });
    }
    // Runs once for each scene built, not on every entry, so returning from a run does not repeat
    // the offer.
    scheduleOnce(schedule_selector(HomeScene::onLogin), 0.1f);
    return true;
}

void HomeScene::buildLayout() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Sprite* bg = qel_CreateSprite("img/home_bg.jpg");
    bg->setScale(GameConfig::getInstance()->getBgScale());
    bg->setPosition(win.width / 2, win.height / 2);
    addChild(bg, -1);

    auto* glow = engine::ParticleSystemQuad::create("particle/home_bg_1.plist");
    glow->setPosition(win.width / 2, win.height / 2);
    addChild(glow, 0);
    auto* hearts = engine::ParticleSystemQuad::create("particle/heart.plist");
    hearts->setPosition(win.width / 2, 0.1f * win.height);
    addChild(hearts, 1);

    m_topBar = TopBarLayer::create();
    m_topBar->setName("top_bar");
    m_topBar->setAnchorPoint(Vec2(0.5f, 0));
    // The anchor is the bottom centre, so subtracting the bar's own height puts its top edge on
    // the window's: a bar 100 high in a window of 1136 stands at 1036.
    m_topBar->setPosition(win.width / 2, win.height - m_topBar->getContentSize().height);
    addChild(m_topBar, 1);

    // Without its row pictures the profile page cannot be built: the second
    // tab then shows an empty page rather than failing the whole scene.
    m_profile = PersonLayer::create();
    m_personLayer = m_profile;
    if (m_personLayer == nullptr) {
        m_personLayer = engine::Layer::create();
    }
    m_personLayer->setName("person");
    // Starts parked one window width to the right and hidden, the same state onTabActived(0)
    // produces.
    m_personLayer->setPositionX(win.width);
    m_personLayer->setVisible(false);
    addChild(m_personLayer, 0);
    m_levelLayer = LevelLayer::create();
    m_levelLayer->setName("level");
    addChild(m_levelLayer, 0);

    m_tabControl = TabUiControl::create();
    if (m_tabControl != nullptr) {
        m_tabControl->setName("tabs");
        m_tabControl->setAnchorPoint(Vec2(0.5f, 0));
        m_tabControl->setPosition(win.width / 2, 0);
        // At z 2 the bar lies over the pages at 0 and the top bar at 1.
        addChild(m_tabControl, 2);
    }
}

void HomeScene::onEnter() {
    GameData::getInstance()->setBannterAdsVisible(false);
    CSceneEx::onEnter();
    // Refreshes on entry only while the song list is the active tab; a missing tab bar counts as
    // that tab. Gold, diamonds and song records may have changed during a run.
    if (m_tabControl == nullptr || m_tabControl->getActiveIndex() == 0) {
        m_topBar->updateView();
        m_levelLayer->updateView();
        if (m_profile != nullptr) {
            m_profile->updateVideoAds();
        }
    }
}

void HomeScene::onExit() {
    CSceneEx::onExit();
}

void HomeScene::onTabActived(int index) {
    const float W = engine::Director::getInstance()->getWinSize().width;
    // The hidden page is both made invisible and moved out of the window. The song list is
    // refreshed as it comes back, because it may have missed changes while hidden. An index other
    // than 0 or 1 changes nothing.
    if (index == 0) {
        m_levelLayer->setPositionX(0);
        m_levelLayer->setVisible(true);
        m_levelLayer->updateView();
        m_personLayer->setPositionX(W);
        m_personLayer->setVisible(false);
    } else if (index == 1) {
        m_personLayer->setPositionX(0);
        m_personLayer->setVisible(true);
        m_levelLayer->setPositionX(W);
        m_levelLayer->setVisible(false);
    }
}

void HomeScene::onLogin(float) {
    SignInManager* signIn = SignInManager::getInstance();
    if (signIn->hasSignInToday()) {
        return;
    }
    SignInDialog* dialog = SignInDialog::create();
    if (dialog == nullptr) {
        return;
    }
    // The amounts are fixed in the dialog while the sign-in is still open. onSignInCallback() pays
    // these, because after signIn() the manager would answer 100 and 1.
    dialog->setGoldReward(signIn->getGoldRewardForSignIn());
    dialog->setDiamondReward(signIn->getDiamondRewardForSignIn());
    dialog->setConfirmCallback([this](engine::Ref* sender) { onSignInCallback(sender); });
    // onkeyBack() finds the dialog by this name.
    dialog->setName("signin");
    addChild(dialog, 101);
}

void HomeScene::onSignInCallback(engine::Ref* sender) {
    // The dialog passes itself as the sender and carries the amounts; any other sender pays
    // nothing.
    auto* dialog = dynamic_cast<SignInDialog*>(sender);
    if (dialog == nullptr) {
        return;
    }
    SignInManager* signIn = SignInManager::getInstance();
    // A second offer of the same day (another home scene's) pays nothing.
    if (signIn->hasSignInToday()) {
        return;
    }
    // Recorded before paying, so the check above stops any later confirm of the same day. With a
    // streak of 3 that continues, the streak becomes 4 and the dialog's 400 gold and 4 diamonds
    // are added.
    signIn->signIn();
    GameData* data = GameData::getInstance();
    data->setGoldNum(data->getGoldNum() + dialog->getGoldReward());
    data->setDiamondNum(data->getDiamondNum() + dialog->getDiamondReward());
    // The counters show what was collected, as they do for a trade.
    auto* center = engine::NotificationCenter::getInstance();
    // Carries the change, not the new total, and goes out after the player state has been updated,
    // so an observer that reads the totals sees the new ones.
    center->postNotification(TopBarLayer::kGoldUp, CCInt::create(dialog->getGoldReward()));
    center->postNotification(TopBarLayer::kDiamondUp, CCInt::create(dialog->getDiamondReward()));
    // Needs the streak as signIn() left it, so that today is counted.
    MedalsManager::getInstance()->checkSignInMedals(signIn->getContinuousSignInDays());
    SongManager::getInstance()->playEffect("audio/sign_in.mp3");
    m_levelLayer->updateView();
}

void HomeScene::onkeyBack() {
    // One press closes one dialog, the first found in this order. "unlock" is put on the running
    // scene by LevelLayer, so it is a child here too. Having "quit" in the list makes a second
    // press take the question back instead of stacking another.
    for (const char* name : {"signin", "quit", "unlock", "purchase_diamond", "purchase_gold"}) {
        if (engine::Node* dialog = getChildByName(name)) {
            // Removing "signin" this way does not go through onSignInCallback(), so the day stays
            // uncollected and a new home scene offers it again.
            removeChild(dialog);
            return;
        }
    }
    QuitGameDialog* quit = QuitGameDialog::create();
    if (quit == nullptr) {
        return;
    }
    quit->setName("quit");
    // Captures nothing, so the callback does not depend on this scene still existing.
    quit->setConfirmCallback([](engine::Ref*) { engine::Director::getInstance()->end(); });
    // Lies above the sign-in and unlock dialogs, which use z 101.
    addChild(quit, 1001);
}
