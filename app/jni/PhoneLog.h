// Debug lines of the phone library: the system log on the phone, stderr as
// "D/<tag>: <text>" elsewhere (the bridge's tests on a desktop JVM).
#pragma once

#include <string>

void phoneLog(const char* tag, const std::string& text);
