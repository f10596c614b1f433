// The folder order: every include of the engine, the game's folders and the
// desktop host points at the same level or one below. The levels are listed
// lowest first in the README ("The folder order"); a file with no level, or
// an include that points upwards, fails with the file, the include and both
// levels named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Level {
    const char* pattern;  // matched against the path from the repository root
    int rank;             // higher levels may include lower ones, never the reverse
    const char* name;
};

// First match wins. The player state and small helpers sit low wherever
// their folder is; each folder's widgets sit above its managers.
const Level kLevels[] = {
    {"engine/.*", 0, "engine"},
    {"platform/.*", 1, "host bridge"},
    {"guilib/Classes/gui/.*", 1, "gui helpers"},
    {"app/(GameData|GameSettings|GameConfig|Base64|CorvelleVersion)\\.(h|cpp)", 1,
     "player state and helpers"},
    {"songs/StringSplit\\.(h|cpp)", 1, "player state and helpers"},
    {"(language|progression|dialogs)/[A-Za-z]*Scene\\.(h|cpp)", 4, "scenes"},
    {"language/(MultiLangLabelTTF|LanguageListItem)\\.(h|cpp)", 3, "widgets and dialogs"},
    {"language/.*", 2, "models and managers"},
    {"songs/.*", 2, "models and managers"},
    {"progression/(SignInDialog|ThemeSelectSlider)\\.(h|cpp)", 3, "widgets and dialogs"},
    {"progression/.*", 2, "models and managers"},
    {"online/.*", 2, "models and managers"},
    {"dialogs/.*", 3, "widgets and dialogs"},
    {"gameplay/.*", 4, "scenes"},
    {"screens/.*", 4, "scenes"},
    {"app/.*", 5, "application delegate and native entry"},
    {"hosts/.*", 6, "hosts"},
};

const Level* levelOf(const std::string& path) {
    for (const Level& level : kLevels) {
        if (std::regex_match(path, std::regex(level.pattern))) {
            return &level;
        }
    }
    return nullptr;
}

// Where an include line names a file of ours, its path from the repository
// root; "" for anything else (system and library headers).
std::string includedPath(const std::string& name) {
    static const char* const kRoots[] = {"engine/",   "app/",     "songs/",   "gameplay/",
                                         "language/", "dialogs/", "screens/", "progression/",
                                         "platform/", "online/",  "hosts/"};
    if (name.rfind("gui/", 0) == 0) {
        return "guilib/Classes/" + name;
    }
    for (const char* root : kRoots) {
        if (name.rfind(root, 0) == 0) {
            return name;
        }
    }
    return "";
}

// Every problem of one file, given its lines: an include against the order,
// or the file itself outside every level.
std::vector<std::string> problemsOf(const std::string& path,
                                    const std::vector<std::string>& lines) {
    std::vector<std::string> problems;
    const Level* own = levelOf(path);
    if (!own) {
        problems.push_back(path + " has no level in the folder order");
        return problems;
    }
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    for (const std::string& line : lines) {
        std::smatch m;
        if (!std::regex_search(line, m, include)) {
            continue;
        }
        const std::string target = includedPath(m[1]);
        if (target.empty()) {
            continue;
        }
        const Level* theirs = levelOf(target);
        // Messages are only built for an include against the order.
        if (!theirs) {
            // NOLINTNEXTLINE(performance-inefficient-string-concatenation): see above
            problems.push_back(path + " includes " + target + ", which has no level");
        } else if (theirs->rank > own->rank) {
            // NOLINTNEXTLINE(performance-inefficient-string-concatenation): see above
            problems.push_back(path + " (" + own->name + ") includes " + target + " (" +
                               theirs->name + "), a level above it");
        }
    }
    return problems;
}

TEST(IncludeOrder, IncludesAgainstTheOrderAreNamed) {
    struct Case {
        const char* path;
        const char* line;
        bool flagged;
    };
    const Case cases[] = {
        {"engine/2d/Node.cpp", "#include \"engine/base/Ref.h\"", false},
        {"engine/2d/Node.cpp", "#include \"app/GameData.h\"", true},  // the engine knows no game
        {"engine/2d/Node.cpp", "  #  include \"gui/BaseScene.h\"", true},
        {"songs/SongManager.cpp", "#include \"app/Base64.h\"", false},
        {"songs/SongManager.cpp", "#include \"app/SplashScene.h\"", true},
        {"songs/SongManager.cpp", "#include \"gameplay/GameScene.h\"", true},
        {"gameplay/GameScene.cpp", "#include \"screens/HomeScene.h\"", false},  // same level
        {"language/LanguageSetScene.cpp", "#include \"dialogs/MySprite.h\"", false},
        {"language/MultiLanguageManager.cpp", "#include \"dialogs/MySprite.h\"", true},
        {"dialogs/QuitGameDialog.cpp", "#include <SDL.h>", false},
        {"dialogs/QuitGameDialog.cpp", "#include \"rapidjson/document.h\"", false},
        {"app/AppDelegate.cpp", "#include \"hosts/desktop/DesktopHost.h\"", true},
        {"newfolder/Thing.cpp", "#include \"engine/base/Ref.h\"", true},  // no level
    };
    for (const Case& c : cases) {
        EXPECT_EQ(problemsOf(c.path, {c.line}).empty(), !c.flagged) << c.path << ": " << c.line;
    }
}

TEST(IncludeOrder, TheSourceTreeKeepsTheOrder) {
    const fs::path root = CORVELLE_SOURCE_DIR;
    const char* const kFolders[] = {"engine",      "app",      "songs",   "gameplay",
                                    "guilib",      "language", "dialogs", "screens",
                                    "progression", "platform", "online",  "hosts"};
    int files = 0;
    std::vector<std::string> problems;
    for (const char* folder : kFolders) {
        ASSERT_TRUE(fs::is_directory(root / folder)) << folder;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) {
                continue;
            }
            std::ifstream in(entry.path());
            std::vector<std::string> lines;
            for (std::string line; std::getline(in, line);) {
                lines.push_back(line);
            }
            const std::string path = fs::relative(entry.path(), root).generic_string();
            for (std::string& p : problemsOf(path, lines)) {
                problems.push_back(std::move(p));
            }
            ++files;
        }
    }
    EXPECT_GT(files, 200);  // the walk found the sources
    for (const std::string& p : problems) {
        ADD_FAILURE() << p;
    }
}

}  // namespace
