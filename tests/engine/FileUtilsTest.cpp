// File lookup order, missing files, and the decode hook.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/testing/TestApp.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Creates the parent folders first, since an output stream does not make them. Binary mode writes
// the bytes exactly as given, and the temporary stream closes at the end of its statement, so the
// content can be read back straight after the call.
void writeFile(const std::string& path, const std::string& content) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

struct HookCall {
    std::string file;
    int size;
    int key;
};
// Shared by all calls of the hook, which is a free function and has no fixture to write to. A test
// clears it before each read whose calls it counts.
std::vector<HookCall> g_calls;

// Records the call and drops the last byte.
void recordingHook(const char* fileName, unsigned char*, int* size, int key) {
    // The size is noted before it is lowered, so reading "12345" records 5 while the caller is
    // left with 4.
    g_calls.push_back({fileName, *size, key});
    // Keeps the size of an empty file at 0 instead of letting it fall to -1.
    if (*size > 0) {
        *size -= 1;
    }
}
}  // namespace

// Each name proves one step of the order: a.txt is in the root and in extra, b.txt in extra and
// abs, c.txt in abs alone. The content tells which copy was opened.
TEST(FileUtils, ResourceRootFirstThenSearchPathsInOrder) {
    engine::testing::TestApp app;
    const std::string root = app.dataFolder() + "/res/";
    writeFile(root + "a.txt", "root");
    writeFile(root + "extra/a.txt", "extra");
    writeFile(root + "extra/b.txt", "extra b");
    writeFile(app.dataFolder() + "/abs/b.txt", "abs b");
    writeFile(app.dataFolder() + "/abs/c.txt", "abs c");
    FileUtils* fu = FileUtils::getInstance();
    fu->setDefaultResourceRootPath(root);
    // A relative search path is looked up under the resource root, while the absolute one below is
    // used as it stands.
    fu->addSearchPath("extra");
    fu->addSearchPath(app.dataFolder() + "/abs");
    EXPECT_EQ(fu->getStringFromFile("a.txt"), "root");
    EXPECT_EQ(fu->getStringFromFile("b.txt"), "extra b");
    EXPECT_EQ(fu->getStringFromFile("c.txt"), "abs c");
    EXPECT_TRUE(fu->isFileExist("c.txt"));
    EXPECT_EQ(fu->fullPathForFilename("c.txt"), app.dataFolder() + "/abs/c.txt");
    // A missing file: empty results, no crash.
    EXPECT_FALSE(fu->isFileExist("nope.txt"));
    EXPECT_EQ(fu->fullPathForFilename("nope.txt"), "");
    EXPECT_TRUE(fu->getDataFromFile("nope.txt").isNull());
    EXPECT_EQ(fu->getStringFromFile("nope.txt"), "");
    EXPECT_EQ(fu->getStringFromFile(""), "");
    EXPECT_FALSE(fu->isFileExist("extra"));  // a folder is not a file
}

// Reads open the first regular file along the search paths: a folder or a
// pipe of the same name earlier on is passed over (and a pipe never blocks).
TEST(FileUtils, ReadsPassOverFoldersAndPipesOfTheSameName) {
    engine::testing::TestApp app;
    const std::string root = app.dataFolder() + "/res/";
    fs::create_directories(root + "folder.txt");
    // Nothing ever writes to this pipe, so an ordinary blocking open for reading would hang the
    // test rather than fail it.
    ASSERT_EQ(::mkfifo((root + "pipe.txt").c_str(), 0600), 0);
    writeFile(root + "extra/folder.txt", "after the folder");
    writeFile(root + "extra/pipe.txt", "after the pipe");
    writeFile(root + "empty.txt", "");
    FileUtils* fu = FileUtils::getInstance();
    fu->setDefaultResourceRootPath(root);
    fu->addSearchPath("extra");
    EXPECT_EQ(fu->getStringFromFile("folder.txt"), "after the folder");
    EXPECT_EQ(fu->getStringFromFile("pipe.txt"), "after the pipe");
    EXPECT_EQ(fu->getStringFromFile("empty.txt"), "");
    // An absolute name is not tried along the search paths, so the regular file of the same name
    // in extra does not stand in for the pipe.
    EXPECT_TRUE(fu->getDataFromFile(root + "pipe.txt").isNull());  // absolute: not a file
    EXPECT_EQ(fu->getStringFromFile(root + "extra/pipe.txt"), "after the pipe");
}

TEST(FileUtils, DecodeHookRunsForRegisteredExtensionsOnlyWithTheirKey) {
    engine::testing::TestApp app;
    const std::string dir = app.dataFolder() + "/";
    for (const char* name :
         {"pic.png", "pic.jpg", "pic.PNG", "pic.png.txt", "noext", "dir.png/inner"}) {
        // Five bytes in each file, so a decoded read gives 4 and an untouched one 5.
        writeFile(dir + name, "12345");
    }
    FileUtils* fu = FileUtils::getInstance();
    fu->setDefaultResourceRootPath(dir);
    fu->setDecodeHook(recordingHook);
    fu->setDecodeKeyForExtension("png", 0x1234);
    fu->setDecodeKeyForExtension("jpg", 77);

    struct Case {
        const char* file;
        bool decoded;
        int key;
    };
    // The extension is matched with its case, so PNG is not png. Only the part after the last dot
    // counts, which makes pic.png.txt a txt file. A dot in a folder name, as in dir.png/inner,
    // gives the file no extension.
    const std::vector<Case> cases = {
        {"pic.png", true, 0x1234}, {"pic.jpg", true, 77}, {"pic.PNG", false, 0},
        {"pic.png.txt", false, 0}, {"noext", false, 0},   {"dir.png/inner", false, 0},
    };
    for (const auto& c : cases) {
        g_calls.clear();
        Data data = fu->getDataFromFile(c.file);
        ASSERT_FALSE(data.isNull()) << c.file;
        if (c.decoded) {
            ASSERT_EQ(g_calls.size(), 1u) << c.file;
            EXPECT_EQ(g_calls[0].key, c.key);
            EXPECT_EQ(g_calls[0].size, 5);
            EXPECT_EQ(data.getSize(), 4) << "the hook's lower size is kept";
        } else {
            EXPECT_TRUE(g_calls.empty()) << c.file;
            EXPECT_EQ(data.getSize(), 5);
        }
    }
    // getStringFromFile goes through the hook too.
    g_calls.clear();
    EXPECT_EQ(fu->getStringFromFile("pic.png"), "1234");
    EXPECT_EQ(g_calls.size(), 1u);
    // Without a hook nothing is decoded.
    fu->setDecodeHook(nullptr);
    EXPECT_EQ(fu->getStringFromFile("pic.png"), "12345");
}

TEST(FileUtils, WritesLandInTheWritablePath) {
    engine::testing::TestApp app;
    FileUtils* fu = FileUtils::getInstance();
    std::string path = fu->getWritablePath();
    EXPECT_EQ(path, app.dataFolder() + "/");
    // The test does not create the sub folder itself; the write has to make it.
    EXPECT_TRUE(fu->writeStringToFile("hello", path + "sub/x.txt"));
    EXPECT_EQ(fu->getStringFromFile(path + "sub/x.txt"), "hello");
}

// The root must be resolved when it is set. If it were resolved on reading, the name would be
// looked up under "/" after the second folder change and not be found.
TEST(FileUtils, ARelativeRootIsTakenFromTheWorkingFolderAndGivesAbsolutePaths) {
    engine::testing::TestApp app;
    writeFile(app.dataFolder() + "/res/img/a.png", "picture");
    // The working folder belongs to the whole process, so it is remembered and put back before the
    // checks, for the sake of the tests that run later.
    const fs::path before = fs::current_path();
    fs::current_path(app.dataFolder());
    FileUtils* fu = FileUtils::getInstance();
    fu->setDefaultResourceRootPath("res");
    fs::current_path("/");  // later reads must not depend on the working folder
    const std::string full = fu->fullPathForFilename("img/a.png");
    fs::current_path(before);
    EXPECT_EQ(full, fs::path(app.dataFolder() + "/res/img/a.png").lexically_normal().string());
    EXPECT_EQ(fu->getStringFromFile(full), "picture");
}

TEST(FileUtils, NamesFromDataFilesMustStayInsideTheirFolder) {
    using namespace std::string_literals;
    // A ".." counts only as a whole path part, so a..b.json is accepted, while x/.. is refused
    // although it does not climb above the folder. Empty names, absolute names and the backslash
    // form are refused too. The s suffix keeps the text after the embedded zero byte; without it
    // the string would end there and read as plain canon.json.
    const std::pair<std::string, bool> cases[] = {
        {"canon.json", true},
        {"sub/canon.json", true},
        {"a..b.json", true},
        {"", false},
        {"/etc/passwd", false},
        {"../outside.b64", false},
        {"../../../../outside.b64", false},
        {"sub/../../x", false},
        {"..", false},
        {"x/..", false},
        {"canon.json\0../x"s, false},
        {"..\\x", false},
    };
    for (const auto& [name, inside] : cases) {
        EXPECT_EQ(engine::FileUtils::isNameInsideFolder(name), inside) << name;
    }
}
