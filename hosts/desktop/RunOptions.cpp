// Checking and applying --song and --theme.
#include "hosts/desktop/RunOptions.h"

#include "app/SplashScene.h"
#include "engine/base/Director.h"
#include "gameplay/GameScene.h"
#include "progression/ThemeManager.h"
#include "songs/OwnSongLibrary.h"
#include "songs/SongManager.h"
#include "songs/SongModel.h"

namespace {

// The theme type called name in the theme list, or -1.
int themeByName(const std::string& name) {
    // The name has to match exactly, and a type counts only if the theme list really holds a theme
    // for it.
    ThemeManager* themes = ThemeManager::getInstance();
    for (int type = 0; type < kThemeTypeCount; ++type) {
        if (name == themeTypeName(type) && themes->getTheme(static_cast<THEME_TYPE>(type))) {
            return type;
        }
    }
    return -1;
}

// Skips types without a theme, the same condition themeByName applies, so the message offers only
// names that would be accepted.
std::string knownThemes() {
    std::string list;
    ThemeManager* themes = ThemeManager::getInstance();
    for (int type = 0; type < kThemeTypeCount; ++type) {
        if (themes->getTheme(static_cast<THEME_TYPE>(type)) == nullptr) {
            continue;
        }
        if (!list.empty()) {
            list += ", ";
        }
        list += themeTypeName(type);
    }
    return list.empty() ? "none: the theme list is missing" : list;
}

// Searches the list as it stands now, so an own song is found only once it has joined. Empty
// entries are skipped.
bool songExists(int id) {
    SongManager* songs = SongManager::getInstance();
    for (int i = 0; i < songs->getSongCount(); ++i) {
        if (SongModel* song = songs->getSongAt(i); song && song->getID() == id) {
            return true;
        }
    }
    return false;
}

std::string knownSongs() {
    std::string list;
    SongManager* songs = SongManager::getInstance();
    for (int i = 0; i < songs->getSongCount(); ++i) {
        SongModel* song = songs->getSongAt(i);
        if (song == nullptr) {
            continue;
        }
        if (!list.empty()) {
            list += ", ";
        }
        list += std::to_string(song->getID());
    }
    return list.empty() ? "none: the song list is missing" : list;
}

}  // namespace

// Checks the song first and the theme last, so with both wrong only the song is reported. A song
// ID of zero or less skips every song check.
std::string checkRunOptions(const HostOptions& options) {
    // The player's own songs join the list once their folder is read: one
    // that will be there is loaded when the run starts.
    const bool ownSong = options.songId > 0 && OwnSongLibrary::isOwnSongId(options.songId) &&
                         !songExists(options.songId);
    // An own song not yet listed cannot be loaded here, so it is only asked whether the list will
    // gain it; startRequestedRun does the loading later.
    if (ownSong && !SongManager::getInstance()->willListSong(options.songId)) {
        return "unknown song ID " + std::to_string(options.songId) + " (songs: " + knownSongs() +
               "; no file in " + OwnSongLibrary::folder() + " gives that song)";
    }
    if (options.songId > 0 && !ownSong && !songExists(options.songId)) {
        return "unknown song ID " + std::to_string(options.songId) + " (songs: " + knownSongs() +
               ")";
    }
    // An own song that is already listed also comes this way, because ownSong is false for it.
    if (options.songId > 0 && !ownSong) {
        SongManager* songs = SongManager::getInstance();
        songs->loadSong(options.songId);
        SongModel* song = songs->getSong();
        // Success is read from the current song, not from the load call. Comparing the ID keeps
        // another song that happens to be current from passing as the requested one. The song
        // loaded here is left as the current one.
        if (song == nullptr || song->getID() != options.songId || !song->getIsSongLoaded()) {
            return "song " + std::to_string(options.songId) +
                   " cannot be loaded (its song file is missing or damaged)";
        }
    }
    if (!options.theme.empty() && themeByName(options.theme) < 0) {
        return "unknown theme " + options.theme + " (themes: " + knownThemes() + ")";
    }
    return "";
}

void applyRunTheme(const HostOptions& options) {
    if (options.theme.empty()) {
        return;
    }
    const int type = themeByName(options.theme);
    // An unknown name leaves the current theme as it is.
    if (type >= 0) {
        ThemeManager::getInstance()->setCurrentThemeType(static_cast<THEME_TYPE>(type));
    }
}

// False means try again next frame; true means there is nothing more to do, whether the run
// started, failed or was never asked for. failed is only ever set to true, so the caller has to
// initialise it.
bool startRequestedRun(const HostOptions& options, bool& failed) {
    if (options.songId <= 0) {
        return true;
    }
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (running == nullptr) {
        return false;
    }
    // Only a splash that is still loading holds the run back; any other running scene lets it go
    // ahead.
    if (auto* splash = dynamic_cast<SplashScene*>(running); splash && !splash->getIsLoaded()) {
        return false;
    }
    SongManager* songs = SongManager::getInstance();
    // Songs with other IDs do not wait for the scan.
    if (songs->isScanningOwnSongs() && OwnSongLibrary::isOwnSongId(options.songId)) {
        return false;  // the player's own songs have not joined the list yet
    }
    // Loaded here whatever the earlier check did, since an own song may not have been loaded then
    // and another song may have become current since.
    songs->loadSong(options.songId);
    SongModel* song = songs->getSong();
    GameScene* run = nullptr;
    if (song != nullptr && song->getID() == options.songId && song->getIsSongLoaded()) {
        run = GameScene::create();
    }
    if (run == nullptr) {
        // Answering true along with the flag stops the retries, so a broken song is reported once
        // and not attempted every frame.
        failed = true;
        return true;
    }
    // The splash, done with once loaded, makes way for the run (and its
    // pictures go) rather than wait under it; any other screen stays under
    // the run, as under a run the song list starts.
    if (dynamic_cast<SplashScene*>(running) != nullptr) {
        engine::Director::getInstance()->replaceScene(run);
    } else {
        engine::Director::getInstance()->pushScene(run);
    }
    return true;
}
