// Offscreen frames of a board with every kind of tile, in two themes, saved
// under the build tree's frames/ folder to be looked at. The test checks a
// few pixels so that an empty frame fails.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <filesystem>

#include "GameplayTestSupport.h"
#include "progression/ThemeManager.h"

using engine::Vec2;

namespace gameplay_test {
namespace {

class TileFramesTest : public GameplayTest {
protected:
    // Six rows of a 720 x 1280 board, bottom-up: the start row; a short tile
    // and a red marker; a double row; a two-cell long tile beside a short
    // one; a bonus row with gold and a diamond.
    static constexpr float kH = 1280.0f / 6;

    BlockRow* rowOf(BlockNode* tile, int column, int cellRow, BLOCK_TYPE type = BLOCK_NORMAL) {
        auto* row = BlockRow::create(type);
        row->setContentSize(engine::Size(kCellW, tile->getContentSize().height));
        row->setPositionY(cellRow * kH);
        tile->setColIndex(column);
        row->addBlock(tile);
        m_scene->addChild(row);
        return row;
    }
    void add(BlockRow* row, BlockNode* tile, int column) {
        tile->setColIndex(column);
        row->addBlock(tile);
    }

    void buildBoard() {
        GameData::getInstance()->setBlockUnitHeight(kH);
        m_scene->addChild(
            engine::LayerColor::create(engine::Color4B(236, 244, 250, 255), 720, 1280), -1);
        rowOf(BlockNode::create(BLOCK_START), 1, 0, BLOCK_START);

        m_shortTile = BlockNode::create(note("c1[L]", 1.0f), {}, BLOCK_NORMAL);
        BlockRow* shortRow = rowOf(m_shortTile, 3, 1);
        add(shortRow, BlockNode::create(BLOCK_RED), 0);

        BlockRow* dbl = rowOf(BlockNode::create(note("c1[M]", 0.5f), {}, BLOCK_NORMAL), 0, 2);
        add(dbl, BlockNode::create(note("e1[M]", 0.5f), {}, BLOCK_NORMAL), 2);

        BlockNode::NoteList second;
        for (const char* t : {"e1[M]", "f1[M]", "g1[M]", "a1[M]"}) {
            second.push_back(note(t, 0.5f));
            m_kept.pushBack(second.back());
        }
        m_longTile = BlockNode::create(note("c1[K]", 2.0f), second, BLOCK_NORMAL);
        BlockRow* longRow = rowOf(m_longTile, 1, 3);
        add(longRow, BlockNode::create(note("g1[L]", 1.0f), {}, BLOCK_NORMAL), 3);

        BlockRow* bonus = rowOf(BlockNode::create(BLOCK_GOLD), 0, 5, BLOCK_GOLD);
        add(bonus, BlockNode::create(BLOCK_DIAMOND), 2);
        add(bonus, BlockNode::create(BLOCK_GOLD), 3);
        m_app.step(1);
    }

    // Presses the short tile and holds the long tile part of the way up.
    void play() {
        GameData::getInstance()->setBlockMoveSpeed(400.0f);
        tap(Vec2(columnX(3), 1.5f * kH));
        m_app.touchDown(1, Vec2(columnX(1), 3.2f * kH));
        m_app.step(30);
    }

    std::string framePath(const std::string& name) const {
        const auto dir = std::filesystem::path(CORVELLE_BINARY_DIR) / "frames";
        std::filesystem::create_directories(dir);
        return (dir / name).string();
    }

    // The colour of one design point of a saved frame (y up, frame = design size).
    static SDL_Color pixel(const std::string& path, int x, int y) {
        SDL_Surface* raw = IMG_Load(path.c_str());
        SDL_Color c{0, 0, 0, 0};
        if (!raw) {
            return c;
        }
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        const int fy = s->h - 1 - y * s->h / 1280;
        const int fx = x * s->w / 720;
        const auto* p = static_cast<const uint8_t*>(s->pixels) +
                        static_cast<ptrdiff_t>(fy) * s->pitch + static_cast<ptrdiff_t>(fx) * 4;
        c = {p[0], p[1], p[2], p[3]};
        SDL_FreeSurface(s);
        return c;
    }

    engine::Vector<SongNoteModel*> m_kept;
    BlockNode* m_shortTile = nullptr;
    BlockNode* m_longTile = nullptr;
};

TEST_F(TileFramesTest, EveryTileKindInTwoThemes) {
    auto* themes = ThemeManager::getInstance();
    std::string frames[2];
    const THEME_TYPE types[2] = {THEME_BLACK, THEME_PINK};
    for (int i = 0; i < 2; ++i) {
        themes->setCurrentThemeType(types[i]);
        m_scene->removeAllChildren();
        buildBoard();
        play();
        frames[i] = framePath(std::string("tiles_") + (i == 0 ? "black" : "pink") + ".png");
        ASSERT_TRUE(m_app.saveFrame(frames[i]));
        EXPECT_TRUE(m_longTile->isTouched());
        EXPECT_TRUE(m_shortTile->getIsPlayed());
        m_app.touchUp(1, Vec2(columnX(1), 3.2f * kH));
        m_app.step(1);
    }
    themes->setCurrentThemeType(THEME_BLACK);

    // The untouched short tile beside the long one, and the empty board.
    const SDL_Color tileBlack =
        pixel(frames[0], static_cast<int>(columnX(3)), static_cast<int>(3.5f * kH));
    const SDL_Color tilePink =
        pixel(frames[1], static_cast<int>(columnX(3)), static_cast<int>(3.5f * kH));
    const SDL_Color board =
        pixel(frames[0], static_cast<int>(columnX(2)), static_cast<int>(3.5f * kH));
    EXPECT_LT(tileBlack.r + tileBlack.g + tileBlack.b, 200);
    EXPECT_GT(tilePink.r, 180);
    EXPECT_LT(tilePink.g, 150);
    EXPECT_GT(board.r + board.g + board.b, 600);
}

}  // namespace
}  // namespace gameplay_test
