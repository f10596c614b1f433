// The long-tile hold: scoring, the press top under the finger, light spots
// and the second notes they sound, the clamp at the top, and an update that
// allocates nothing.
#include <algorithm>

#include "CountingAllocator.h"
#include "GameplayTestSupport.h"
#include "gameplay/BlockSpot.h"
#include "gameplay/LongTileLayout.h"

using engine::Vec2;

namespace gameplay_test {
namespace {

class LongTileTest : public GameplayTest {
protected:
    // A long tile of `cells` cells in column 0 whose bottom is at y = kCellH.
    BlockNode* longTile(int cells, const std::vector<std::string>& secondTokens = {},
                        const std::string& mainToken = "c1[KL]") {
        BlockNode::NoteList second;
        for (const auto& t : secondTokens) {
            second.push_back(keep(note(t, 1.0f)));
        }
        auto* main = note(mainToken, static_cast<float>(cells));
        auto* tile = BlockNode::create(main, second, BLOCK_NORMAL);
        tile->setTouchEndCallback([this](BlockNode* t) { m_endScores.push_back(t->getScore()); });
        placeInRow(tile, 0, kCellH);
        m_app.step(1);
        return tile;
    }
    // Second notes are borrowed by tiles, as from a song model: keep them alive.
    SongNoteModel* keep(SongNoteModel* n) {
        m_kept.pushBack(n);
        return n;
    }
    Vec2 at(float cellsUp) const { return Vec2(columnX(0), kCellH + cellsUp * kCellH); }
    // A flash bursts while its growing light ("spot_2") is still fading out.
    static bool bursting(const BlockSpot* flash) {
        const engine::Node* light = flash->getChildByName("spot_2");
        return flash->isVisible() && light && light->getOpacity() > 0;
    }
    // Light spots still lit; the bar puts one out as it passes it.
    static int litSpots(const BlockNode* tile) {
        int lit = 0;
        for (const auto* spot : lightSpots(tile)) {
            lit += spot->isVisible() ? 1 : 0;
        }
        return lit;
    }
    // The hold bar's height T, from its picture's height and scale.
    static float barHeight(const BlockNode* tile) {
        const engine::Sprite* top = part(tile, "press_top");
        return longtile::pressTopHeight(top->getContentSize().height, top->getScaleY());
    }

    engine::Vector<SongNoteModel*> m_kept;
    std::vector<int> m_endScores;  // the tile's score each time its end is reported
};

TEST_F(LongTileTest, HeldToTheTopScoresOnePlusItsCellsReleasedEarlyScoresOne) {
    GameData::getInstance()->setBlockMoveSpeed(640.0f);  // two cells per second
    BlockNode* held = longTile(3);
    m_app.touchDown(0, at(0.2f));
    m_app.step(120);  // 2 s: the bar has passed the top (3 cells minus where it started)
    EXPECT_TRUE(held->isHoldComplete());
    EXPECT_EQ(part(held, "press_top"), nullptr);  // removed at completion
    EXPECT_FLOAT_EQ(part<engine::LayerColor>(held, "color_fill")->getContentSize().height,
                    3 * kCellH);
    ASSERT_NE(part<engine::LabelAtlas>(held, "score_label"), nullptr);
    EXPECT_TRUE(part<engine::LabelAtlas>(held, "score_label")->isVisible());
    EXPECT_EQ(part<engine::LabelAtlas>(held, "score_label")->getString(), "/4");
    EXPECT_EQ(m_endScores, std::vector<int>{4});
    m_app.touchUp(0, at(0.2f));
    m_app.step(1);
    EXPECT_EQ(m_endScores, std::vector<int>{4});  // reported once
    EXPECT_FALSE(part(held, "body_0")->isVisible());
    EXPECT_EQ(part<engine::LayerColor>(held, "color_fill")->getOpacity(), 100);

    m_endScores.clear();
    BlockNode* released = longTile(3);
    m_app.touchDown(1, at(0.2f));
    m_app.step(45);  // 0.75 s: half-way
    m_app.touchUp(1, at(0.2f));
    m_app.step(60);
    EXPECT_FALSE(released->isHoldComplete());
    EXPECT_EQ(m_endScores, std::vector<int>{1});
    ASSERT_NE(part(released, "press_top"), nullptr);
    const float stoppedAt = part(released, "press_top")->getPositionY();
    m_app.step(10);
    EXPECT_FLOAT_EQ(part(released, "press_top")->getPositionY(), stoppedAt);  // the bar stopped
}

TEST_F(LongTileTest, SpotsFollowTheBeatsOfTheSecondNotesAndSkipRests) {
    struct Case {
        std::vector<std::string> second;
        std::vector<float> spotBeats;  // expected spot offsets, in main-note fractions
    } cases[] = {
        {{"e1[L]", "mute[L]", "g1[L]"}, {16.0f / 24}},  // the rest gets no spot
        {{"e1[L]", "f1[L]", "g1[L]"}, {8.0f / 24, 16.0f / 24}},
        {{"e1[L]"}, {}},  // fewer than two: none
        {{}, {}},
    };
    for (const auto& c : cases) {
        BlockNode* tile = longTile(3, c.second);
        const float H = tile->getContentSize().height;
        ASSERT_EQ(lightSpots(tile).size(), c.spotBeats.size());
        for (size_t i = 0; i < c.spotBeats.size(); ++i) {
            EXPECT_FLOAT_EQ(lightSpots(tile)[i]->getPositionY(), c.spotBeats[i] * H);
            EXPECT_FALSE(lightSpots(tile)[i]->isVisible());
        }
        tile->getParent()->removeFromParent();
    }
}

TEST_F(LongTileTest, SecondNotesSoundInOrderAsTheBarPassesTheirSpots) {
    GameData::getInstance()->setBlockMoveSpeed(640.0f);
    BlockNode* tile = longTile(3, {"e1[L]", "f1[L]", "g1[L]"});
    m_app.touchDown(0, at(0.1f));
    m_app.step(1);
    EXPECT_EQ(m_host.sounded(), (std::vector<std::string>{"music/c1.mp3", "music/e1.mp3"}));
    const float T = barHeight(tile);
    // Spots were shifted up by the bar's top edge (the bar starts 0.35 T
    // below the finger).
    const float topY = 0.1f * kCellH - 0.35f * T;
    EXPECT_NEAR(lightSpots(tile)[0]->getPositionY(), 8.0f / 24 * 3 * kCellH + topY + T, 1e-3);
    EXPECT_TRUE(lightSpots(tile)[0]->isVisible());
    m_app.step(40);
    EXPECT_EQ(m_host.sounded().size(), 3u);
    EXPECT_FALSE(lightSpots(tile)[0]->isVisible());
    m_app.step(40);
    EXPECT_EQ(m_host.sounded(), (std::vector<std::string>{"music/c1.mp3", "music/e1.mp3",
                                                          "music/f1.mp3", "music/g1.mp3"}));
    m_app.touchUp(0, at(0.1f));
    m_app.step(1);
}

TEST_F(LongTileTest, EverySpotPassedInOneFrameSoundsInOrder) {
    // Thirty-two second notes a unit apart: spots 40 points apart on a
    // four-cell tile. At 1280 points a second a 1/30 s frame passes one or
    // two, a 0.1 s frame three or four.
    std::vector<std::string> second;
    std::vector<std::string> expected = {"music/c1.mp3"};
    const char* names[] = {"e1", "f1", "g1", "a1"};
    for (int i = 0; i < 32; ++i) {
        second.push_back(std::string(names[i % 4]) + "[O]");
        expected.push_back(std::string("music/") + names[i % 4] + ".mp3");
    }
    struct Case {
        const char* label;
        float dt;
        int longFrameEvery;  // a 0.1 s frame every so many frames (0: none)
    } cases[] = {{"30 fps", 1.0f / 30, 0},
                 {"60 fps with 0.1 s frames", 1.0f / 60, 4},
                 {"144 fps", 1.0f / 144, 0}};
    for (const auto& c : cases) {
        GameData::getInstance()->setBlockMoveSpeed(1280.0f);
        m_host.calls.clear();
        BlockNode* tile = longTile(4, second, "c1[KK]");
        m_app.touchDown(0, at(0.1f));
        for (int frame = 1; frame < 2000 && !tile->isHoldComplete(); ++frame) {
            m_app.step(1, c.longFrameEvery && frame % c.longFrameEvery == 0 ? 0.1f : c.dt);
        }
        EXPECT_TRUE(tile->isHoldComplete()) << c.label;
        EXPECT_EQ(m_host.sounded(), expected) << c.label;
        m_app.touchUp(0, at(0.1f));
        m_app.step(1);
        tile->getParent()->removeFromParent();
    }
}

TEST_F(LongTileTest, ARestInTheMiddleSilencesTheNoteAfterIt) {
    GameData::getInstance()->setBlockMoveSpeed(640.0f);
    BlockNode* tile = longTile(3, {"e1[L]", "mute[L]", "g1[L]"});
    m_app.touchDown(0, at(0.1f));
    m_app.step(120);
    EXPECT_TRUE(tile->isHoldComplete());
    // The spot of g1 plays the next note in list order, the rest; g1 never sounds.
    EXPECT_EQ(m_host.sounded(), (std::vector<std::string>{"music/c1.mp3", "music/e1.mp3"}));
    ASSERT_EQ(lightSpots(tile).size(), 1u);
    EXPECT_EQ(litSpots(tile), 0);  // g1's spot was passed and took its note, the rest
    m_app.touchUp(0, at(0.1f));
    m_app.step(1);
}

TEST_F(LongTileTest, ASingleSecondNoteSoundsAtTheTouch) {
    BlockNode* tile = longTile(2, {"e1[K]"});
    EXPECT_TRUE(lightSpots(tile).empty());
    m_app.touchDown(0, at(0.1f));
    m_app.step(1);
    EXPECT_EQ(m_host.sounded(), (std::vector<std::string>{"music/c1.mp3", "music/e1.mp3"}));
    m_app.touchUp(0, at(0.1f));
    m_app.step(1);
}

TEST_F(LongTileTest, TakenHighTheBarStartsUnderTheFingerAndPassedSpotsSoundAtOnce) {
    // Second notes of 4 units under a 16-unit main note: spots at 1/4, 2/4
    // and 3/4 of the 960-point tile.
    BlockNode* tile = longTile(3, {"d1[M]", "e1[M]", "f1[M]", "g1[M]"}, "c1[K]");
    const float H = tile->getContentSize().height;
    const float T = barHeight(tile);
    const float p = 1.55f * kCellH;
    m_app.touchDown(0, at(1.55f));
    m_app.step(1);
    ASSERT_NE(part(tile, "press_top"), nullptr);
    const float topY = p - 0.35f * T;
    EXPECT_NEAR(part(tile, "press_top")->getPositionY(), topY, 1e-3);  // speed 0: it stays
    EXPECT_NEAR(part<engine::LayerColor>(tile, "color_fill")->getContentSize().height, topY + 1.0f,
                1e-3);
    // Every spot moves up by the bar's top edge, limited so the last stays inside.
    const float shift = std::min(topY + T, H - 0.75f * H);
    const float b = topY + T;
    int passed = 0;
    for (int i = 0; i < 3; ++i) {
        const float y = (i + 1) * 0.25f * H + shift;
        EXPECT_NEAR(lightSpots(tile)[i]->getPositionY(), y, 1e-3);
        passed += y <= b ? 1 : 0;
    }
    ASSERT_GE(passed, 1);
    EXPECT_EQ(static_cast<int>(lightSpots(tile).size()) - litSpots(tile), passed);  // passed: out
    EXPECT_EQ(m_host.sounded().size(), 2u + passed);  // main, first second, the passed spots
    EXPECT_TRUE(bursting(part<BlockSpot>(tile, "flash")));
    m_app.touchUp(0, at(1.55f));
    m_app.step(1);
}

TEST_F(LongTileTest, ABarTallerThanTheRestOfTheTileIsClampedAtTheTop) {
    // Small cells make the bar (about 77 points) taller than the room left.
    GameData::getInstance()->setBlockUnitHeight(60.0f);
    GameData::getInstance()->setBlockMoveSpeed(60.0f);
    auto* tile = BlockNode::create(note("c1[K]", 2.0f), {}, BLOCK_NORMAL);
    placeInRow(tile, 0, 600.0f);
    m_app.step(1);
    const float H = tile->getContentSize().height;
    const float T = barHeight(tile);
    ASSERT_GT(T, 0.5f * H);
    tile->TouchBeginImp(Vec2(10.0f, 90.0f));  // p = 1.5 cells >= H - 0.65 T
    ASSERT_NE(part(tile, "press_top"), nullptr);
    EXPECT_FLOAT_EQ(part(tile, "press_top")->getPositionY(), H - T);
    tile->onLongNoteUpdate(1.0f / 60);  // the bar's top reaches H
    tile->onLongNoteUpdate(1.0f / 60);  // and passes it
    EXPECT_TRUE(tile->isHoldComplete());
}

TEST_F(LongTileTest, SlidOutTheBarKeepsRisingAndStillSoundsItsSpots) {
    GameData::getInstance()->setBlockMoveSpeed(640.0f);
    BlockNode* tile = longTile(3, {"e1[L]", "f1[L]", "g1[L]"});
    m_app.touchDown(0, at(0.1f));
    m_app.step(2);
    m_app.touchMove(0, Vec2(columnX(2), kCellH + 0.1f * kCellH));
    m_app.step(1);
    EXPECT_EQ(m_endScores, std::vector<int>{1});  // reported at once with the score so far
    m_app.step(120);
    EXPECT_TRUE(tile->isHoldComplete());
    EXPECT_EQ(part<engine::LabelAtlas>(tile, "score_label")->getString(), "/4");
    EXPECT_EQ(m_host.sounded().size(), 4u);
    EXPECT_EQ(m_endScores, std::vector<int>{1});
    m_app.touchUp(0, Vec2(columnX(2), kCellH));
    m_app.step(1);
}

TEST_F(LongTileTest, HoldUpdateAllocatesNothing) {
    GameData::getInstance()->setBlockMoveSpeed(640.0f);
    BlockNode* tile = longTile(4, {"d1[L]", "e1[L]", "f1[L]", "g1[L]"}, "c1[J]");
    tile->TouchBeginImp(Vec2(10.0f, 5.0f));
    // Every frame that sounds no note (the host call builds its text) must
    // allocate nothing: moving the bar, the fill and the flash, bursting it.
    auto* flash = part<BlockSpot>(tile, "flash");
    const engine::Node* top = part(tile, "press_top");
    const float T = barHeight(tile);
    int quietFrames = 0, burstFrames = 0, allocatingFrames = 0;
    while (!tile->isHoldComplete()) {
        const float b = top->getPositionY() + T;
        if (b > tile->getContentSize().height) {
            break;  // the completion frame sets the label
        }
        const size_t calls = m_host.calls.size();
        alloc_count::start();
        tile->onLongNoteUpdate(1.0f / 60);
        flash->update(1.0f / 60);
        const long allocations = alloc_count::stop();
        if (m_host.calls.size() != calls) {
            continue;
        }
        ++quietFrames;
        if (bursting(flash)) {
            ++burstFrames;
        }
        if (allocations != 0) {
            ++allocatingFrames;
        }
    }
    EXPECT_EQ(allocatingFrames, 0);
    EXPECT_GT(quietFrames, 50);
    EXPECT_GT(burstFrames, 5);
    // Every spot was passed on the way and sounded its note.
    ASSERT_EQ(lightSpots(tile).size(), 3u);
    EXPECT_EQ(litSpots(tile), 0);
    EXPECT_EQ(m_host.sounded(),
              (std::vector<std::string>{"music/c1.mp3", "music/d1.mp3", "music/e1.mp3",
                                        "music/f1.mp3", "music/g1.mp3"}));
}

}  // namespace
}  // namespace gameplay_test
