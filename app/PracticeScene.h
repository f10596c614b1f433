// A stand-in game scene until the real one exists: the current theme's
// background, a full-window tile field for the song the song manager holds
// and a score label. The run's end, or the back key, returns to the first
// scene a moment later. Results, relives and rewards are not offered here.
#pragma once

#include "engine/engine.h"
#include "gameplay/BlocksLayer.h"
#include "gui/CSceneEx.h"

class PracticeScene : public CSceneEx, public BlocksLayerHost {
public:
    // Seconds between the field's game-over report and the return.
    static constexpr float kReturnDelay = 1.5f;

    // A new, auto-released scene for the current song, or null.
    static PracticeScene* create();

    bool init() override;

    // The tile field of this run (a child of the scene).
    BlocksLayer* getField() const { return m_field; }
    // The score label (a child of the scene).
    engine::LabelAtlas* getScoreLabel() const { return m_scoreLabel; }
    // True once the return to the first scene is on its way.
    bool isLeaving() const { return m_isLeaving; }

    // Bonus tiles need no animation here.
    void pokeGold(const engine::Vec2& point) override;
    void pokeDiamond(const engine::Vec2& point) override;
    EGAME_MODE getGameMode() override { return GAME_MODE_SONG; }

    // The back key: leave the run at once.
    void onkeyBack() override;

private:
    void onScored(int total);
    void onFieldGameOver();
    // Replaces this scene with the first scene; only the first call acts.
    void leave();

    BlocksLayer* m_field = nullptr;              // child; null until init
    engine::LabelAtlas* m_scoreLabel = nullptr;  // child; may be null without its picture
    bool m_isLeaving = false;                    // the return is scheduled or done
    bool m_hasLeft = false;                      // the replacement was asked for
};
