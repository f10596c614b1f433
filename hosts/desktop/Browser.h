// Opens web pages in the user's browser: xdg-open started directly with an
// argument vector (no shell), and only for plain http and https addresses,
// so a stored or downloaded address can never run a command.
#pragma once

#include <string>

// True for an http:// or https:// address with a host and no blanks or
// control characters.
bool isOpenableWebUrl(const std::string& url);
// Starts `opener url` (opener defaults to xdg-open) without waiting for it.
// Returns "" on success, else why nothing was opened.
std::string openInBrowser(const std::string& url, const std::string& opener = "xdg-open");
