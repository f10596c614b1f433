// Every song of the catalogue played through by the bot: one test per entry
// of the song list source, so a song added to the list is played here too.
// The bot must take every tile of every chapter without a miss until the
// bonus rows of a first completion begin.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "BotScene.h"
#include "FieldBot.h"
#include "engine/audio/AudioEngine.h"
#include "engine/testing/TestApp.h"
#include "platform/CJavaHelper.h"
#include "songs/SongModel.h"
#include "songs/SongNoteModel.h"

namespace {

struct CatalogueSong {
    int id = 0;
    std::string file;
};

// Test output names the song by its file.
void PrintTo(const CatalogueSong& song, std::ostream* out) {
    *out << song.file;
}

// The entries of the readable song list, read when the tests are registered.
std::vector<CatalogueSong> catalogueSongs() {
    std::ifstream in(std::filesystem::path(CORVELLE_SOURCE_DIR) / "assets" / "songs" /
                     "song_list.json");
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    std::vector<CatalogueSong> songs;
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("song_list") ||
        !doc["song_list"].IsArray()) {
        return songs;  // no instances: GoogleTest reports the suite as never instantiated
    }
    for (const auto& entry : doc["song_list"].GetArray()) {
        if (entry.IsObject() && entry.HasMember("id") && entry["id"].IsInt() &&
            entry.HasMember("name") && entry["name"].IsString()) {
            songs.push_back({entry["id"].GetInt(), entry["name"].GetString()});
        }
    }
    return songs;
}

class CataloguePlaythrough : public ::testing::TestWithParam<CatalogueSong> {
protected:
    void SetUp() override {
        m_app = std::make_unique<engine::testing::TestApp>(360, 640, 720, 1280);
        e2e::resetGameSingletons();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/block.plist");
        CJavaHelper::setTransport(&m_host);
        engine::AudioEngine::setBackend(std::make_unique<engine::RecordingAudioBackend>());
        SongManager::getInstance()->setIsNotesPreloaded(true);
    }
    void TearDown() override {
        m_app.reset();  // the scene and its field go before the songs they hold
        e2e::resetGameSingletons();
        CJavaHelper::setTransport(nullptr);
    }

    std::unique_ptr<engine::testing::TestApp> m_app;
    e2e::QuietHost m_host;
};

TEST_P(CataloguePlaythrough, BotTakesEveryTileUpToTheBonusRows) {
    const CatalogueSong& entry = GetParam();
    SongManager* songs = SongManager::getInstance();
    songs->loadSong(entry.id);
    SongModel* song = songs->getSong();
    ASSERT_NE(song, nullptr) << "id " << entry.id << " is not in the packaged catalogue";
    ASSERT_EQ(song->getFileName(), entry.file);
    ASSERT_TRUE(song->getIsSongLoaded());
    int tiles = 0;
    for (SongChapterModel* chapter : song->getChapters()) {
        for (SongPeriodModel* period : chapter->getPeriods()) {
            for (SongNoteModel* note : period->getMainNotes()) {
                tiles += note->getIsEmpty() ? 0 : 1;
            }
        }
    }

    auto* scene = e2e::BotScene::create();
    m_app->runScene(scene);
    m_app->step(1);
    BlocksLayer* field = BlocksLayer::create(720, 1280, 4, 4);
    std::vector<EGAME_MODE> modes;
    field->setGameChangeCallback([&](BlocksLayer*, EGAME_MODE m) { modes.push_back(m); });
    scene->addChild(field);
    m_app->step(1);

    e2e::FieldBot bot(*m_app, field);
    std::string lastTouched;
    bot.onTouched = [&](BlockNode* tile) {
        SongNoteModel* note = tile->getMainNote();
        if (note && note->getPeriodModel()) {
            lastTouched = note->getNoteStr();
        }
    };
    int frames = 0;
    while (frames < 60 * 600 && modes.empty() && !field->getIsGameOver()) {
        bot.frame();
        ++frames;
    }
    ASSERT_FALSE(field->getIsGameOver()) << entry.file << ": the bot missed after " << frames
                                         << " frames, last tile " << lastTouched;
    ASSERT_EQ(modes, std::vector<EGAME_MODE>{GAME_MODE_BONUS}) << entry.file;
    EXPECT_TRUE(songs->getIsSongFinished()) << entry.file;
    EXPECT_EQ(bot.blackTilesTouched(), tiles) << entry.file;
    EXPECT_TRUE(SongRecordManager::getInstance()->getIsPlayed(entry.id)) << entry.file;
}

std::string testName(const ::testing::TestParamInfo<CatalogueSong>& info) {
    std::string name;
    for (char c : info.param.file.substr(0, info.param.file.rfind('.'))) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name + "_" + std::to_string(info.param.id);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, CataloguePlaythrough, ::testing::ValuesIn(catalogueSongs()),
                         testName);

}  // namespace
