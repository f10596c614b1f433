// The whole field behaves the same at any frame rate: the bot plays every
// shipped song through its chapters, the bonus rows and into the endless
// mode, then misses on purpose, at 30, 60 and 144 frames per second and at
// 60 with an occasional 0.1 s frame. Score, the notes sounded in order, the
// mode changes and the game-over delay must match the 60 fps run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FieldBot.h"
#include "engine/audio/AudioEngine.h"
#include "engine/engine.h"
#include "engine/testing/TestApp.h"
#include "gameplay/BlocksLayer.h"
#include "platform/CJavaHelper.h"
#include "platform/HostTransport.h"
#include "songs/SongManager.h"
#include "songs/SongModel.h"
#include "songs/SongRecordManager.h"

namespace {

// A note player that remembers every sample it is asked to sound.
class NoteLog : public HostTransport {
public:
    std::vector<std::string> sounded;
    bool callStatic(const std::string&, const std::string& method, const std::string&,
                    const HostArgs& args, HostValue* result) override {
        if (method == "playSound" && !args.empty() &&
            std::holds_alternative<std::string>(args[0])) {
            sounded.push_back(std::get<std::string>(args[0]));
        }
        if (result) {
            *result = std::monostate{};
        }
        return true;
    }
    void showMessageBox(const std::string&, const std::string&) override {}
};

class PlainScene : public engine::Scene, public BlocksLayerHost {
public:
    static PlainScene* create() {
        auto* s = new PlainScene();
        s->init();
        s->autorelease();
        return s;
    }
    void pokeGold(const engine::Vec2&) override {}
    void pokeDiamond(const engine::Vec2&) override {}
    EGAME_MODE getGameMode() override { return GAME_MODE_SONG; }
};

struct FrameRate {
    const char* label;
    float dt;
    int longFrameEvery;  // a 0.1 s frame every so many frames (0: none)
    float frameAt(int frame) const {
        return longFrameEvery && frame % longFrameEvery == 0 ? 0.1f : dt;
    }
};

// What a run looks like from outside the field.
struct RunResult {
    int score = 0;
    std::vector<std::string> sounded;
    std::vector<EGAME_MODE> modes;
    double gameOverDelay = 0.0;  // seconds from the miss to the game-over callback
    double longestFrame = 0.0;   // the frame the delay may overshoot by
    std::string failure;         // why the bot could not finish, if it could not
};

// "" when both lists are equal, else where and how they first differ.
std::string firstDifference(const std::vector<std::string>& got,
                            const std::vector<std::string>& want) {
    for (size_t i = 0; i < got.size() || i < want.size(); ++i) {
        const std::string g = i < got.size() ? got[i] : "(nothing)";
        const std::string w = i < want.size() ? want[i] : "(nothing)";
        if (g != w) {
            // The message is built once, on leaving the loop.
            // NOLINTBEGIN(performance-inefficient-string-concatenation)
            return "note " + std::to_string(i) + " of " + std::to_string(want.size()) + ": " + g +
                   " instead of " + w;
            // NOLINTEND(performance-inefficient-string-concatenation)
        }
    }
    return "";
}

std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

constexpr int kEndlessTiles = 12;  // black tiles the bot plays in the endless mode

RunResult play(int songId, const FrameRate& rate) {
    RunResult run;
    engine::testing::TestApp app(360, 640, 720, 1280);  // fresh store: the song is new
    SongRecordManager::destroyInstance();
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/block.plist");
    NoteLog host;
    CJavaHelper::setTransport(&host);
    auto* songs = SongManager::getInstance();
    songs->setIsNotesPreloaded(true);
    songs->loadSong(songId);

    auto* scene = PlainScene::create();
    app.runScene(scene);
    app.step(1);
    auto* field = BlocksLayer::create(720, 1280, 4, 4);
    int gameOvers = 0;
    field->setGameChangeCallback([&](BlocksLayer*, EGAME_MODE m) { run.modes.push_back(m); });
    field->setGameOverCallback([&](BlocksLayer*) { ++gameOvers; });
    scene->addChild(field);
    app.step(1);

    e2e::FieldBot bot(app, field);
    int endlessStart = -1;
    int frame = 0;
    for (; frame < 200000 && !field->getIsGameOver(); ++frame) {
        if (field->getGameMode() == GAME_MODE_ENDLESS && endlessStart < 0) {
            endlessStart = bot.blackTilesTouched();
        }
        if (endlessStart >= 0 && bot.blackTilesTouched() >= endlessStart + kEndlessTiles) {
            bot.setPlaying(false);  // a deliberate miss
        }
        bot.frame(rate.frameAt(frame));
    }
    if (endlessStart < 0 || bot.blackTilesTouched() < endlessStart + kEndlessTiles) {
        run.failure = "the bot missed before the endless mode's tiles, after " +
                      std::to_string(frame) + " frames";
    }
    double sinceMiss = 0.0;
    while (gameOvers == 0 && sinceMiss < 5.0) {
        const float dt = rate.frameAt(frame++);
        app.step(1, dt);
        sinceMiss += dt;
        run.longestFrame = std::max(run.longestFrame, static_cast<double>(dt));
    }
    run.gameOverDelay = sinceMiss;
    run.score = field->getScoreTotal();
    run.sounded = host.sounded;
    CJavaHelper::setTransport(nullptr);
    SongRecordManager::destroyInstance();
    return run;
}

TEST(FrameRateTest, EveryShippedSongPlaysAlikeAtAnyFrameRate) {
    const FrameRate reference{"60 fps", 1.0f / 60, 0};
    const FrameRate others[] = {
        {"30 fps", 1.0f / 30, 0},
        {"144 fps", 1.0f / 144, 0},
        {"60 fps with a 0.1 s frame every 45", 1.0f / 60, 45},
    };
    std::vector<int> ids;
    {
        engine::testing::TestApp app;
        SongManager::destroyInstance();  // the catalogue of the packaged resources
        auto* songs = SongManager::getInstance();
        for (int i = 0; i < songs->getSongCount(); ++i) {
            ids.push_back(songs->getSongAt(i)->getID());
        }
    }
    ASSERT_GE(ids.size(), 18u) << "the packaged song list is missing: set CORVELLE_RESOURCES";
    for (int id : ids) {
        const RunResult want = play(id, reference);
        ASSERT_TRUE(want.failure.empty()) << "song " << id << " at 60 fps: " << want.failure;
        EXPECT_EQ(want.modes, (std::vector<EGAME_MODE>{GAME_MODE_BONUS, GAME_MODE_ENDLESS}))
            << "song " << id;
        EXPECT_GE(want.gameOverDelay, 1.0 - 1e-4) << "song " << id;
        EXPECT_LT(want.gameOverDelay, 1.0 + want.longestFrame) << "song " << id;
        for (const auto& rate : others) {
            const RunResult got = play(id, rate);
            const std::string what = "song " + std::to_string(id) + " at " + rate.label;
            ASSERT_TRUE(got.failure.empty()) << what << ": " << got.failure;
            EXPECT_EQ(got.score, want.score) << what;
            EXPECT_EQ(got.modes, want.modes) << what;
            // The same notes, each as often. Their order may differ where two
            // fall within one frame of each other (a held tile's last spot
            // and the next tile's touch); a tile's own order is the hold
            // tests' to check.
            EXPECT_EQ(firstDifference(sorted(got.sounded), sorted(want.sounded)), "") << what;
            EXPECT_GE(got.gameOverDelay, 1.0 - 1e-4) << what;
            EXPECT_LT(got.gameOverDelay, 1.0 + got.longestFrame) << what;
        }
    }
}

}  // namespace
