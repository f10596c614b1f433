// The main menu: a decorated background, the top bar with the gold and
// diamond counters, and two pages switched by the tab bar at the bottom,
// the song list (tab 0) and the profile page (tab 1). Shortly after it is
// made it offers the daily sign-in; the back key closes the open dialog or
// asks whether to quit. Runs are pushed over it and pop back to it.
// Relies on TopBarLayer, TabUiControl, LevelLayer, PersonLayer, the sign-in
// and the player state.
#pragma once

#include "gui/CSceneEx.h"

class LevelLayer;
class PersonLayer;
class TabUiControl;
class TopBarLayer;

class HomeScene : public CSceneEx {
public:
    static HomeScene* create();
    bool init() override;
    ~HomeScene() override;

    void onEnter() override;
    void onExit() override;
    void onkeyBack() override;

    // The tab bar's report: shows the song list (0) or the profile page (1).
    void onTabActived(int index);
    // 0.1 s after construction: offers today's sign-in if not collected yet.
    void onLogin(float dt);
    // The sign-in dialog's confirm: collects today's reward.
    void onSignInCallback(engine::Ref* sender);

private:
    HomeScene() = default;
    void buildLayout();

    TopBarLayer* m_topBar = nullptr;        // child
    TabUiControl* m_tabControl = nullptr;   // child; null without the tab frames
    engine::Node* m_personLayer = nullptr;  // child: the profile page, or an empty stand-in
    PersonLayer* m_profile = nullptr;       // the same node when the page could be built
    LevelLayer* m_levelLayer = nullptr;     // child
};
