// The first scene: a background and a loading bar while the heavy loading
// runs (song catalogue, note samples, sheets, language, records, videos,
// sound effects). When the bar is full and the loading is done it asks for
// the player's consent once, then opens the game. The back key does nothing
// here. Relies on the player state, the song manager and record store, the
// language manager and the rewarded-video delegate.
#pragma once

#include "engine/base/EventDispatcher.h"
#include "gui/CSceneEx.h"
#include "gui/qelUIProgressBar.h"

class SplashScene : public CSceneEx {
public:
    // A new, auto-released splash scene, or null.
    static SplashScene* create();

    void onEnter() override;
    // Every key is ignored, the back key included.
    void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event) override;
    // Not the key routing's hook: nothing calls it and it does nothing.
    // NOLINTNEXTLINE(bugprone-virtual-near-miss): a new operation, not onkeyBack
    virtual void onKeyBack();

    // True once the loading step has run.
    bool getIsLoaded() const { return m_loaded; }

protected:
    SplashScene() = default;
    ~SplashScene() override;

private:
    void initView();
    // The heavy loading, run once when the logo texture has loaded.
    void loadResources();
    // Every 0.01 s: one percent more, then waits for the loading, then leaves.
    void tickProgress(float dt);
    // Opens the home scene, or the first-song introduction on a fresh installation.
    void startGame();

    float m_progress = 0;                       // 0-100
    bool m_loaded = false;                      // the loading step has run
    bool m_viewBuilt = false;                   // the view is built once
    bool m_logoPending = false;                 // the logo's load has not answered yet
    qelUIProgressBar* m_progressBar = nullptr;  // child
};
