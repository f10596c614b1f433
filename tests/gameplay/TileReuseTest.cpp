// Reuse of tiles and rows: a tile that lived a whole life (touched, pressed
// or held to its top, released, marked for a resume) and is reused for
// another note, in another theme, draws and plays exactly as a tile made new
// for that note; a reset row is as a new one.
#include <cstdio>

#include "GameplayTestSupport.h"
#include "progression/ThemeManager.h"

using engine::Vec2;

namespace gameplay_test {
namespace {

// What a node draws, depth first in drawing order: every visible node below
// it with its order, geometry, look and picture (hidden nodes draw nothing).
void describe(engine::Node* node, int depth, std::string& out) {
    char line[320];
    const auto& p = node->getPosition();
    const auto& a = node->getAnchorPoint();
    const auto& size = node->getContentSize();
    const auto& c = node->getDisplayedColor();
    snprintf(line, sizeof line,
             "%d z%d pos %.2f,%.2f anchor %.2f,%.2f size %.2f,%.2f scale %.3f,%.3f rot %.1f "
             "alpha %d rgb %d,%d,%d",
             depth, node->getLocalZOrder(), p.x, p.y, a.x, a.y, size.width, size.height,
             node->getScaleX(), node->getScaleY(), node->getRotation(), node->getDisplayedOpacity(),
             c.r, c.g, c.b);
    out += line;
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
        const auto& r = sprite->getTextureRect();
        snprintf(line, sizeof line, " picture %p %.0f,%.0f,%.0f,%.0f",
                 static_cast<void*>(sprite->getTexture()), r.origin.x, r.origin.y, r.size.width,
                 r.size.height);
        out += line;
    }
    if (auto* label = dynamic_cast<engine::LabelAtlas*>(node)) {
        out += " text " + label->getString();
    }
    out += "\n";
    node->sortAllChildren();
    for (auto* child : node->getChildren()) {
        if (child->isVisible()) {
            describe(child, depth + 1, out);
        }
    }
}

std::string drawn(BlockNode* tile) {
    std::string out;
    describe(tile, 0, out);
    return out;
}

// One kind of tile: the note of its first life and the note it is reused for.
struct Life {
    const char* what;
    BLOCK_TYPE type;
    const char* firstNote;  // null: a tile without notes
    float firstCells;
    std::vector<std::string> firstSeconds;
    const char* nextNote;
    float nextCells;
    std::vector<std::string> nextSeconds;
};

class TileReuseTest : public GameplayTest {
protected:
    BlockNode* make(BLOCK_TYPE type, const char* token, float cells,
                    const std::vector<std::string>& seconds) {
        SongNoteModel* main = token ? note(token, cells) : nullptr;
        return reuseOr(nullptr, type, main, secondNotes(seconds));
    }
    // Reuses tile for the note when given, else makes a new tile for it
    // that reports its score when a touch ends (a reused tile keeps that).
    BlockNode* reuseOr(BlockNode* tile, BLOCK_TYPE type, SongNoteModel* main,
                       const BlockNode::NoteList& list) {
        if (tile) {
            EXPECT_TRUE(tile->reuse(main, list));
        } else {
            tile = BlockNode::create(main, list, type);
            tile->setTouchEndCallback([this](BlockNode* t) { m_ends.push_back(t->getScore()); });
        }
        return tile;
    }
    // One-cell second notes of these tokens, kept for the test.
    BlockNode::NoteList secondNotes(const std::vector<std::string>& tokens) {
        BlockNode::NoteList list;
        for (const auto& token : tokens) {
            list.push_back(keep(note(token, 1.0f)));
        }
        return list;
    }
    SongNoteModel* keep(SongNoteModel* n) {
        m_kept.pushBack(n);
        return n;
    }
    // Touches the tile near its bottom for `frames` frames, then lets go.
    void play(BlockNode* tile, int frames) {
        const Vec2 point(columnX(0), tile->getParent()->getPositionY() + 0.2f * kCellH);
        m_app.touchDown(0, point);
        m_app.step(frames);
        m_app.touchUp(0, point);
        m_app.step(1);
    }

    struct Played {
        std::vector<std::string> sounded;
        std::vector<int> ends;
        std::string look;
    };
    // What touching the tile for a third of a second sounds, reports and shows.
    Played playAndRecord(BlockNode* tile) {
        m_host.calls.clear();
        m_ends.clear();
        play(tile, 20);
        return {m_host.sounded(), m_ends, drawn(tile)};
    }

    engine::Vector<SongNoteModel*> m_kept;
    std::vector<int> m_ends;  // scores reported at touch ends
};

TEST_F(TileReuseTest, AReusedTileDrawsAndPlaysAsANewOne) {
    GameData::getInstance()->setBlockMoveSpeed(640.0f);  // two cells per second
    const Life lives[] = {
        {"short", BLOCK_NORMAL, "c1[L]", 1.0f, {"e1[L]"}, "g1[L]", 1.0f, {}},
        {"long to shorter long",
         BLOCK_NORMAL,
         "c1[J]",
         4.0f,
         {"e1[L]", "f1[L]", "g1[L]", "a1[L]"},
         "d1[K]",
         2.0f,
         {"e1[L]", "g1[L]"}},
        {"long to longer long",
         BLOCK_NORMAL,
         "c1[K]",
         2.0f,
         {},
         "e1[J]",
         4.0f,
         {"c1[L]", "d1[L]", "mute[L]", "f1[L]"}},
        {"gold", BLOCK_GOLD, nullptr, 1.0f, {}, nullptr, 1.0f, {}},
        {"diamond", BLOCK_DIAMOND, nullptr, 1.0f, {}, nullptr, 1.0f, {}},
    };
    for (const Life& life : lives) {
        SCOPED_TRACE(life.what);
        ThemeManager::getInstance()->setCurrentThemeType(THEME_PINK);
        // The first life: played to its end, marked for a resume, then its
        // row leaves the stage.
        BlockNode* tile = make(life.type, life.firstNote, life.firstCells, life.firstSeconds);
        engine::Vector<BlockNode*> held{tile};
        BlockRow* row = placeInRow(tile, 0, kCellH);
        engine::Vector<BlockRow*> keptRow{row};  // as the field's list keeps it
        m_app.step(1);
        play(tile, 150);
        tile->enableStartMode();
        m_app.step(10);
        row->removeFromParent();
        tile->retire();
        row->reset(BLOCK_NORMAL);
        m_app.step(1);

        // The second life in another theme, beside a tile made new for it.
        ThemeManager::getInstance()->setCurrentThemeType(THEME_BLUE);
        const BlockNode::NoteList list = secondNotes(life.nextSeconds);
        SongNoteModel* main = life.nextNote ? keep(note(life.nextNote, life.nextCells)) : nullptr;
        reuseOr(tile, life.type, main, list);
        BlockNode* fresh = reuseOr(nullptr, life.type, main, list);
        placeInRow(tile, 0, kCellH);
        placeInRow(fresh, 0, 3 * kCellH);
        m_app.step(1);
        EXPECT_EQ(drawn(tile), drawn(fresh));
        EXPECT_FALSE(tile->getIsPlayed());
        EXPECT_FALSE(tile->getIsStartBlock());

        // Both played the same way: the same notes, ends and looks.
        const Played again = playAndRecord(tile);
        const Played first = playAndRecord(fresh);
        EXPECT_EQ(again.sounded, first.sounded);
        EXPECT_EQ(again.ends, first.ends);
        EXPECT_EQ(again.look, first.look);
        EXPECT_EQ(tile->getScore(), fresh->getScore());
        EXPECT_EQ(first.sounded.empty(), life.nextNote == nullptr);
    }
}

TEST_F(TileReuseTest, AResetRowIsAsNew) {
    auto* tile = BlockNode::create(keep(note("c1[L]", 1.0f)), {}, BLOCK_NORMAL);
    engine::Vector<BlockNode*> held{tile};
    BlockRow* row = placeInRow(tile, 2, 2 * kCellH);
    engine::Vector<BlockRow*> keptRow{row};
    row->setBlockRowIndex(7);
    auto* marker = BlockNode::create(BLOCK_RED);
    marker->setColIndex(1);
    row->addBlock(marker);
    row->runAction(engine::Blink::create(1.0f, 4));
    m_app.step(7);  // mid-blink
    row->removeFromParent();
    row->reset(BLOCK_GOLD);

    EXPECT_EQ(row->getChildrenCount(), 0u);
    EXPECT_EQ(tile->getParent(), nullptr);
    for (int c = 0; c < BlockRow::kColumns; ++c) {
        EXPECT_EQ(row->getBlock(c), nullptr) << c;
    }
    EXPECT_FLOAT_EQ(row->getBlocksCount(), 0.0f);
    EXPECT_EQ(row->getBlockType(), BLOCK_GOLD);
    EXPECT_EQ(row->getBlockRowIndex(), 0);
    EXPECT_TRUE(row->getIsPlayed());
    EXPECT_EQ(row->getPosition(), Vec2(0.0f, 0.0f));
    EXPECT_TRUE(row->isVisible());
    EXPECT_EQ(row->getOpacity(), 255);
    EXPECT_EQ(row->getNumberOfRunningActions(), 0u);
    m_scene->addChild(row);
    m_app.step(30);
    EXPECT_TRUE(row->isVisible());  // the blink is over for good
}

}  // namespace
}  // namespace gameplay_test
