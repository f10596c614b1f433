// A modal message box for the player: SDL's message box over the game's
// window (on the phone SDL's activity shows it as a dialog). Without a real
// display (the dummy or offscreen video driver, or no video at all) the box
// cannot be shown and the text goes to the log instead, so headless runs and
// tests never block on it.
#pragma once

#include <string>

namespace engine {

// Shows message under title and waits until the player closes the box.
// Returns false (after logging "title: message") when no box could be shown.
bool messageBox(const std::string& message, const std::string& title);

}  // namespace engine
