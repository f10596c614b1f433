// The consent dialog the splash shows once before the first game: a picture
// panel with a title, a description, a link to the privacy policy and an
// accept button. It has no close button: only accepting it leads on.
// Relies on NinePNGBaseDialog, MySprite, the player state (the consent flag)
// and the platform delegate (events, web page).
#pragma once

#include "dialogs/NinePNGBaseDialog.h"

namespace engine {
class Sprite;
}  // namespace engine

class ConsentAcceptDialog : public NinePNGBaseDialog {
public:
    // A new, auto-released dialog, or null.
    static ConsentAcceptDialog* create();

    // Run once when the player accepts (the splash starts the game with it).
    void setOnConfirmCallback(const DialogCallback& callback) { m_onConfirmCallback = callback; }

    void initView() override;

    // Records the consent, runs the callback and closes; nothing once consent is recorded.
    void onAcceptClicked(engine::Ref* sender);
    // Opens the privacy policy page through the host.
    void openPrivacyUrl(engine::Ref* sender);

    // The panel picture; null before the view is built.
    engine::Sprite* getPanel() const { return m_panel; }

protected:
    ConsentAcceptDialog() = default;

private:
    DialogCallback m_onConfirmCallback;
    engine::Sprite* m_panel = nullptr;  // child
};
