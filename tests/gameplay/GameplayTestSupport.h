// Shared fixture of the gameplay tests: a headless application (a 720 x 1280
// design drawn offscreen at half size, a fresh settings store) showing a bare
// scene, the packaged tile sheet, a host that records every call (so the
// notes a tile sounds can be read back) and the notes marked preloaded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameData.h"
#include "engine/engine.h"
#include "engine/testing/TestApp.h"
#include "gameplay/BlockNode.h"
#include "gameplay/BlockRow.h"
#include "platform/CJavaHelper.h"
#include "platform/HostTransport.h"
#include "songs/SongManager.h"
#include "songs/SongModel.h"
#include "songs/SongNoteModel.h"

namespace gameplay_test {

// A host that has every method and remembers each call in order.
class RecordingHost : public HostTransport {
public:
    struct Call {
        std::string method;
        HostArgs args;
    };
    std::vector<Call> calls;

    bool callStatic(const std::string&, const std::string& method, const std::string&,
                    const HostArgs& args, HostValue* result) override {
        calls.push_back({method, args});
        if (result) {
            *result = std::monostate{};
        }
        return true;
    }
    void showMessageBox(const std::string&, const std::string&) override {}

    // The sample files the note player was asked to sound, in order.
    std::vector<std::string> sounded() const {
        std::vector<std::string> out;
        for (const auto& c : calls) {
            if (c.method == "playSound" && !c.args.empty() &&
                std::holds_alternative<std::string>(c.args[0])) {
                out.push_back(std::get<std::string>(c.args[0]));
            }
        }
        return out;
    }
};

// Makes a one-chapter song current in the song manager: BPM bpm, base beats
// 16, one period per main string (tokens joined by ","), with the second
// string of the same position (if any); timing set as the loader sets it.
// The song stays alive until the next call or the end of the process.
void installFixtureSong(const std::vector<std::string>& mains,
                        const std::vector<std::string>& seconds, int bpm, float difficulty);

// One chapter of a fixture song: its tempo and its periods as above.
struct FixtureChapter {
    int bpm;
    std::vector<std::string> mains;
    std::vector<std::string> seconds;
};
// The same with several chapters, in order.
void installFixtureChapters(const std::vector<FixtureChapter>& chapters, float difficulty);

// A note from a token with its tile length (cells) set as the loader would.
inline SongNoteModel* note(const std::string& token, float tileLength) {
    SongNoteModel* n = SongNoteModel::create(token);
    n->setTileLength(tileLength);
    return n;
}

class GameplayTest : public ::testing::Test {
protected:
    static constexpr float kCellW = 180.0f;  // one cell of a 720 x 1280 board
    static constexpr float kCellH = 320.0f;

    void SetUp() override;
    void TearDown() override;

    // A row at y holding the tile in its column; the row is on the scene.
    BlockRow* placeInRow(BlockNode* tile, int column, float y, BLOCK_TYPE rowType = BLOCK_NORMAL);
    // The centre x of a column in design points.
    static float columnX(int column) { return (column + 0.5f) * kCellW; }
    // One tap (down, a frame, up, a frame) with touch id 0.
    void tap(const engine::Vec2& point);
    // A tile's part by its node name: its pictures ("main", "pressed",
    // "icon", "start_marker", "loading", "resume_marker") and a long tile's
    // hold ("press_top", "color_fill", "score_label", "flash", "body_0" …);
    // null when it has none.
    template <typename T = engine::Sprite>
    static T* part(const engine::Node* tile, const std::string& name) {
        return dynamic_cast<T*>(tile->getChildByName(name));
    }
    // A long tile's light spots, in second-note order.
    static std::vector<engine::Sprite*> lightSpots(const engine::Node* tile) {
        std::vector<engine::Sprite*> spots;
        while (auto* spot = part(tile, "light_spot_" + std::to_string(spots.size()))) {
            spots.push_back(spot);
        }
        return spots;
    }

    engine::testing::TestApp m_app{360, 640, 720, 1280};
    RecordingHost m_host;
    engine::Scene* m_scene = nullptr;
    engine::EventListenerTouchOneByOne* m_catchAll = nullptr;
    int m_fieldTouches = 0;  // touches that reached the catch-all listener below every tile
};

}  // namespace gameplay_test
