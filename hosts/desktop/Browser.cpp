// posix_spawn of the desktop's URL opener.
#include "hosts/desktop/Browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>
#include <thread>

extern char** environ;

bool isOpenableWebUrl(const std::string& url) {
    std::string lowerUrl;
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7F) {
            return false;  // blanks and control characters
        }
        lowerUrl += static_cast<char>(std::tolower(c));
    }
    size_t rest = 0;
    if (lowerUrl.rfind("https://", 0) == 0) {
        rest = 8;
    } else if (lowerUrl.rfind("http://", 0) == 0) {
        rest = 7;
    } else {
        return false;
    }
    // A host must follow the scheme.
    return rest < url.size() && url[rest] != '/' && url[rest] != '?' && url[rest] != '#';
}

std::string openInBrowser(const std::string& url, const std::string& opener) {
    if (!isOpenableWebUrl(url)) {
        return "not an http or https address";
    }
    std::string program = opener;
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        return opener + ": " + std::strerror(rc);
    }
    // Reap the opener in the background so it never lingers as a zombie.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return "";
}
