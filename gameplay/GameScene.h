// The screen one run of one song is played on: the theme's background, the
// tile field over the whole window, the score with its crown bar, the bonus
// counters, a tip banner and, before the run starts, the song information
// bar with the back button. It answers the field's callbacks, offers one
// relive when the run ends, then pays the rewards and opens the results.
// Relies on the tile field, the song and record managers, the player state,
// the themes and the rewarded-video delegate; main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "gameplay/BlocksLayer.h"
#include "gui/CSceneEx.h"
#include "progression/ThemeModel.h"

namespace engine {
class LabelAtlas;
class Sprite;
}  // namespace engine

class GameScene : public CSceneEx, public BlocksLayerHost {
public:
    // Makes the scene a run leaves to when no home scene is on the stack
    // (the application installs it; without one the scene stays).
    using SceneMaker = std::function<engine::Scene*()>;
    static void setHomeSceneMaker(const SceneMaker& maker);
    // A new scene from the installed maker, or null.
    static engine::Scene* makeHomeScene();
    // Leaves the running scene for home: pops back to the home scene when it
    // is on the stack, or replaces the running scene with a new one. False,
    // staying, when there is none to make.
    static bool leaveToHome();

    // A run of the song the song manager holds; auto-released, or null.
    static GameScene* create();

    // GAME_MODE_SONG (default) or GAME_MODE_FIRST_SONG; set before entering.
    EGAME_MODE getGameMode() override { return m_gameMode; }
    virtual void setGameMode(EGAME_MODE mode) { m_gameMode = mode; }

    void onEnter() override;
    void onExit() override;
    // Every key is ignored during a run, the back key included.
    void onKeyPressed(engine::EventKeyboard::KeyCode keyCode, engine::Event* event) override;
    void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event) override;
    // The back button (and a cancelled rewarded video): pauses a running
    // field, else leaves the scene.
    void onkeyBack() override;

    // The field's callbacks.
    void onScoreIncreasing(BlocksLayer* field, int total);
    void onGameStart(BlocksLayer* field);
    void onGameOver(BlocksLayer* field);
    void onGameModeChanged(BlocksLayer* field, EGAME_MODE mode);

    // A bonus tile was touched at point (scene coordinates).
    void pokeGold(const engine::Vec2& point) override;
    void pokeDiamond(const engine::Vec2& point) override;

    // The theme selector's choice: new background and re-skinned tiles.
    void onThemeSelect(THEME_TYPE type);
    // Slides the tip banner in with the localised text of key.
    void showTips(const std::string& key, float fontSize);
    // Shows count (0-3) crowns centred in the crown bar and pulses it.
    void showCrowns(int count);
    // Stores the run, pays the rewards and opens the results scene.
    void gameOver();

    // The tile field of this run; null before the scene has entered.
    BlocksLayer* getField() const { return m_field; }

    ~GameScene() override;

protected:
    GameScene() = default;

private:
    void buildView();
    void buildSongInfoBar(const engine::Size& win);
    engine::Sprite* makeCounter(const char* icon, float x, float y, const char* name,
                                engine::LabelAtlas** label);
    void flyBonusIcon(const engine::Vec2& point, const char* icon, engine::Sprite* counter,
                      engine::LabelAtlas* label, const int* count);
    void offerRelive();
    void onReliveConfirmed(int reliveType);
    void showReliveVideo();
    void leaveScene();
    // Opens the results: popped and pushed over home, else replacing this scene.
    void openResults(engine::Scene* results);

    EGAME_MODE m_gameMode = GAME_MODE_SONG;
    BlocksLayer* m_field = nullptr;  // child
    int m_lastScore = 0;             // the score last shown
    int m_goldCount = 0;             // gold tiles touched in this run
    int m_diamondCount = 0;          // diamond tiles touched in this run
    int m_reliveCount = 0;           // relives taken in this run (0 or 1)
    bool m_isVideoRelived = false;   // the relive was taken for a rewarded video
    bool m_isViewBuilt = false;      // the view is made on the first entry only
    bool m_hasStarted = false;       // the start tile was touched (start runs once)
    bool m_isOver = false;           // results asked for: gameOver() acts once
    bool m_hasLeft = false;          // the scene asked the director to leave
    // False once the scene is gone: the relive video's reports can come
    // after that, and then leave the scene alone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    // Children; null until built (and some only for songs with a record).
    engine::Sprite* m_bg = nullptr;
    engine::LabelAtlas* m_scoreLabel = nullptr;
    engine::Sprite* m_crownBar = nullptr;
    engine::Sprite* m_crowns[3] = {nullptr, nullptr, nullptr};
    float m_crownWidth = 0.0f;  // width of one crown picture, points
    engine::Sprite* m_goldCounter = nullptr;
    engine::LabelAtlas* m_goldLabel = nullptr;
    engine::Sprite* m_diamondCounter = nullptr;
    engine::LabelAtlas* m_diamondLabel = nullptr;
    engine::Sprite* m_tipsBg = nullptr;
    engine::Node* m_songInfoBar = nullptr;
    engine::Node* m_themeSelector = nullptr;
    engine::Node* m_backButton = nullptr;
};
