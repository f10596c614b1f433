// The relive offer shown once per run when it ends: continue the run for 5
// diamonds or for a rewarded video, within a five-second countdown ring. It
// reports the player's choice to the game scene (which pays and relives the
// field) through the dialog base's confirm and dismiss callbacks. Relies on
// BaseDialog, MultiLangLabelTTF, GameData and SongManager; main thread only.
#pragma once

#include "dialogs/BaseDialog.h"

namespace engine {
class LabelAtlas;
class ProgressTimer;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine

// The offer and, once the player has chosen, the option taken.
enum GAME_RELIVE_TYPE : int {
    RELIVE_BOTH = 1,     // a video button and a diamond button
    RELIVE_VIDEO = 2,    // relive for a video
    RELIVE_DIAMOND = 3,  // relive for 5 diamonds
};

class GameReliveDialog : public BaseDialog {
public:
    // The price of a diamond relive.
    static constexpr int kDiamondPrice = 5;
    // Seconds the offer stays open.
    static constexpr float kCountdownSeconds = 5.0f;

    // An offer of type; null for a value that is not a relive type. Its
    // panel's parts are named: "countdown_ring", "counter" and, for
    // RELIVE_BOTH, the buttons "video" and "diamond".
    static GameReliveDialog* create(GAME_RELIVE_TYPE type);

    virtual GAME_RELIVE_TYPE getReliveType() const { return m_reliveType; }
    virtual void setReliveType(GAME_RELIVE_TYPE type) { m_reliveType = type; }

    bool init() override;
    void onEnter() override;
    void onExit() override;
    // The close button and the end of the countdown: the dismiss callback;
    // the dialog stays, the game scene leaves for the results.
    void onCancelClick(engine::Ref* sender) override;
    // Single-option offers: the confirm callback with the type unchanged.
    void onConfirmClick(engine::Ref* sender) override;
    // The two buttons of RELIVE_BOTH: the type becomes the option taken,
    // then the confirm callback runs and the dialog removes itself.
    void onVideoBtnCallback(engine::Ref* button);
    void onDiamondBtnCallback(engine::Ref* button);

private:
    explicit GameReliveDialog(GAME_RELIVE_TYPE type) : m_reliveType(type) {}
    void countDown(float dt);
    void addContent();
    // Puts the video icon at the button's centre.
    static void decorateVideo(engine::Node* button);
    // Puts the diamond icon left of the button's centre and the price right of it.
    static void decorateDiamond(engine::Node* button);
    // True the first time the offer is decided (confirmed or dismissed).
    bool decide();

    GAME_RELIVE_TYPE m_reliveType;
    float m_remainingTime = kCountdownSeconds;  // seconds, counts down to 0
    bool m_isDecided = false;                   // confirmed or dismissed: the offer is over
    engine::ProgressTimer* m_ring = nullptr;    // child of the panel
    engine::LabelAtlas* m_counter = nullptr;    // child of the panel
    engine::ui::Button* m_videoBtn = nullptr;   // child of the panel; RELIVE_BOTH only
    engine::ui::Button* m_diamondBtn = nullptr;
};
