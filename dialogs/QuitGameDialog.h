// The dialog that asks whether to leave the game: yes runs the confirm
// callback (the home scene's ends the application) and closes; no and the
// corner close button only close. The ad banner shows while it is open.
// Relies on BaseDialog, the language texts and the player state's banner.
#pragma once

#include "dialogs/BaseDialog.h"

class QuitGameDialog : public BaseDialog {
public:
    // A new, auto-released dialog, or null.
    static QuitGameDialog* create();

    void onEnter() override;
    void onExit() override;

protected:
    QuitGameDialog() = default;

private:
    void initOwnView();

    engine::ui::Button* m_noButton = nullptr;  // child of the panel
};
