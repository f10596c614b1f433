// The desktop options that set up a run: --song, --theme and the built-in
// player of --autoplay / --miss-after. They are checked against the packaged
// catalogue and theme list before any window opens.
#pragma once

#include <string>

#include "hosts/desktop/HostOptions.h"

// "" when the song and theme named by the options exist (or none are
// named); otherwise a message naming the bad value and the valid ones. Reads
// the song catalogue and theme list through the engine's file layer, so the
// resource root must be set.
std::string checkRunOptions(const HostOptions& options);

// After launching: makes the chosen theme current.
void applyRunTheme(const HostOptions& options);

// Before each frame until it answers true: once the splash has loaded the
// game, starts a run of the chosen song as the song list would (load it,
// push a new game scene over whatever runs then; the splash, a first-launch
// consent request on it included, makes way for the run instead, and consent
// is asked again at the next launch). True at once without a chosen song;
// `failed` is set when the song cannot be started.
bool startRequestedRun(const HostOptions& options, bool& failed);
