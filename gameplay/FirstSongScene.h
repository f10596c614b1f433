// The first-song introduction of a fresh installation: one song presented
// with a turning disc while its preview loops, and a play button that runs
// it in the game scene's first-song mode. Every key is ignored here, the back
// key included. Relies on the record store's first song, the song manager's
// preview, MySprite and the game scene.
#pragma once

#include "gui/CSceneEx.h"

namespace engine {
class Sprite;
}  // namespace engine
class SongRecordModel;

class FirstSongScene : public CSceneEx {
public:
    // A new, auto-released scene, or null.
    static FirstSongScene* create();
    ~FirstSongScene() override;

    void onEnter() override;
    void onExit() override;
    // Every key is ignored.
    void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event) override;
    // Not the key routing's hook: nothing calls it and it does nothing.
    // NOLINTNEXTLINE(bugprone-virtual-near-miss): a new operation, not onkeyBack
    virtual void onKeyBack();

    // The play button: loads the song and replaces this scene with its run; only once.
    void play(engine::Ref* sender);
    // The preview ended ("listen_finish"): it starts again.
    void onListenFinish(engine::Ref* sender);

    SongRecordModel* getFirstSong() const { return m_firstSong; }
    bool getIsStarted() const { return m_isStarted; }

protected:
    FirstSongScene();

private:
    void initView();
    // Half a second in: the disc turns and the preview starts.
    void startDisc(float dt);

    SongRecordModel* m_firstSong = nullptr;  // borrowed from the record store; may be null
    engine::Sprite* m_disc = nullptr;        // child of the background
    bool m_isStarted = false;                // the play button has been taken
    bool m_isViewBuilt = false;
};
