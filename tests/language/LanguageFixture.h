// Test fixture for the language tests: a scratch resource folder as the
// resource root (searched before anything else), a fresh settings store in a
// scratch data folder, a fresh text table, an empty language list and no
// sheet frames, so each test starts from a clean manager whatever ran before.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/engine.h"
#include "language/MultiLanguageManager.h"

// The manager, its text table and the sheet frames as a fresh process has
// them: no list (a list file that does not exist empties it), English, no
// texts, no frames.
inline void resetLanguageState() {
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    auto* manager = MultiLanguageManager::getInstance();
    manager->setCurLanguageType(LANGUAGE_ENGLISH);
    manager->init("data/no_language_list.json");
    manager->setCurLanguageType(LANGUAGE_ENGLISH);
    CSingleton<CStrinCfg>::releaseInstance();
    CStrinCfg::setStringFile("");
    // The English sheet's frames just loaded wait in the autorelease pool; no
    // frame drains it outside a running app, and a process ending with them
    // there loses them.
    engine::AutoreleasePool::getInstance()->clear();
}

class LanguageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_root = std::filesystem::temp_directory_path() /
                 ("corvelle_lang_" + std::to_string(getpid()) + "_" + info->test_suite_name() +
                  "_" + info->name());
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "res");
        std::filesystem::create_directories(m_root / "data");
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setDataFolder((m_root / "data").string());
        auto* files = engine::FileUtils::getInstance();
        files->setDefaultResourceRootPath((m_root / "res").string());
        files->setSearchPaths({});
        engine::Device::setLanguageOverride("en");
        resetLanguageState();
    }

    void TearDown() override {
        engine::Device::setLanguageOverride("");
        resetLanguageState();
        // The frames the reset loaded, and those of the test, wait in the
        // autorelease pool: give them back before the next test.
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::AutoreleasePool::getInstance()->clear();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath("");
        engine::FileUtils::getInstance()->setSearchPaths({});
        engine::UserDefault::destroyInstance();
        std::filesystem::remove_all(m_root);
    }

    static MultiLanguageManager* manager() { return MultiLanguageManager::getInstance(); }

    // Writes a file below the scratch resource folder.
    void writeResource(const std::string& path, const std::string& content) {
        std::filesystem::path full = m_root / "res" / path;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << content;
    }

    // Writes language/<folder>/config/strMap.xml with the given <item .../> lines.
    void writeTable(const std::string& folder, const std::string& items) {
        writeResource(
            "language/" + folder + "/config/strMap.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<string>\n" + items + "</string>\n");
    }

    std::filesystem::path m_root;
};
