// Test support for the song tests: a temporary resource tree holding a song
// list and song files written as the packaged (Base64) files, a headless
// engine over it, and fresh song, record and medal singletons.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Base64.h"
#include "engine/engine.h"
#include "engine/testing/TestApp.h"
#include "progression/MedalsManager.h"
#include "songs/SongManager.h"
#include "songs/SongNoteModel.h"
#include "songs/SongRecordManager.h"

namespace songtest {

namespace fs = std::filesystem;

// A note's names as texts, to compare with a list.
inline std::vector<std::string> namesOf(const SongNoteModel* note) {
    const songs::NoteNames names = note->getNames();
    return {names.begin(), names.end()};
}
inline std::vector<std::string> namesOf(const SongNoteModel& note) {
    return namesOf(&note);
}

// The eighteen title members with a marker text each.
inline std::string titles(const std::string& en) {
    return "\"nameEN\":\"" + en + "\",\"nameCN\":\"" + en + "-cn\",\"nameTH\":\"" + en + "-th\"";
}

// One song list entry (id, file name, extra members appended).
inline std::string entry(int id, const std::string& file, const std::string& extra = "") {
    return "{\"index\":" + std::to_string(id) + ",\"id\":" + std::to_string(id) + ",\"name\":\"" +
           file + "\",\"lock_type\":0,\"unlock_val\":0,\"difficult\":1.5,\"crowns\":[10,20,30]," +
           titles("Song " + std::to_string(id)) + extra + "}";
}

// A song with one chapter and one period of the given lines.
inline std::string onePeriod(const std::string& main, const std::string& second = "", int bpm = 120,
                             double baseBeats = 16) {
    return "{\"chapters\":[{\"bpm\":" + std::to_string(bpm) +
           ",\"baseBeats\":" + std::to_string(baseBeats) + ",\"periods\":[{\"main\":\"" + main +
           "\",\"second\":\"" + second + "\"}]}]}";
}

// A temporary resource tree and a headless engine reading it.
class SongWorld {
public:
    explicit SongWorld(bool packagedResources = false) {
        m_root = fs::temp_directory_path() /
                 ("songs_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
        fs::create_directories(m_root / "data");
        fs::create_directories(m_root / "song");
        engine::testing::TestApp::Options options;
        const char* packaged = std::getenv("CORVELLE_RESOURCES");
        options.resourceRoot = !packagedResources      ? m_root.string()
                               : packaged && *packaged ? std::string(packaged)
                                                       : std::string(CORVELLE_RES_DIR);
        m_app = std::make_unique<engine::testing::TestApp>(options);
        resetSingletons();
    }
    ~SongWorld() {
        resetSingletons();
        m_app.reset();
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    static void resetSingletons() {
        SongRecordManager::destroyInstance();
        SongManager::destroyInstance();
        MedalsManager::destroyInstance();
    }

    // Writes a packaged file: Base64 of text.
    void writeEncoded(const std::string& path, const std::string& text) {
        writeRaw(path, ruskSaveData(text));
    }
    void writeRaw(const std::string& path, const std::string& bytes) {
        fs::create_directories((m_root / path).parent_path());
        std::ofstream(m_root / path, std::ios::binary | std::ios::trunc) << bytes;
    }
    void remove(const std::string& path) { fs::remove(m_root / path); }
    void writeList(const std::string& entries) {
        writeEncoded("data/song_list.data", "{\"song_list\":[" + entries + "]}");
    }

    engine::testing::TestApp& app() { return *m_app; }
    const fs::path& root() const { return m_root; }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    fs::path m_root;
    std::unique_ptr<engine::testing::TestApp> m_app;
};

}  // namespace songtest
