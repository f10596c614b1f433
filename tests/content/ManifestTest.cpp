// The manifest (assets/manifest.txt) lists every picture name the game asks
// for. Each, with %s / %d expanded for every theme, language folder and
// number range, must resolve as the game resolves it: a frame of a sheet the
// splash loads (or of that language's sheet), else a picture file that
// decodes (through the picture key when protected).
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "ContentTree.h"
#include "imagekit/Image.h"
#include "imagekit/Protection.h"
#include "imagekit/Sheet.h"

namespace {

// Turns tab-separated manifest rows into concrete picture names and looks each one up, first among
// sheet frames and then as a file on disk. The splash sheets are searched for every name, a
// language's own sheet only for names expanded from that language, and the file check runs only
// when no frame matched. Frame sets are loaded once per sheet and shared by both tests through one
// static cache. Names that do not resolve are collected and reported in a single failure at the
// end.
const char* const kThemes[] = {"black", "pink", "yellow", "violet", "blue", "cyan", "green"};
// Stems only: both tests build the path from them, so "home" becomes "img/home.plist". A sheet
// added here is searched by the first test and checked for duplicate names by the second.
const char* const kSplashSheets[] = {"home", "home_2", "block", "game", "first_song"};

// The strings are the first three tab-separated columns of a row; line is the 1-based line in the
// manifest, kept for failure messages.
struct Entry {
    std::string name, where, expand;
    int line = 0;
};

std::vector<Entry> readManifest() {
    std::vector<Entry> out;
    std::ifstream in(std::string(CORVELLE_SOURCE_DIR) + "/assets/manifest.txt");
    std::string line;
    // Counting in the loop header keeps n right when blank and # lines are skipped by continue.
    for (int n = 1; std::getline(in, line); ++n) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream cols(line);
        Entry e;
        e.line = n;
        // A row with fewer columns leaves the remaining fields empty, and the test treats an empty
        // expand like "-".
        std::getline(cols, e.name, '\t');
        std::getline(cols, e.where, '\t');
        std::getline(cols, e.expand, '\t');
        out.push_back(e);
    }
    return out;
}

// Language folder names from the packaged language list.
std::vector<std::string> languageFolders() {
    std::vector<uint8_t> bytes;
    std::vector<std::string> out;
    if (!imagekit::readFile(content_test::resourceRoot() + "/data/language_support.json", bytes)) {
        return out;
    }
    // The length is passed because the buffer has no terminating zero. After a parse error the
    // document stays null, so the array check below fails and the list comes back empty.
    rapidjson::Document doc;
    doc.Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (doc.IsArray()) {
        for (const auto& item : doc.GetArray()) {
            if (item.IsObject() && item.HasMember("type") && item["type"].IsString()) {
                out.emplace_back(item["type"].GetString());
            }
        }
    }
    return out;
}

// Works on its own copy and replaces one occurrence: "n_%d.png" with marker "%d" and value "3"
// gives "n_3.png". Text without the marker comes back unchanged.
std::string replaceFirst(std::string text, const std::string& marker, const std::string& value) {
    if (auto at = text.find(marker); at != std::string::npos) {
        text.replace(at, marker.size(), value);
    }
    return text;
}

// The frames of one packaged sheet that lie inside its atlas (cached).
const std::set<std::string>& framesOf(const std::string& plist) {
    static std::map<std::string, std::set<std::string>> cache;
    // The empty set goes in before anything is loaded, so a sheet that fails to load stays cached
    // as empty and is not tried again; its names then count as absent. Map nodes do not move, so
    // references returned earlier stay valid as sheets are added.
    auto [it, fresh] = cache.try_emplace(plist);
    if (!fresh) {
        return it->second;
    }
    std::string root = content_test::resourceRoot() + "/";
    std::vector<uint8_t> xml;
    imagekit::SheetInfo info;
    std::string error;
    imagekit::Image atlas;
    // The order matters: parsing fills info, whose texture name is then resolved against the
    // plist's own folder.
    if (imagekit::readFile(root + plist, xml) &&
        imagekit::parseSheetPlist(std::string(xml.begin(), xml.end()), info, error) &&
        imagekit::loadImage(
            (std::filesystem::path(root + plist).parent_path() / info.textureFileName).string(),
            atlas, error)) {
        for (const auto& f : info.frames) {
            imagekit::Image frame;
            if (imagekit::extractFrame(atlas, f, frame)) {
                it->second.insert(f.name);
            }
        }
    }
    return it->second;
}

// The bytes are decoded in place before the picture decoder sees them. Whether they were protected
// is ignored here, since both kinds are acceptable.
bool isPictureFile(const std::string& name, int key) {
    std::vector<uint8_t> bytes;
    if (!imagekit::readFile(content_test::resourceRoot() + "/" + name, bytes)) {
        return false;
    }
    content_test::decodeLikeTheGame(bytes, key);
    imagekit::Image img;
    std::string error;
    return imagekit::decodeImage(bytes.data(), bytes.size(), img, error);
}

}  // namespace

TEST(Manifest, EveryPictureNameResolvesInThePackagedTree) {
    auto entries = readManifest();
    // An unreadable manifest gives an empty list, and without this check the loop would pass
    // having tested nothing.
    ASSERT_GT(entries.size(), 100u) << "assets/manifest.txt missing or short";
    const int key = content_test::pictureKey();
    auto languages = languageFolders();
    std::vector<std::string> missing;
    size_t checked = 0;
    for (const auto& e : entries) {
        std::vector<std::pair<std::string, std::string>> names;  // name, its language folder or ""
        if (e.expand == "-" || e.expand.empty()) {
            names.emplace_back(e.name, "");
        } else if (e.expand == "themes") {
            for (const char* t : kThemes) {
                names.emplace_back(replaceFirst(e.name, "%s", t), "");
            }
        } else if (e.expand == "languages") {
            // Checked only when a row needs languages; an empty list would otherwise expand to no
            // names and pass unnoticed.
            ASSERT_FALSE(languages.empty())
                << "data/language_support.json lists no language folder";
            for (const auto& l : languages) {
                names.emplace_back(replaceFirst(e.name, "%s", l), l);
            }
        } else if (int lo = 0, hi = 0;
                   std::sscanf(e.expand.c_str(), "%d-%d", &lo, &hi) == 2 && lo <= hi) {
            // Both ends are included, so "1-3" gives three names. A reversed range such as "3-1"
            // fails the condition above and is reported as an unknown expansion.
            for (int i = lo; i <= hi; ++i) {
                names.emplace_back(replaceFirst(e.name, "%d", std::to_string(i)), "");
            }
        } else {
            ADD_FAILURE() << "assets/manifest.txt:" << e.line << ": unknown expansion '" << e.expand
                          << "'";
            continue;
        }
        for (const auto& [name, language] : names) {
            ++checked;
            bool found = false;
            for (const char* sheet : kSplashSheets) {
                found = found || framesOf(std::string("img/") + sheet + ".plist").count(name) > 0;
            }
            if (!language.empty()) {
                found = found ||
                        framesOf("language/" + language + "/multilanguage.plist").count(name) > 0;
            }
            // Left for last because it reads and decodes the file on each call, with no cache.
            found = found || isPictureFile(name, key);
            if (!found) {
                missing.push_back(name + " (line " + std::to_string(e.line) + ", " + e.where + ")");
            }
        }
    }
    std::string list;
    for (const auto& m : missing) {
        list += "\n  " + m;
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " of " << checked
                                 << " names do not resolve:" << list;
}

TEST(Manifest, NoFrameNameIsInTwoSplashSheets) {
    // The frame cache keeps one frame per name, so a name in two sheets would
    // silently show whichever sheet loaded last.
    std::map<std::string, std::string> owner;
    for (const char* sheet : kSplashSheets) {
        for (const auto& name : framesOf(std::string("img/") + sheet + ".plist")) {
            // emplace keeps the first owner, so on a clash it->second still names the earlier
            // sheet.
            auto [it, fresh] = owner.emplace(name, sheet);
            EXPECT_TRUE(fresh) << name << " is in both " << it->second << " and " << sheet;
        }
    }
    // Sheets that fail to load give empty sets and hence no clashes, so a minimum count is needed
    // as well.
    EXPECT_GT(owner.size(), 100u);
}
