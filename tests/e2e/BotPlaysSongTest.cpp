// Whole-run test of the tile field: in a bare scene a bot plays a shipped
// song through its chapters, the bonus rows of a first completion and into
// the endless mode; then it misses on purpose, the run ends and is relived;
// a second completion goes straight to the endless mode. Frames of the run
// are saved as one strip to look at.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "BotScene.h"
#include "FieldBot.h"
#include "app/GameData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/engine.h"
#include "engine/testing/TestApp.h"
#include "gameplay/BlocksLayer.h"
#include "platform/CJavaHelper.h"
#include "songs/SongManager.h"
#include "songs/SongModel.h"
#include "songs/SongNoteModel.h"
#include "songs/SongRecordManager.h"

using e2e::BotScene;
using e2e::QuietHost;

namespace {

constexpr int kSongId = 9;  // a free song with double rows and long tiles

class BotTest : public ::testing::Test {
protected:
    void SetUp() override {
        e2e::resetGameSingletons();  // records of songs other tests played stay with them
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/block.plist");
        CJavaHelper::setTransport(&m_host);
        m_audio = static_cast<engine::RecordingAudioBackend*>(
            engine::AudioEngine::setBackend(std::make_unique<engine::RecordingAudioBackend>()));
        SongManager::getInstance()->setIsNotesPreloaded(true);
    }

    // How often the wrong-touch sound has been played.
    int errorEffects() const {
        int n = 0;
        for (const auto& f : m_audio->playedEffects()) {
            n += f == "audio/error_piano.mp3" ? 1 : 0;
        }
        return n;
    }
    void TearDown() override { CJavaHelper::setTransport(nullptr); }

    // A new scene with a new field on it for the current song.
    BlocksLayer* newField() {
        m_scene = BotScene::create();
        engine::Director::getInstance()->replaceScene(m_scene);
        m_app.step(1);
        m_field = BlocksLayer::create(720, 1280, 4, 4);
        m_field->setGameChangeCallback(
            [this](BlocksLayer*, EGAME_MODE m) { m_modes.push_back(m); });
        m_field->setGameOverCallback([this](BlocksLayer*) { ++m_gameOvers; });
        m_field->setScoredCallback([this](BlocksLayer*, int total) { m_lastTotal = total; });
        m_scene->addChild(m_field);
        m_app.step(1);
        return m_field;
    }

    // The speed a chapter's rows move at during the first play of the song.
    static float chapterSpeed(SongChapterModel* chapter) {
        return static_cast<float>(chapter->getBPM()) * 1280.0f / 120.0f;
    }

    void saveStripFrame(const std::string& name) {
        const auto dir = std::filesystem::path(CORVELLE_BINARY_DIR) / "frames";
        std::filesystem::create_directories(dir);
        const auto path = (dir / name).string();
        m_app.saveFrame(path);
        m_stripFrames.push_back(path);
    }
    // Puts the saved frames side by side at half size in one picture.
    void writeStrip() {
        if (m_stripFrames.empty()) {
            return;
        }
        SDL_Surface* first = IMG_Load(m_stripFrames[0].c_str());
        ASSERT_NE(first, nullptr) << IMG_GetError();
        const int w = first->w / 2, h = first->h / 2;
        SDL_FreeSurface(first);
        SDL_Surface* strip =
            SDL_CreateRGBSurfaceWithFormat(0,
                                           w * static_cast<int>(m_stripFrames.size()) +
                                               4 * static_cast<int>(m_stripFrames.size() - 1),
                                           h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(strip, nullptr, SDL_MapRGBA(strip->format, 40, 40, 40, 255));
        for (size_t i = 0; i < m_stripFrames.size(); ++i) {
            SDL_Surface* frame = IMG_Load(m_stripFrames[i].c_str());
            if (!frame) {
                continue;
            }
            SDL_Rect to{static_cast<int>(i) * (w + 4), 0, w, h};
            SDL_BlitScaled(frame, nullptr, strip, &to);
            SDL_FreeSurface(frame);
        }
        const auto out =
            (std::filesystem::path(CORVELLE_BINARY_DIR) / "frames" / "bot_strip.png").string();
        EXPECT_EQ(IMG_SavePNG(strip, out.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(strip);
    }

    engine::testing::TestApp m_app{360, 640, 720, 1280};
    QuietHost m_host;
    engine::RecordingAudioBackend* m_audio = nullptr;  // owned by the audio engine
    BotScene* m_scene = nullptr;
    BlocksLayer* m_field = nullptr;
    std::vector<EGAME_MODE> m_modes;
    int m_gameOvers = 0;
    int m_lastTotal = 0;
    std::vector<std::string> m_stripFrames;
};

TEST_F(BotTest, PlaysASongThroughBonusAndEndlessThenMissesRelivesAndReplays) {
    auto* songs = SongManager::getInstance();
    songs->loadSong(kSongId);
    SongModel* song = songs->getSong();
    ASSERT_NE(song, nullptr);
    ASSERT_TRUE(song->getIsSongLoaded());
    ASSERT_FALSE(SongRecordManager::getInstance()->getIsPlayed(kSongId));

    newField();
    e2e::FieldBot bot(m_app, m_field);
    // The speed right after the last touch of each chapter's tiles.
    std::map<SongChapterModel*, float> speedAtChapterEnd;
    bot.onTouched = [&](BlockNode* tile) {
        if (m_field->getGameMode() != GAME_MODE_SONG || tile->getBlockType() != BLOCK_NORMAL) {
            return;
        }
        SongNoteModel* note = tile->getMainNote();
        if (note && note->getPeriodModel()) {
            speedAtChapterEnd[note->getPeriodModel()->getChapterModel()] =
                GameData::getInstance()->getBlockMoveSpeed();
        }
    };

    // The song and the bonus rows, until the endless mode has its first rows.
    int frames = 0;
    while (frames < 30000 && !m_field->getIsGameOver()) {
        bot.frame();
        ++frames;
        if (frames == 200) {
            saveStripFrame("bot_1_song.png");
        }
        if (m_field->getGameMode() == GAME_MODE_BONUS && bot.goldTouched() == 10) {
            saveStripFrame("bot_2_bonus.png");
        }
        if (m_field->getGameMode() == GAME_MODE_ENDLESS && !m_field->getRows().empty() &&
            m_field->getRows().at(0)->getPositionY() < 0.5f * m_field->getCellHeight()) {
            break;
        }
    }
    ASSERT_FALSE(m_field->getIsGameOver()) << "the bot missed after " << frames << " frames";
    ASSERT_EQ(m_modes, (std::vector<EGAME_MODE>{GAME_MODE_BONUS, GAME_MODE_ENDLESS}));
    EXPECT_EQ(m_field->getCurPlayTimes(), 1);
    EXPECT_TRUE(SongRecordManager::getInstance()->getIsPlayed(kSongId));
    // Stored as unlocked;best;liked;played;started: played now (the start
    // of play is the game scene's to record).
    const std::string stored =
        engine::UserDefault::getInstance()->getStringForKey("song_record_9", "");
    EXPECT_EQ(stored, "0;0;0;1;0");
    EXPECT_EQ(m_scene->golds, bot.goldTouched());
    EXPECT_EQ(m_scene->diamonds, bot.diamondsTouched());
    EXPECT_EQ(bot.goldTouched() + bot.diamondsTouched(), 51);  // difficulty 1.0: 50 gold, 1 diamond

    // Every chapter's rows end at that chapter's tempo.
    ASSERT_EQ(speedAtChapterEnd.size(), static_cast<size_t>(song->getChapterLength()));
    for (int c = 0; c < song->getChapterLength(); ++c) {
        SongChapterModel* chapter = song->getChapter(c);
        EXPECT_FLOAT_EQ(speedAtChapterEnd[chapter], chapterSpeed(chapter)) << "chapter " << c;
    }

    // Endless: the speed grows by h x 0.0003 every frame.
    for (int i = 0; i < 120; ++i) {
        const float before = GameData::getInstance()->getBlockMoveSpeed();
        bot.frame();
        const float after = GameData::getInstance()->getBlockMoveSpeed();
        ASSERT_EQ(after, static_cast<float>(before + 320.0 * 0.0003)) << "frame " << i;
    }
    saveStripFrame("bot_3_endless.png");
    ASSERT_FALSE(m_field->getIsGameOver());
    while (bot.isHolding()) {
        bot.frame();  // a held long tile scores at its end
    }
    EXPECT_EQ(m_field->getScoreTotal(), bot.scoreOfTouchedTiles());
    EXPECT_EQ(m_lastTotal, m_field->getScoreTotal());
    EXPECT_EQ(m_field->getCurPlayedBlockCount(), bot.blackTilesTouched());
    EXPECT_GT(m_field->getCurPlayedBestSpeed(), 0.0f);

    // A deliberate miss: the error sound, the blink, the rise and, a second
    // later, the game-over callback.
    bot.setPlaying(false);
    const int errorsBefore = errorEffects();
    int missFrames = 0;
    while (!m_field->getIsGameOver() && missFrames < 2000) {
        bot.frame();
        ++missFrames;
    }
    ASSERT_TRUE(m_field->getIsGameOver());
    EXPECT_EQ(errorEffects(), errorsBefore + 1);
    BlockRow* missed = m_field->getNextBlockForPlay();
    ASSERT_NE(missed, nullptr);
    EXPECT_LE(missed->getPositionY(), -m_field->getCellHeight());
    EXPECT_GT(missed->getNumberOfRunningActions(), 0);
    bool blinked = false;
    for (int i = 1; i <= 59; ++i) {  // up to just before the game-over step
        m_app.step(1);
        blinked = blinked || !missed->isVisible();
        if (i == 31) {
            EXPECT_NEAR(missed->getPositionY(), 0.0f, 1e-3);  // risen back to the bottom edge
            saveStripFrame("bot_4_missed.png");
        }
    }
    EXPECT_TRUE(blinked);
    EXPECT_EQ(m_gameOvers, 0);
    m_app.step(2);
    EXPECT_EQ(m_gameOvers, 1);

    // Relive and play on.
    m_field->reliveGame();
    bot.setPlaying(true);
    const int rowBefore = m_field->getCurPlayedBlockRowIndex();
    for (int i = 0; i < 600 && !m_field->getIsGameOver(); ++i) {
        bot.frame();
    }
    EXPECT_FALSE(m_field->getIsGameOver());
    EXPECT_GT(m_field->getCurPlayedBlockRowIndex(), rowBefore + 5);
    saveStripFrame("bot_5_relived.png");

    // A second completion of the same song goes straight to endless.
    m_modes.clear();
    songs->loadSong(kSongId);
    newField();
    e2e::FieldBot again(m_app, m_field);
    for (int i = 0; i < 30000 && m_modes.empty() && !m_field->getIsGameOver(); ++i) {
        again.frame();
    }
    ASSERT_FALSE(m_field->getIsGameOver());
    EXPECT_EQ(m_modes, std::vector<EGAME_MODE>{GAME_MODE_ENDLESS});
    writeStrip();
}

}  // namespace
